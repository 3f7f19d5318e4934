#include "views/EscenaTourRA.h"

#include "geo/Acelerometro.h"
#include "geo/Brujula.h"
#include "geo/LocalizadorGPS.h"

#include <QString>

namespace {
constexpr double kLongitud = -6.24755;
constexpr double kLatitud = 39.36190;
constexpr double kAltitud = 532;
// Held upright the compass reads a quarter turn short of the camera's direction: facing the
// wall (bearing about 337 degrees) it reads 247.
constexpr double kAzimut = 247;
} // namespace

void EscenaTourRA::situarDispositivo() {
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(kLongitud, kLatitud, kAltitud, 5, 8);
}

void EscenaTourRA::orientarDispositivo() {
    // The smoothing takes a few dozen readings to settle on the upright position.
    for (int i = 0; i < 40; ++i)
        Acelerometro::getInstance()->lectura(0, 1, 0);
    Brujula::getInstance()->lectura(QString::number(kAzimut) + QStringLiteral("&3"));
}
