// One GPS fix with the schools list shown: every school's distance is recomputed.
#include "GuiaGrande.h"
#include "platform/ReservaMemoria.h"

#include "app/DatosView.h"
#include "geo/LocalizadorGPS.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

GuiaGrande* guia = nullptr;

void FixConMilEscuelasALaVista(benchmark::State& state) {
    LocalizadorGPS* gps = LocalizadorGPS::getInstance();
    DatosView::getInstance()->updateDistanciaEscuela = true;
    double lon = -6.3;
    for (auto _ : state) {
        lon += 1e-6; // a moving device, so every distance text may change
        gps->geolocationUpdateHandler(lon, 39.4, 600, 5, 8);
    }
    state.counters["escuelas"] = Guia::getInstance()->escuelas()->size();
}
BENCHMARK(FixConMilEscuelasALaVista)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    guia = new GuiaGrande(1000, 20000, 300000);
    if (!guia->lista())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
