// The augmented reality's search on the large guide (1,000 schools, 20,000 sectors, 300,000
// routes): every route within 200 m of the device, found again after each walk of more than 50 m.
//
// BusquedaCercana times the walk from the fix that starts the search to the moment the markers
// are rebuilt, and then replays the statements it ran on the bare engine (MotorSolo: prepare,
// bind, step reading every column, finalize, one thread); `app_ms` and `motor_ms` are the medians
// of each side, `proporcion` the median of the searches' app / engine ratios (the goal: at most
// 1.1).
//
// MemoriaBusquedaCercana runs a start and the first search in a child process of this program,
// which reads its own resident memory after the start and its peak during the search; the peak
// counter is reset between the two, so the figures say what the search alone takes.
#include "GuiaGrande.h"
#include "MotorSolo.h"
#include "Pares.h"
#include "platform/ReservaMemoria.h"

#include "app/DatosView.h"
#include "ar/RealidadAumentada.h"
#include "geo/LocalizadorGPS.h"
#include "guia/GuiaSintetica.h"
#include "model/Sector.h"
#include "platform/OverlayHost.h"
#include "storage/SQLlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

using Reloj = std::chrono::steady_clock;

double segundosDesde(Reloj::time_point t0) {
    return std::chrono::duration<double>(Reloj::now() - t0).count();
}

// About 67 m north: more than the walk that starts a new search.
constexpr double kPaso = 0.0006;

QString carpetaGuia;

// The screen the markers are added to, without drawing them.
class PantallaSinDibujo : public QObject, public OverlayHost {
public:
    double overlayWidth() const override { return 360; }
    double overlayHeight() const override { return 588; }
    void addOverlayElement(OverlayElement*) override {}
    void removeOverlayElement(OverlayElement*) override {}
};

// The app started on the guide, the device at the foot of the first school's first sector and
// the augmented-reality screen shown. Returns where the device stands, or nothing on failure.
std::optional<PuntoGPS> arrancar(const QString& datos) {
    instalarArranque(carpetaGuia, datos, new SensoresGuion);
    SQLlite::getInstance();
    const Sector* sector = esperarBarrera(600000) ? primerSector(600000) : nullptr;
    if (!sector)
        return std::nullopt;
    return sector->puntoGPS;
}

void situar(const PuntoGPS& p) {
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(p.longitud, p.latitud, p.altitud, 5, 8);
}

void mostrarRealidadAumentada() {
    DatosView::getInstance()->ARView = new PantallaSinDibujo;
    DatosView::getInstance()->updateSensores = true;
    RealidadAumentada::getInstance();
}

struct Memoria {
    double rss = 0; // MB resident now
    double hwm = 0; // MB at the peak since the process started or the peak was last reset
};

Memoria leerMemoria() {
    Memoria m;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const QList<QByteArray> partes = linea.simplified().split(' ');
        if (partes.size() < 2)
            continue;
        if (partes[0] == "VmRSS:")
            m.rss = partes[1].toDouble() / 1024;
        else if (partes[0] == "VmHWM:")
            m.hwm = partes[1].toDouble() / 1024;
    }
    return m;
}

// Linux resets the peak to the present resident size when "5" is written here.
bool reiniciarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The child: a start, then the first search of the augmented reality; prints the start's peak,
// the resident size before the search and the peak during it, in MB, and the markers made.
int medirMemoria(const QString& datos) {
    const std::optional<PuntoGPS> pie = arrancar(datos);
    if (!pie)
        return 1;
    situar(*pie);
    const Memoria arranque = leerMemoria();
    if (!reiniciarPico())
        return 2;
    const Memoria antes = leerMemoria();
    mostrarRealidadAumentada();
    if (!esperarBarrera(600000))
        return 1;
    const Memoria despues = leerMemoria();
    std::printf("%.1f %.1f %.1f %lld\n", arranque.hwm, antes.rss, despues.hwm,
                static_cast<long long>(RealidadAumentada::existente()->imagenes.size()));
    return 0;
}

