#pragma once

#include "platform/ScreenController.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Fotos;
class Parking;
class Sector;
Q_MOC_INCLUDE("model/Fotos.h")
Q_MOC_INCLUDE("model/Parking.h")
Q_MOC_INCLUDE("model/Sector.h")

// The sector screen: the sector's photos, its routes and the way to its parking. The routes are
// read again on every creation, so marks set elsewhere show when the user comes back.
class SectorView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(Sector* sector READ sector CONSTANT)
    Q_PROPERTY(Fotos* fotos READ fotos NOTIFY fotosChanged)
    Q_PROPERTY(Parking* parking READ parking NOTIFY parkingChanged)
    Q_PROPERTY(bool botonParking READ botonParking NOTIFY botonParkingChanged)
    // The photo shown enlarged, empty while none is; the action bar and the tab bar hide
    // meanwhile.
    Q_PROPERTY(QUrl imagenAmpliada READ imagenAmpliada NOTIFY imagenAmpliadaChanged)
    Q_PROPERTY(int rotacionAmpliada READ rotacionAmpliada NOTIFY rotacionAmpliadaChanged)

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

    Q_INVOKABLE void ampliarFotoHandler(int indice);
    // The enlarged picture has loaded with this size in pixels.
    Q_INVOKABLE void imagenAmpliadaCargadaHandler(double ancho, double alto);
    Q_INVOKABLE void reducirFotoHandler();
    // With the bars hidden, back is the other way out of an enlarged photo.
    bool backPressed() override;

    // The web map's search for the sector's name at the parking; empty without a parking.
    QUrl urlMapaWeb() const;

    Sector* sector() const;
    Fotos* fotos() const { return fotos_; }
    Parking* parking() const { return parking_; }
    bool botonParking() const { return botonParking_; }
    QUrl imagenAmpliada() const { return imagenAmpliada_; }
    // The photo file `indice` as an image source.
    Q_INVOKABLE QUrl urlFoto(int indice) const;
    // The grade filter of the route list: a shown grade's slot (1 to 9 by its number, 10 when
    // it has none), and a slot's name on its chip, as the school screen counts them.
    Q_INVOKABLE static int ranuraDeNivel(const QString& nivelMostrado);
    Q_INVOKABLE static QString nombreDeRanura(int ranura);
    int rotacionAmpliada() const { return rotacionAmpliada_; }

signals:
    void fotosChanged();
    void parkingChanged();
    void botonParkingChanged();
    void imagenAmpliadaChanged();
    void rotacionAmpliadaChanged();

private:
    void setBotonParking(bool visible);
    void setRotacionAmpliada(int grados);

    Fotos* fotos_ = nullptr;
    Parking* parking_ = nullptr;
    bool botonParking_ = false;
    QUrl imagenAmpliada_;
    int rotacionAmpliada_ = 0;
};
