#pragma once

#include "platform/ScreenController.h"

#include <QUrl>

class Fotos;
Q_MOC_INCLUDE("model/Fotos.h")

// A screen that shows a sector's photo strip and enlarges a tapped photo over the whole screen.
// The sector screen and the route screen share it, so a photo behaves the same on both.
class PantallaConFotos : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(Fotos* fotos READ fotos NOTIFY fotosChanged)
    // The photo shown enlarged, empty while none is; the action bar and the tab bar hide
    // meanwhile.
    Q_PROPERTY(QUrl imagenAmpliada READ imagenAmpliada NOTIFY imagenAmpliadaChanged)
    Q_PROPERTY(int rotacionAmpliada READ rotacionAmpliada NOTIFY rotacionAmpliadaChanged)

public:
    explicit PantallaConFotos(QObject* parent = nullptr);

    Q_INVOKABLE void ampliarFotoHandler(int indice);
    // The enlarged picture has loaded with this size in pixels.
    Q_INVOKABLE void imagenAmpliadaCargadaHandler(double ancho, double alto);
    Q_INVOKABLE void reducirFotoHandler();
    // With the bars hidden, back is the other way out of an enlarged photo.
    bool backPressed() override;

    Fotos* fotos() const { return fotos_; }
    QUrl imagenAmpliada() const { return imagenAmpliada_; }
    int rotacionAmpliada() const { return rotacionAmpliada_; }
    // The photo file `indice` as an image source.
    Q_INVOKABLE QUrl urlFoto(int indice) const;

signals:
    void fotosChanged();
    void imagenAmpliadaChanged();
    void rotacionAmpliadaChanged();

protected:
    // Looks the sector's photo files up; the set lives with this screen.
    void cargarFotos(qint64 idSector);

private:
    void setRotacionAmpliada(int grados);

    Fotos* fotos_ = nullptr;
    QUrl imagenAmpliada_;
    int rotacionAmpliada_ = 0;
};