void MemoriaBusquedaCercana(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir datos;
        QProcess hijo;
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--memoria"), carpetaGuia, datos.path()});
        if (!hijo.waitForFinished(600000) || hijo.exitStatus() != QProcess::NormalExit ||
            hijo.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        const QList<QByteArray> s = hijo.readAllStandardOutput().trimmed().split(' ');
        if (s.size() != 4) {
            state.SkipWithError("the child process printed no figures");
            return;
        }
        state.counters["arranque_pico_MB"] = s[0].toDouble();
        state.counters["antes_MB"] = s[1].toDouble();
        state.counters["busqueda_pico_MB"] = s[2].toDouble();
        state.counters["crecimiento_MB"] = s[2].toDouble() - s[1].toDouble();
        state.counters["sobre_arranque_MB"] = s[2].toDouble() - s[0].toDouble();
        state.counters["marcadores"] = s[3].toDouble();
    }
}
BENCHMARK(MemoriaBusquedaCercana)->Unit(benchmark::kMillisecond)->Iterations(1);

PuntoGPS pie;
// Where the last step left the walker, kept across repetitions: a repetition that began with a
// step to where the last one ended would move no one and start no search.
bool norte = true;

void BusquedaCercana(benchmark::State& state) {
    // The first walk records what the search runs, for the engine's side to replay.
    auto andar = [&] {
        PuntoGPS p = pie;
        if (norte)
            p.latitud += kPaso;
        norte = !norte;
        situar(p);
        esperarBarrera(600000);
        // The markers and routes of the previous search go with deleteLater, which only the
        // app's own event loop would carry out here; that is part of what a search costs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    empezarAnotacion();
    andar();
    const Sentencias anotadas = terminarAnotacion();
    MotorSolo m(QDir(carpetaGuia).filePath(QStringLiteral("bdEscalada.db")));
    // The search joins the user's tables: the engine's side attaches the same file.
    const QString uri = QString::fromUtf8(
        QUrl::fromLocalFile(QFileInfo(SQLlite::getInstance()->dbUsuario).absoluteFilePath())
            .toEncoded() +
        "?mode=rwc");
    QString error;
    if (anotadas.empty() ||
        !m.ejecutar({{QStringLiteral("ATTACH DATABASE ? AS usuario"), {uri}}}, &error)) {
        state.SkipWithError(anotadas.empty() ? "the walk started no search" : qPrintable(error));
        return;
    }
    Pares pares;
    for (auto _ : state) {
        const auto t0 = Reloj::now();
        andar();
        const double s = segundosDesde(t0);
        const auto t1 = Reloj::now();
        if (!m.ejecutar(anotadas, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const double sm = segundosDesde(t1);
        state.SetIterationTime(s);
        pares.anadir(s, sm);
    }
    pares.publicar(state, 1000, "ms");
    state.counters["marcadores"] =
        static_cast<double>(RealidadAumentada::existente()->imagenes.size());
    state.counters["sentencias"] = static_cast<double>(anotadas.size());
}
// Eight searches, each followed by the engine's run of the same statement: on a shared machine a
// single pair's ratio spreads by a third, and the median of eight pairs much less.
BENCHMARK(BusquedaCercana)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--memoria") == 0) {
        carpetaGuia = QString::fromLocal8Bit(argv[2]);
        return medirMemoria(QString::fromLocal8Bit(argv[3]));
    }

    QTemporaryDir dir;
    carpetaGuia = QDir(dir.path()).filePath(QStringLiteral("guia"));
    const QString datos = QDir(dir.path()).filePath(QStringLiteral("datos"));
    QDir().mkpath(datos);
    QString error;
    if (!guia::construirSintetica({1000, 20000, 300000}, carpetaGuia, &error)) {
        std::fprintf(stderr, "synthetic guide: %s\n", qPrintable(error));
        return 1;
    }
    // The timed searches run in this process, after a start of its own.
    const std::optional<PuntoGPS> p = arrancar(datos);
    if (!p)
        return 1;
    pie = *p;
    situar(pie);
    mostrarRealidadAumentada();
    if (!esperarBarrera(600000) || RealidadAumentada::existente()->imagenes.isEmpty())
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
