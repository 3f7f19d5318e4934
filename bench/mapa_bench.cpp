// One frame of the schools map crowded with 2,000 graphics (school markers with their labels,
// and approach tracks) over the installed demo tiles, as the map item paints it at 360 x 588,
// still and after one step of a drag, a frame closer in where most labels show, and the label
// layout of the crowded frame alone. Run from the build folder: the demo guide, the marker
// pictures and the label font are the ones beside the executable.
#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "geo/MapaUtilidades.h"
#include "model/PuntoGPS.h"
#include "platform/DensidadPantalla.h"
#include "platform/EmbeddedFont.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/LabelPlacer.h"
#include "platform/MapItem.h"
#include "platform/PantallaMapa.h"
#include "platform/ReservaMemoria.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kAncho = 360;
constexpr int kAlto = 588;
// 950 places of two graphics each (picture and label) and 100 tracks: 2,000 graphics.
constexpr int kLugares = 950;
constexpr int kRecorridos = 100;
constexpr int kPuntosPorRecorrido = 30;
// The area of the demo guide's installed tiles, in degrees.
constexpr double kOeste = -6.44;
constexpr double kEste = -6.16;
constexpr double kSur = 39.26;
constexpr double kNorte = 39.54;

// The map screen the drawing service draws on.
class PantallaDeBanco : public QObject, public PantallaMapa {};

// Place names of the kind the guide has, of several lengths.
QString nombre(int i) {
    static const std::array<const char*, 8> kPrimeras = {"Risco", "Peñas", "Cañón", "Canchal",
                                                         "Placa", "Cueva", "Aguja", "Cantera"};
    static const std::array<const char*, 8> kSegundas = {
        "de la Garza", "del Almendro", "del Norva", "de Albar",
        "Grande",      "del Cuco",     "Nuevo",     "de los Mirlos Altos"};
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kPrimeras[static_cast<std::size_t>(i) % kPrimeras.size()]),
             QString::fromUtf8(kSegundas[static_cast<std::size_t>(i / 8) % kSegundas.size()]))
        .arg(i);
}

// The same crowded map for every run: a fixed seed.
void dibujarMapa() {
    std::mt19937 azar(14);
    std::uniform_real_distribution<double> longitud(kOeste, kEste);
    std::uniform_real_distribution<double> latitud(kSur, kNorte);
    std::uniform_real_distribution<double> paso(-0.0015, 0.0015);
    MapaUtilidades* servicio = MapaUtilidades::getInstance();
    for (int i = 0; i < kRecorridos; ++i) {
        QList<PuntoGPS> puntos;
        PuntoGPS p(longitud(azar), latitud(azar));
        for (int k = 0; k < kPuntosPorRecorrido; ++k) {
            puntos.append(p);
            p.longitud += paso(azar);
            p.latitud += paso(azar);
        }
        servicio->dibujaRecorrido(puntos);
    }
    for (int i = 0; i < kLugares; ++i) {
        servicio->dibujaHito(PuntoGPS(longitud(azar), latitud(azar)),
                             QString(MapaUtilidades::ICONO_ESCUELA), nombre(i));
    }
    MapaUtilidades::ajustarMapaAGraficos();
}

struct Escena {
    PantallaDeBanco pantalla;
    MapItem item;
    QImage cuadro;
    // The fitted extent, where every run starts.
    Extent ajustada;
    // Closer in, where the markers stand apart and most of their labels show.
    Extent cercana;
};
Escena* escena = nullptr;

// How many screens' worth of pixels the markers and labels in view cover: each is blended onto
// the frame, so this, rather than the number of graphics, sets the cost of a frame.
double pantallasCubiertas(const Escena& e) {
    const MapViewport vista = e.item.viewport();
    const QRectF pantalla(QPointF(0, 0), vista.viewSize());
    double area = 0;
    for (const Graphic* g : e.pantalla.myGraphicsLayer()->graphics()) {
        if (g->geometry().type() != Geometry::Type::Point)
            continue;
        const QRectF caja =
            g->symbol()->footprint().translated(vista.toScreen(g->point())).intersected(pantalla);
        area += caja.width() * caja.height();
    }
    return area / (pantalla.width() * pantalla.height());
}

void pintar(Escena& e) {
    // What the item's texture holds before its paint(): the fill colour.
    e.cuadro.fill(e.item.fillColor());
    QPainter p(&e.cuadro);
    e.item.paint(&p);
}

void UnCuadroQuieto(benchmark::State& state) {
    escena->pantalla.map()->setExtent(escena->ajustada);
    for (auto _ : state) {
        pintar(*escena);
        benchmark::DoNotOptimize(escena->cuadro.constBits());
    }
    state.counters["graficos"] = escena->pantalla.myGraphicsLayer()->count();
    state.counters["teselas"] = escena->item.tilesShown();
}
BENCHMARK(UnCuadroQuieto)->Unit(benchmark::kMillisecond);

