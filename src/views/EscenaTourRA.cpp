#include "views/EscenaTourRA.h"

#include "geo/Acelerometro.h"
#include "geo/Brujula.h"
#include "geo/LocalizadorGPS.h"

#include <QString>

namespace {
constexpr double kLongitud = -6.24732;
constexpr double kLatitud = 39.36156;
constexpr double kAltitud = 532;
// The wall's middle lies at a bearing of about 337 degrees; sideways, the heading the view
// measures from is the azimuth turned by half a circle, so this azimuth puts it straight ahead.
constexpr double kAzimut = 157;
} // namespace

void EscenaTourRA::situarDispositivo() {
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(kLongitud, kLatitud, kAltitud, 5, 8);
}

void EscenaTourRA::orientarDispositivo() {
    // The smoothing takes a few dozen readings to settle. The right edge points up, and the
    // camera is tilted a little down, from the rise the climber stands on to the foot of the wall.
    for (int i = 0; i < 40; ++i)
        Acelerometro::getInstance()->lectura(0.99, 0, -0.12);
    Brujula::getInstance()->lectura(QString::number(kAzimut) + QStringLiteral("&3"));
}
