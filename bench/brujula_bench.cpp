// One compass reading with a school of 200 sectors open: every sector arrow is recomputed.
#include "GuiaGrande.h"
#include "platform/ReservaMemoria.h"

#include "app/DatosView.h"
#include "geo/Brujula.h"
#include "geo/LocalizadorGPS.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

Escuela* escuela = nullptr;

void LecturaConUnaEscuelaDe200Sectores(benchmark::State& state) {
    Brujula* brujula = Brujula::getInstance();
    DatosView::getInstance()->updateOrientacionSectoresEscuelaID = escuela->id();
    int azimut = 0;
    for (auto _ : state) {
        azimut = (azimut + 7) % 360;
        brujula->lectura(QString::number(azimut) + QStringLiteral("&3"));
    }
    state.counters["sectores"] = escuela->sectores()->size();
}
BENCHMARK(LecturaConUnaEscuelaDe200Sectores)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    auto* guia = new GuiaGrande(100, 20000, 100000);
    if (!guia->lista())
        return 1;
    escuela = Guia::getInstance()->getEscuela(
        qobject_cast<Escuela*>(Guia::getInstance()->escuelas()->at(0))->id());
    escuela->addSectores();
    if (!esperarBarrera(600000) || escuela->sectores()->size() != 200)
        return 1;
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(-6.3, 39.4, 600, 5, 8);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
