#pragma once

#include "views/PantallaConFotos.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Parking;
class Sector;
Q_MOC_INCLUDE("model/Parking.h")
Q_MOC_INCLUDE("model/Sector.h")

// The sector screen: the sector's photos, its routes and the way to its parking. The routes are
// read again on every creation, so marks set elsewhere show when the user comes back.
class SectorView : public PantallaConFotos {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(Sector* sector READ sector CONSTANT)
    Q_PROPERTY(Parking* parking READ parking NOTIFY parkingChanged)
    Q_PROPERTY(bool botonParking READ botonParking NOTIFY botonParkingChanged)

public:
    explicit SectorView(QObject* parent = nullptr);

    void creationComplete() override { sectorViewCreationCompleteHandler(); }

    void sectorViewCreationCompleteHandler();
    void sectorViewCreationCompleteHandlerAux();
    // Called by the track loading on the screen being shown once the sector's parking is known.
    Q_INVOKABLE void obtenerParking();

    Q_INVOKABLE void botonSubirNivelClickHandler();
    Q_INVOKABLE void botonListadoClickHandler() {}
    Q_INVOKABLE void botonMapaClickHandler();
    Q_INVOKABLE void botonParkingClickHandler();

    // The web map's search for the sector's name at the parking; empty without a parking.
    QUrl urlMapaWeb() const;

    Sector* sector() const;
    Parking* parking() const { return parking_; }
    bool botonParking() const { return botonParking_; }
    // The grade filter of the route list: a shown grade's slot (1 to 9 by its number, 10 when
    // it has none), and a slot's name on its chip, as the school screen counts them.
    Q_INVOKABLE static int ranuraDeNivel(const QString& nivelMostrado);
    Q_INVOKABLE static QString nombreDeRanura(int ranura);

signals:
    void parkingChanged();
    void botonParkingChanged();

private:
    void setBotonParking(bool visible);

    Parking* parking_ = nullptr;
    bool botonParking_ = false;
};