// A finger moving a few pixels at a time, back and forth so the view stays over the tiles:
// the new extent, the tiles it needs, and the frame.
void UnPasoDeArrastre(benchmark::State& state) {
    escena->pantalla.map()->setExtent(escena->ajustada);
    double sentido = 1;
    int pasos = 0;
    for (auto _ : state) {
        // 20 steps one way, 20 back: the view never leaves the area of the fitted one.
        if (++pasos % 20 == 0)
            sentido = -sentido;
        escena->item.panBy(QPointF(3 * sentido, 2 * sentido));
        pintar(*escena);
        benchmark::DoNotOptimize(escena->cuadro.constBits());
    }
    state.counters["teselas"] = escena->item.tilesShown();
}
BENCHMARK(UnPasoDeArrastre)->Unit(benchmark::kMillisecond);

// A frame closer in, where the labels, not the pictures, are most of what is drawn: each shown
// label's text is laid out once and its picture reused.
void UnCuadroConRotulos(benchmark::State& state) {
    escena->pantalla.map()->setExtent(escena->cercana);
    for (auto _ : state) {
        pintar(*escena);
        benchmark::DoNotOptimize(escena->cuadro.constBits());
    }
    int visibles = 0;
    for (const Graphic* g : escena->pantalla.myGraphicsLayer()->graphics())
        visibles += escena->item.labels().shown(g) ? 1 : 0;
    state.counters["visibles"] = visibles;
    state.counters["teselas"] = escena->item.tilesShown();
}
BENCHMARK(UnCuadroConRotulos)->Unit(benchmark::kMillisecond);

// The label layout alone, as every frame runs it: which of the 950 labels show, and where.
void UnaColocacionDeRotulos(benchmark::State& state) {
    escena->pantalla.map()->setExtent(escena->ajustada);
    const MapViewport vista = escena->item.viewport();
    const QList<Graphic*>& graficos = escena->pantalla.myGraphicsLayer()->graphics();
    LabelPlacer colocador;
    for (auto _ : state) {
        colocador.place(graficos, vista);
        benchmark::ClobberMemory();
    }
    int visibles = 0;
    for (const Graphic* g : graficos)
        visibles += colocador.shown(g) ? 1 : 0;
    state.counters["visibles"] = visibles;
}
BENCHMARK(UnaColocacionDeRotulos)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    const QString guia = QDir(QCoreApplication::applicationDirPath()).filePath("guia");
    if (!QDir(guia).exists(QStringLiteral("mapas"))) {
        std::fprintf(stderr, "no installed tiles in %s: build the demo guide first\n",
                     qPrintable(guia));
        return 1;
    }
    Ajustes ajustes;
    ajustes.carpetaGuia = guia;
    // Installed tiles only: a missing one is not fetched.
    ajustes.servidorTeselas = QUrl();
    Ajustes::instalar(ajustes);
    if (EmbeddedFont::install(QStringLiteral("OpenSans-ExtraBold.ttf"),
                              QString(MapaUtilidades::fuenteEtiqueta))
            .isEmpty()) {
        std::fprintf(stderr, "the label font is missing\n");
        return 1;
    }

    auto e = std::make_unique<Escena>();
    DatosView::getInstance()->viewActual = &e->pantalla;
    dibujarMapa();
    e->item.setSize(QSizeF(kAncho, kAlto));
    e->item.setMap(e->pantalla.map());
    // The fitted view keeps room at its edges for pictures and labels, which can take it past
    // the coarsest installed level; closer in, the frame is drawn over installed tiles.
    for (int paso = 0; paso < 4 && e->item.tilesShown() == 0; ++paso)
        e->item.zoomAt(2, QPointF(kAncho / 2.0, kAlto / 2.0));
    e->ajustada = e->pantalla.map()->extent();
    e->item.zoomAt(8, QPointF(kAncho / 2.0, kAlto / 2.0));
    e->cercana = e->pantalla.map()->extent();
    e->pantalla.map()->setExtent(e->ajustada);
    // The density the app runs at on this screen: its marker pictures and its pixel ratio.
    const double proporcion = QGuiApplication::primaryScreen()->devicePixelRatio();
    e->cuadro = QImage(QSize(kAncho, kAlto) * proporcion, QImage::Format_ARGB32_Premultiplied);
    e->cuadro.setDevicePixelRatio(proporcion);
    std::printf("%d graphics, %d tiles, marker density %d dpi, pixel ratio %g; the markers and "
                "labels in view cover the frame %.1f times\n",
                e->pantalla.myGraphicsLayer()->count(), e->item.tilesShown(),
                DensidadPantalla::dpi(), proporcion, pantallasCubiertas(*e));
    if (e->item.tilesShown() == 0)
        return 1;
    escena = e.get();
    // bench_mapa --guardar=<file.png> writes the frame instead, to look at what is measured.
    const QString guardar = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (guardar.startsWith(QStringLiteral("--guardar="))) {
        pintar(*escena);
        return escena->cuadro.save(guardar.mid(10)) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    escena = nullptr;
    DatosView::getInstance()->viewActual = nullptr;
    return 0;
}
