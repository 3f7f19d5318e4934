#include "geo/Acelerometro.h"

#include "app/DatosView.h"
#include "ar/RealidadAumentada.h"
#include "platform/AccelerometerSource.h"
#include "platform/SensorSources.h"

namespace {
Acelerometro* instancia = nullptr;
}

Acelerometro* Acelerometro::getInstance() {
    if (!instancia)
        instancia = new Acelerometro(SensorSources::accelerometer());
    return instancia;
}

namespace pruebas {
// Only the test support calls this, between tests, so that the next one starts as a new process
// does; nothing in the app does.
void reiniciarAcelerometro() {
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas

Acelerometro::Acelerometro(AccelerometerSource* fuente) {
    if (!fuente || !fuente->supported())
        return; // x, y and z stay 0
    fuente->setUpdateInterval(50);
    connect(fuente, &AccelerometerSource::reading, this, &Acelerometro::lectura);
    // The first status event is taken and ignored; being muted changes nothing.
    primerEstado_ = connect(fuente, &AccelerometerSource::status, this,
                            [this] { disconnect(primerEstado_); });
    fuente->start();
}

void Acelerometro::lectura(double ax, double ay, double az) {
    x = (ax * 90 + xAnt * suavizado) / (suavizado + 1);
    y = (ay * 90 + yAnt * suavizado) / (suavizado + 1);
    z = (az * 90 + zAnt * suavizado) / (suavizado + 1);
    xAnt = x;
    yAnt = y;
    zAnt = z;
    if (DatosView::getInstance()->updateSensores) {
        if (RealidadAumentada* ra = RealidadAumentada::existente())
            ra->updateSensores();
    }
}
