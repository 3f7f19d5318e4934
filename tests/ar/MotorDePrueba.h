#pragma once

#include "support/Espera.h"

#include "platform/OverlayElement.h"
#include "platform/OverlayHost.h"
#include "platform/ScriptedSources.h"

#include <QList>
#include <QObject>
#include <QStringList>

// A screen for the markers that shows nothing: it lists what it holds, bottom first, and
// records every addition and removal ("+imagen 0", "+texto Arista", "-imagen 0", ...); one
// that stays through a replacement is not recorded.
class PantallaRAFalsa : public QObject, public OverlayHost {
public:
    PantallaRAFalsa(double ancho = 360, double alto = 640) : ancho_(ancho), alto_(alto) {}

    double overlayWidth() const override { return ancho_; }
    double overlayHeight() const override { return alto_; }
    void addOverlayElement(OverlayElement* e) override;
    void removeOverlayElement(OverlayElement* e) override;
    // As the real screen does: an element in both lists stays, and is not recorded.
    void replaceOverlayElements(const QList<OverlayElement*>& antes,
                                const QList<OverlayElement*>& despues) override;

    static QString nombre(const OverlayElement* e);

    QList<OverlayElement*> elementos;
    QStringList eventos;

private:
    double ancho_;
    double alto_;
};

namespace ra {

// The device stands here; the routes of the guide below lie due north of it.
constexpr double kLongitud = -6.0;
constexpr double kLatitud = 39.0;
constexpr double kAltitud = 500;

// Latitude `metros` north of the device.
double alNorte(double metros);

// Routes 100 m ("Arista"), 150 m ("Placa") and 250 m ("Lejana") north of the device, and one
// 80 m north of a point 300 m further north ("Otra"), for a walk that changes what is near.
QString guiaCercana();

} // namespace ra
