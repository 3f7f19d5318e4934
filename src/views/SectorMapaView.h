#pragma once

#include "views/VistaMapa.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Parking;
class Sector;
Q_MOC_INCLUDE("model/Sector.h")

// The map of one sector: its approach track, the parking where the track starts, the sector
// itself and the device's position. Its markers answer no taps; the parking button opens the
// parking in the external web map.
class SectorMapaView : public VistaMapa {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(Sector* sector READ sector CONSTANT)

public:
    explicit SectorMapaView(QObject* parent = nullptr);

    void creationComplete() override { sectorMapaViewCreationCompleteHandler(); }
    void deactivate() override { SectorMapaViewDeactivateHandler(); }

    void sectorMapaViewCreationCompleteHandler();
    void SectorMapaViewDeactivateHandler();

    Q_INVOKABLE void botonSubirNivelClickHandler();
    Q_INVOKABLE void botonListadoClickHandler();
    Q_INVOKABLE void botonParkingClickHandler();

    // The guide's parking where the sector's track starts; null without a track or parking.
    Parking* parking() const;
    // The web map's search for the sector's name at that parking; empty without one.
    QUrl urlMapaWeb() const;

    Sector* sector() const;

protected:
    void myGraphicsLayerClickHandler(Graphic*, QObject*) override {}
};
