#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Via;
Q_MOC_INCLUDE("model/Via.h")

// What a completed row does when tapped; the row's look is RealizadoItemRenderer.qml. Its item
// is one logged ascent: a route record carrying that ascent.
class FilaRealizada : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set from a list's "objeto" role; anything but a Via leaves the row without one.
    Q_PROPERTY(QObject* via READ via WRITE setVia NOTIFY viaChanged)

public:
    explicit FilaRealizada(QObject* parent = nullptr) : QObject(parent) {}

    Via* via() const { return via_; }
    void setVia(QObject* objeto);

    // On the favourite mark it toggles the route's favourite; elsewhere it opens the route on
    // the guide tab.
    Q_INVOKABLE void realizadoItemRendererClickHandler(bool enIconoFavorita);
    // Deletes this row's ascent; the reloaded list no longer holds the row.
    Q_INVOKABLE void botonEliminarClickHandler();

    // Opens the route screen on the guide tab for a completed entry, listing every ascent of
    // the route that the completed list holds. False when the application object does not exist.
    static bool abrirEnLaGuia(Via* entrada);

signals:
    void viaChanged();

private:
    Via* via_ = nullptr;
};
