#pragma once

#include "model/Escuela.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a school row does when tapped, and the distance it shows; the row's look is
// EscuelaItemRenderer.qml.
class FilaEscuela : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set from a list's "objeto" role; anything but a Escuela leaves the row without one.
    Q_PROPERTY(QObject* escuela READ escuela WRITE setEscuela NOTIFY escuelaChanged)
    // The school's formatted distance, or nothing while it cannot be measured: before the first
    // fix it would be measured from latitude 0, longitude 0, and a school without a parking has
    // no position at all.
    Q_PROPERTY(QString textoDistancia READ textoDistancia NOTIFY textoDistanciaChanged)

public:
    explicit FilaEscuela(QObject* parent = nullptr);

    Escuela* escuela() const { return escuela_; }
    void setEscuela(QObject* objeto);
    QString textoDistancia() const;

    // Opens the row's school on the stack of the screen being shown.
    Q_INVOKABLE void escuelaClickHandler();

signals:
    void escuelaChanged();
    void textoDistanciaChanged();

private:
    void actualizarTextoDistancia();

    QPointer<Escuela> escuela_;
    QString textoDistancia_;
    QList<QMetaObject::Connection> conexiones_;
};
