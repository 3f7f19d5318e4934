#include "platform/SensorSources.h"

#include "platform/AjustesPlataforma.h"
#include "platform/QtAccelerometerSource.h"
#include "platform/QtCompassExtension.h"
#include "platform/QtPositionSource.h"
#include "platform/ScriptedSources.h"

#include <QCoreApplication>
#include <QDir>

namespace {

struct Fuentes {
    PositionSource* posicion = nullptr;
    AccelerometerSource* acelerometro = nullptr;
    CompassExtension* brujula = nullptr;
    bool propias = false; // built here from the settings, not installed by a test
};

Fuentes& fuentes() {
    static Fuentes f;
    return f;
}

// The scripted trio and its replay, kept for the life of the application.
struct Guion {
    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
    ScriptedReplay replay{&posicion, &acelerometro, &brujula};
};

Guion* guion = nullptr;

Guion* guionSegunAjustes(const AjustesPlataforma& a) {
    if (guion)
        return guion;
    guion = new Guion;
    if (!a.guion.isEmpty()) {
        QString error;
        if (guion->replay.cargar(a.guion, &error))
            guion->replay.empezar(true);
        else if (a.avisarError)
            a.avisarError(QStringLiteral("error: ") + error);
    }
    return guion;
}

// Built on first use from the settings.
void crearSegunAjustes() {
    Fuentes& f = fuentes();
    if (f.posicion)
        return;
    const AjustesPlataforma& a = AjustesPlataforma::actuales();
    f.propias = true;
    const bool posicionGuion = a.fuentePosicion == QLatin1String("guion");
    const bool sensoresGuion = a.fuenteSensores == QLatin1String("guion");
    Guion* guion = posicionGuion || sensoresGuion ? guionSegunAjustes(a) : nullptr;
    if (posicionGuion)
        f.posicion = &guion->posicion;
    else if (a.fuentePosicion == QLatin1String("nmea"))
        f.posicion =
            new QtPositionSource(QDir(a.carpetaGuia).filePath(QStringLiteral("paseo.nmea")));
    else
        f.posicion = new QtPositionSource;
    if (sensoresGuion) {
        f.acelerometro = &guion->acelerometro;
        f.brujula = &guion->brujula;
    } else {
        f.acelerometro = new QtAccelerometerSource;
        f.brujula = new QtCompassExtension;
    }
}

} // namespace

PositionSource* SensorSources::position() {
    crearSegunAjustes();
    return fuentes().posicion;
}

AccelerometerSource* SensorSources::accelerometer() {
    crearSegunAjustes();
    return fuentes().acelerometro;
}

CompassExtension* SensorSources::compass() {
    crearSegunAjustes();
    return fuentes().brujula;
}

void SensorSources::install(PositionSource* position, AccelerometerSource* accelerometer,
                            CompassExtension* compass) {
    fuentes() = {position, accelerometer, compass};
}

namespace pruebas {
// Only the test support calls this, between tests, once the sensors that read the sources are
// gone: the next test chooses its sources afresh, as a new process does.
void reiniciarSensorSources() {
    Fuentes& f = fuentes();
    if (f.propias) {
        const bool deGuion = guion && f.posicion == &guion->posicion;
        if (!deGuion)
            delete f.posicion;
        if (!guion || f.acelerometro != &guion->acelerometro) {
            delete f.acelerometro;
            delete f.brujula;
        }
    }
    f = {};
    delete guion;
    guion = nullptr;
}
} // namespace pruebas
