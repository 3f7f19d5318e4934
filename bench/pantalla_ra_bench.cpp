// The augmented-reality tab in a real offscreen window of 360 x 640, with 200 routes within
// 200 m: opening the tab, a search again after a walk of 51 m, and one accelerometer reading,
// each until the window has drawn the result. The CPU column is the work of the event thread,
// the one that runs the app: the search's statement runs on its worker, and the wait for it
// blocks without working.
#include "GuiaGrande.h"
#include "platform/ReservaMemoria.h"

#include "app/AplicacionVertilo.h"
#include "app/DatosView.h"
#include "ar/RealidadAumentada.h"
#include "guia/CompletarFuentes.h"
#include "guia/EscritorGuia.h"
#include "model/Usuario.h"
#include "platform/OverlayElement.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "storage/Semaforo.h"
#include "views/QmlScreenBuilder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(VertiloPlugin)

namespace {

// 200 routes; VIAS=n in the environment sets another count, to see how the cost grows with it.
const int kVias = qEnvironmentVariableIsSet("VIAS") ? qEnvironmentVariableIntValue("VIAS") : 200;
constexpr int kPestanaRA = 2;
constexpr int kPestanaRealizadas = 1;
// The middle of the two spots the climber walks between, 51 m apart: from either, every route
// of the wall north of them is within 200 m, and the walk is long enough to search again.
const guia::PuntoFuente kCentro{-6.2, 39.3, 500, 5};
const guia::PuntoFuente kOeste = guia::desplazar(kCentro, -25.5, 0);
const guia::PuntoFuente kEste = guia::desplazar(kCentro, 25.5, 0);

// 200 routes on a wall 80 m wide, 100 m to 180 m north of the spots, so that most stand in the
// camera's field of view of 54 degrees, each with a name of its own length.
bool paredGrande(const QString& carpeta, QString* error) {
    QDir().mkpath(carpeta);
    guia::EscritorGuia e;
    bool ok = e.abrir(QDir(carpeta).filePath(QStringLiteral("bdEscalada.db"))) &&
              e.insertarEscuela(1, QStringLiteral("Pared grande"), QString()) &&
              e.insertarParking(1, 1, QStringLiteral("Parking"), kCentro) &&
              e.insertarSector(1, 1, QStringLiteral("Sector"), guia::desplazar(kCentro, 0, 140));
    const char* const nombres[] = {"Yo", "Placa gris", "La del diedro largo", "Techo",
                                   "Espolón de los vencejos"};
    for (int i = 0; i < kVias && ok; ++i) {
        guia::ViaFuente via;
        via.id = i + 1;
        via.numero = i + 1;
        via.nombre = QStringLiteral("%1 %2").arg(QString::fromUtf8(nombres[i % 5])).arg(i + 1);
        via.nivel = QStringLiteral("6a");
        via.longitudVia = 25;
        via.punto = guia::desplazar(kCentro, -40 + 80.0 * (i % 10) / 9, 100 + 80.0 * (i / 10) / 19);
        ok = e.insertarVia(1, via);
    }
    ok = ok && e.cerrar();
    if (!ok)
        *error = e.error();
    return ok;
}

// Runs the event loop without spinning until `hecho` holds; false after `milisegundos`.
template <typename F> bool esperar(F hecho, int milisegundos = 60000) {
    QDeadlineTimer limite(milisegundos);
    // Wakes the blocked loop now and then, so a deadline is noticed even with nothing to do.
    QTimer despertador;
    despertador.start(20);
    while (!hecho()) {
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

struct Escena {
    std::unique_ptr<GuiaGrande> guia;
    QQmlEngine motor;
    QQuickWindow ventana;
    QQuickItem contenedor;
    QmlScreenBuilder constructor{motor};
    std::unique_ptr<AplicacionVertilo> aplicacion;
    int fotogramas = 0;

    // A whole frame drawn now, as the window would draw it next: its items polished, the scene
    // synchronised and every pixel painted, all on this thread and without waiting for a
    // repaint the platform might delay.
    bool dibujado() {
        ++fotogramas;
        return !ventana.grabWindow().isNull();
    }
    bool barreraLibre() {
        return esperar([] { return Semaforo::getInstance()->enVuelo() == 0; });
    }
    TabbedShell* tabs() { return aplicacion->tabs(); }
    static RealidadAumentada* ra() { return RealidadAumentada::existente(); }
    void ir(const guia::PuntoFuente& p) {
        guia->sensores.posicion.deliverFix(p.longitud, p.latitud, p.altitud, 5, 5);
    }
    // Held sideways with the camera on the wall, as the tour holds it.
    void orientar() {
        for (int i = 0; i < 40; ++i)
            guia->sensores.acelerometro.deliverReading(0.99, 0, -0.12);
        guia->sensores.brujula.deliver(QString::fromLatin1(CompassExtension::kMagneticFieldChanged),
                                       QStringLiteral("180&3"));
    }
    // The pictures of the markers that stand inside the window.
    int enVentana() const {
        int n = 0;
        for (OverlayElement* e : ra()->imagenes) {
            const QPointF c =
                e->transform().map(QPointF(e->naturalWidth() / 2, e->naturalHeight() / 2));
            if (e->shown() && QRectF(0, 0, 360, 640).contains(c))
                ++n;
        }
        return n;
    }
};

Escena* escena = nullptr;

void contar(benchmark::State& state) {
    state.counters["marcadores"] = Escena::ra() ? Escena::ra()->imagenes.size() : 0;
    state.counters["enVentana"] = Escena::ra() ? escena->enVentana() : 0;
}

// The first opening: the screen, the engine, its nearby search and the 200 markers, drawn.
void PrimeraAperturaDeLaPestana(benchmark::State& state) {
    for (auto _ : state) {
        escena->tabs()->setSelectedIndex(kPestanaRA);
        if (!escena->barreraLibre() || !escena->dibujado())
            state.SkipWithError("the markers never came");
    }
    contar(state);
    escena->orientar();
}
BENCHMARK(PrimeraAperturaDeLaPestana)->Iterations(1)->Unit(benchmark::kMillisecond);

// Back to the tab: a new screen receives the 200 markers.
void AperturaDeLaPestana(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        escena->tabs()->setSelectedIndex(kPestanaRealizadas);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        escena->dibujado();
        state.ResumeTiming();
        escena->tabs()->setSelectedIndex(kPestanaRA);
        if (!escena->dibujado())
            state.SkipWithError("no frame");
    }
    contar(state);
}
BENCHMARK(AperturaDeLaPestana)->Unit(benchmark::kMillisecond);

// A walk of 51 m: the nearby search again, the 200 markers replaced by 200 new ones, drawn.
void NuevaBusqueda(benchmark::State& state) {
    bool alEste = true;
    for (auto _ : state) {
        escena->ir(alEste ? kEste : kOeste);
        alEste = !alEste;
        if (!escena->barreraLibre() || !escena->dibujado())
            state.SkipWithError("the markers never came");
    }
    contar(state);
}
BENCHMARK(NuevaBusqueda)->Unit(benchmark::kMillisecond);

// One accelerometer reading of a hand that is never still: every marker placed again, drawn.
void LecturaDelAcelerometro(benchmark::State& state) {
    double ay = 0;
    for (auto _ : state) {
        ay = ay > 0.05 ? -0.05 : ay + 0.01;
        escena->guia->sensores.acelerometro.deliverReading(0.99, ay, -0.12);
        if (!escena->dibujado())
            state.SkipWithError("no frame");
    }
    contar(state);
}
BENCHMARK(LecturaDelAcelerometro)->Unit(benchmark::kMicrosecond);

// The same reading up to the scene's items: every marker placed again and its item moved, as
// the event thread hands it to a render thread of its own on a device, without painting.
void LecturaHastaLosElementos(benchmark::State& state) {
    double ay = 0;
    for (auto _ : state) {
        ay = ay > 0.05 ? -0.05 : ay + 0.01;
        escena->guia->sensores.acelerometro.deliverReading(0.99, ay, -0.12);
    }
    contar(state);
}
BENCHMARK(LecturaHastaLosElementos)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    auto* e = new Escena;
    escena = e;
    e->guia = std::make_unique<GuiaGrande>(paredGrande);
    if (!e->guia->lista())
        return 1;
    e->ir(kOeste);
    Usuario::getInstance()->setUsuarioNuevo(false);
    e->motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
    e->ventana.resize(360, 640);
    e->contenedor.setParentItem(e->ventana.contentItem());
    e->contenedor.setSize(QSizeF(360, 640));
    e->constructor.setContainer(&e->contenedor);
    e->aplicacion = std::make_unique<AplicacionVertilo>(&e->constructor, 160);
    e->ventana.show();
    if (!esperar([e] { return e->ventana.isExposed(); }))
        return 1;
    e->aplicacion->arrancar();
    if (!e->barreraLibre())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Everything stays until the process ends, as in the app: the singletons hold the screens.
    return 0;
}
