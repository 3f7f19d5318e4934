#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class MapItem;

// What a map screen shows over its map besides the graphics: where the device is in the item's
// pixels and how far its fix may be off (the accuracy circle), a scale bar of a round length,
// and the centring on the device. The map never moves by itself: only centrar() moves it.
class IndicacionesMapa : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The map item (a QObject here, so QML hands it over whatever type it sees it as).
    Q_PROPERTY(QObject* mapa READ mapa WRITE setMapa NOTIFY mapaChanged)
    Q_PROPERTY(bool hayPosicion READ hayPosicion NOTIFY cambiado)
    Q_PROPERTY(QString motivoSinPosicion READ motivoSinPosicion CONSTANT)
    Q_PROPERTY(QPointF posicion READ posicion NOTIFY cambiado)
    Q_PROPERTY(double radioPrecision READ radioPrecision NOTIFY cambiado)
    Q_PROPERTY(double longitudEscala READ longitudEscala NOTIFY cambiado)
    Q_PROPERTY(QString textoEscala READ textoEscala NOTIFY cambiado)

public:
    // The scale bar's length on the screen, in units, whenever a round length allows it.
    static constexpr double kEscalaMinima = 60;
    static constexpr double kEscalaMaxima = 120;

    struct Escala {
        double metros = 0;
        double unidades = 0;
        QString texto;
    };
    // The longest round length (1, 2 or 5 times a power of ten metres) whose bar is at most
    // kEscalaMaxima units long at `resolucion` plane units per unit, measured on the ground at
    // `latitud` degrees; such a bar is at least kEscalaMaxima / 2.5 units long.
    static Escala escalaPara(double resolucion, double latitud);
    // The text of a round length: "200 m" below a kilometre, "1 km" and up from it.
    static QString textoDeLongitud(double metros);

    explicit IndicacionesMapa(QObject* parent = nullptr);

    QObject* mapa() const;
    void setMapa(QObject* mapa);

    // Whether the locator has accepted a fix (a longitude of exactly 0 means none yet).
    bool hayPosicion() const;
    QString motivoSinPosicion() const { return QStringLiteral("Sin posición GPS"); }
    QPointF posicion() const { return posicion_; }
    // The fix's horizontal accuracy as a radius in the item's units; 0 without a fix.
    double radioPrecision() const { return radio_; }
    double longitudEscala() const { return escala_.unidades; }
    QString textoEscala() const { return escala_.texto; }

    // The map centred on the device at the scale it shows; nothing without a fix.
    Q_INVOKABLE void centrar();

signals:
    void mapaChanged();
    void cambiado();

private:
    void recalcular();
    void conectarModelo();
    void seguirMarcador();

    QPointer<MapItem> mapa_;
    QMetaObject::Connection marcador_;
    bool hayPosicion_ = false;
    QPointF posicion_;
    double radio_ = 0;
    Escala escala_;
};
