#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a favourites row does when tapped; the row's look is FavoritoItemRenderer.qml. The item
// is a logbook record of a school, a sector or a route.
class FilaFavorito : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set from a list's "objeto" role; anything but a school, sector or route leaves the row
    // without an item.
    Q_PROPERTY(QObject* objeto READ objeto WRITE setObjeto NOTIFY objetoChanged)
    // "escuela", "sector" or "via"; empty without an item. The row shows the icon of this kind
    // only.
    Q_PROPERTY(QString tipo READ tipo NOTIFY objetoChanged)

public:
    explicit FilaFavorito(QObject* parent = nullptr) : QObject(parent) {}

    QObject* objeto() const { return objeto_; }
    void setObjeto(QObject* objeto);
    QString tipo() const;

    // On the favourite mark it removes the favourite; elsewhere it opens the item on the guide
    // tab.
    Q_INVOKABLE void favoritoItemRendererClickHandler(bool enIconoFavorita);

    // The sector screen for the guide's own sector, once the guide holds it; queued at the
    // barrier while the school's sectors are on their way.
    static void abrirSectorDeLaGuia(qint64 idEscuela, qint64 idSector);

signals:
    void objetoChanged();

private:
    enum class Tipo { Ninguno, Escuela, Sector, Via };

    void eliminarFavorito();
    void abrir();

    QObject* objeto_ = nullptr;
    Tipo tipo_ = Tipo::Ninguno;
};
