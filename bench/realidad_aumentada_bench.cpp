// One accelerometer reading while the augmented-reality screen is shown: every marker of the
// routes within 200 m is placed again, as at each of the 20 readings a second.
#include "GuiaGrande.h"
#include "platform/ReservaMemoria.h"

#include "app/DatosView.h"
#include "ar/RealidadAumentada.h"
#include "geo/Acelerometro.h"
#include "geo/LocalizadorGPS.h"
#include "model/Sector.h"
#include "platform/OverlayHost.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// The screen the markers are added to, without drawing them.
class PantallaSinDibujo : public QObject, public OverlayHost {
public:
    double overlayWidth() const override { return 360; }
    double overlayHeight() const override { return 588; }
    void addOverlayElement(OverlayElement*) override { ++elementos; }
    void removeOverlayElement(OverlayElement*) override { --elementos; }
    int elementos = 0;
};

void LecturaConLasViasCercanas(benchmark::State& state) {
    Acelerometro* acelerometro = Acelerometro::getInstance();
    double ay = 0;
    for (auto _ : state) {
        ay = ay > 0.9 ? 0 : ay + 0.01;
        acelerometro->lectura(0.98, ay, -0.1);
    }
    state.counters["marcadores"] = RealidadAumentada::existente()->imagenes.size();
}
BENCHMARK(LecturaConLasViasCercanas)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    auto* guia = new GuiaGrande(100, 20000, 100000);
    if (!guia->lista())
        return 1;
    // At the foot of the first school's first sector, among its routes and its neighbours'.
    const Sector* sector = primerSector(600000);
    if (!sector)
        return 1;
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(
        sector->puntoGPS.longitud, sector->puntoGPS.latitud, sector->puntoGPS.altitud, 5, 8);
    auto* pantalla = new PantallaSinDibujo;
    DatosView::getInstance()->ARView = pantalla;
    DatosView::getInstance()->updateSensores = true;
    RealidadAumentada::getInstance();
    if (!esperarBarrera(600000) || RealidadAumentada::existente()->imagenes.isEmpty())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
