// The app against the bare engine on the same large guide: the start until every school has its
// route counts, and the route search with every criterion and with none. The engine's side
// replays exactly the statements the app's worker ran, with the same bound values and in the
// same order, recorded from the worker itself (MotorSolo). Each iteration times both sides one
// after the other, so that a loaded machine weighs on both alike; `proporcion` is app / engine.
// The order stays the same in every iteration, so that each side always follows the other one:
// taking turns would let one side of every second iteration follow itself, with its own caches
// warm and, for the app, its worker still awake, and the ratios then fall into two heaps (the
// search with every criterion: 0.92 in one, 1.24 in the other) whose median says little.
//
// The start is one per process (the connection lives as long as the app), so each start runs in
// a child process of this same program, which times itself from the connection's creation to the
// moment the barrier is green with every count handled.
#include "GuiaGrande.h"
#include "MotorSolo.h"
#include "Pares.h"
#include "platform/ReservaMemoria.h"

#include "geo/LocalizadorGPS.h"
#include "guia/GuiaSintetica.h"
#include "model/Busqueda.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "storage/ClaveEnClaro.h"
#include "storage/ClaveUsuario.h"
#include "storage/ConsultaSQL.h"
#include "storage/SQLlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

double segundosDesde(Reloj::time_point t0) {
    return std::chrono::duration<double>(Reloj::now() - t0).count();
}

struct Carpetas {
    QString guia;  // bdEscalada.db
    QString datos; // bdUsuario.db of the starts, made afresh for each one
    QString captura;
};
Carpetas carpetas;

void quitarUsuario() {
    for (const char* sufijo : {"", "-journal", "-wal", "-shm"})
        QFile::remove(QDir(carpetas.datos).filePath(QStringLiteral("bdUsuario.db") + sufijo));
}

QString rutaGuia() {
    return QDir(carpetas.guia).filePath(QStringLiteral("bdEscalada.db"));
}

// The child: one start, timed, with the statements it ran written for the parent.
int unArranque(const QString& guia, const QString& datos, const QString& captura) {
    instalarArranque(guia, datos, new SensoresGuion);
    empezarAnotacion();
    const auto t0 = Reloj::now();
    SQLlite::getInstance();
    const bool ok = esperarBarrera(600000);
    const double s = segundosDesde(t0);
    const Sentencias anotadas = terminarAnotacion();
    if (!ok || Guia::getInstance()->escuelas()->isEmpty() || !guardarSentencias(anotadas, captura))
        return 1;
    std::printf("%.9f %zu\n", s, anotadas.size());
    return 0;
}

// This program run again with `argumentos`: the words it printed, or none when it failed.
QList<QByteArray> enHijo(const QStringList& argumentos) {
    QProcess hijo;
    hijo.start(QCoreApplication::applicationFilePath(), argumentos);
    if (!hijo.waitForFinished(600000) || hijo.exitStatus() != QProcess::NormalExit ||
        hijo.exitCode() != 0)
        return {};
    return hijo.readAllStandardOutput().trimmed().split(' ');
}

// One start in a child process: its time in seconds, or a negative number when it failed.
double arrancarEnHijo(std::size_t* sentencias) {
    const QList<QByteArray> salida =
        enHijo({QStringLiteral("--un-arranque"), carpetas.guia, carpetas.datos, carpetas.captura});
    if (salida.isEmpty())
        return -1;
    *sentencias = salida.value(1).toULongLong();
    return salida.value(0).toDouble();
}

// The initial password's hash on its own, as the first start derives it, in seconds. The first
// start waits for it for as long as it outlasts the worker's opening of the files, so its ratio
// moves with this figure, which the engine's side has no part of.
double segundosDeLaClave() {
    const auto t0 = Reloj::now();
    benchmark::DoNotOptimize(ClaveUsuario::hash(ClaveEnClaro("0000")));
    return segundosDesde(t0);
}

// Argument 0: the first start, which creates the user database and the profile (and derives the
// key of the initial password, whose time alone is `clave_ms`); 1: a later start, on the user
// database a start left behind.
void Arranque(benchmark::State& state) {
    const bool primera = state.range(0) == 0;
    Pares pares;
    std::vector<double> clave;
    std::size_t sentencias = 0;
    quitarUsuario();
    if (!primera && arrancarEnHijo(&sentencias) < 0) {
        state.SkipWithError("the start in the child process failed");
        return;
    }
    for (auto _ : state) {
        if (primera)
            quitarUsuario();
        const double s = arrancarEnHijo(&sentencias);
        if (s < 0) {
            state.SkipWithError("the start in the child process failed");
            return;
        }
        const Sentencias anotadas = leerSentencias(carpetas.captura);

        if (primera)
            quitarUsuario();
        const auto t0 = Reloj::now();
        QString error;
        bool ok = false;
        {
            MotorSolo m(rutaGuia());
            ok = m.abierto() && m.ejecutar(anotadas, &error);
        }
        const double sm = segundosDesde(t0);
        if (!ok) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(s);
        pares.anadir(s, sm);
        if (primera)
            clave.push_back(segundosDeLaClave());
    }
    pares.publicar(state, 1, "s");
    if (primera)
        state.counters["clave_ms"] = Pares::mediana(clave) * 1000;
    state.counters["sentencias"] = static_cast<double>(sentencias);
}
// Eight starts a side, each app start followed by the engine's replay of it: the start's ratio
// spreads by a tenth between single runs on a shared machine, and a median of five moved with it.
BENCHMARK(Arranque)
    ->ArgName("usuarioExistente")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

// One search through the app, timed to the moment its handler has returned, then the same
// statements on the bare engine, which attaches the same user file. The first search, untimed,
// records the statements.
class BusquedaPareada {
public:
    explicit BusquedaPareada(Busqueda* b) : b_(b), m_(rutaGuia()) {
        empezarAnotacion();
        b_->realizarBusqueda();
        esperarBarrera(600000);
        anotadas_ = terminarAnotacion();
        const QString uri = QString::fromUtf8(
            QUrl::fromLocalFile(QFileInfo(SQLlite::getInstance()->dbUsuario).absoluteFilePath())
                .toEncoded() +
            "?mode=rwc");
        lista_ = m_.ejecutar({{QStringLiteral("ATTACH DATABASE ? AS usuario"), {uri}}}, &error_);
    }
    bool lista() const { return lista_; }
    const QString& error() const { return error_; }
    std::size_t sentencias() const { return anotadas_.size(); }

    // Seconds of both sides, app first; false when the engine's side failed.
    bool medir(double* app, double* motor) {
        const auto t0 = Reloj::now();
        b_->realizarBusqueda();
        // The routes of the previous search go with deleteLater. The app's own loop deletes
        // them right after the event that let them go, while the worker already reads the new
        // rows; deleting them is part of what a search costs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        esperarBarrera(600000);
        *app = segundosDesde(t0);
        const auto t1 = Reloj::now();
        if (!m_.ejecutar(anotadas_, &error_))
            return false;
        *motor = segundosDesde(t1);
        return true;
    }

private:
    Busqueda* b_;
    MotorSolo m_;
    Sentencias anotadas_;
    QString error_;
    bool lista_ = false;
};

void buscar(benchmark::State& state, Busqueda* b) {
    BusquedaPareada pareada(b);
    if (!pareada.lista()) {
        state.SkipWithError(qPrintable(pareada.error()));
        return;
    }
    Pares pares;
    for (auto _ : state) {
        double s = 0, sm = 0;
        if (!pareada.medir(&s, &sm)) {
            state.SkipWithError(qPrintable(pareada.error()));
            return;
        }
        state.SetIterationTime(s);
        pares.anadir(s, sm);
    }
    pares.publicar(state, 1000, "ms");
    state.counters["vias"] = b->resultadosBusqueda()->size();
    state.counters["sentencias"] = static_cast<double>(pareada.sentencias());
}

Busqueda* conTodosLosCriterios() {
    Busqueda* b = Busqueda::deLaGuia();
    b->inicializarVariables();
    const Escuela* escuela = Guia::getInstance()->escuelas()->en<Escuela>(0);
    b->setIdEscuela(escuela->id());
    b->setNombreVia(QStringLiteral("1"));
    b->addNivel(QStringLiteral("6"));
    b->addNivel(QStringLiteral("7"));
    b->setLongitudMinima(15);
    b->setDistanciaMaximaDesdeUsuario(100000);
    return b;
}

void BusquedaTodosLosCriterios(benchmark::State& state) {
    buscar(state, conTodosLosCriterios());
}
BENCHMARK(BusquedaTodosLosCriterios)->Unit(benchmark::kMillisecond)->UseManualTime();

// Where a process's threads land weighs on this short search for the whole life of the process:
// on this machine one process's median ratio came out at 0.75 and the next one's at 1.45, on
// the same code. So the same search also runs in nine child processes of this program, each
// after a start of its own, 400 searches each; `proporcion` is the median of the children's
// median ratios, `menor` and `mayor` the lowest and the highest of them.
constexpr int kProcesosBusqueda = 9;
constexpr int kBusquedasPorProceso = 400;

// The searches run after a start of their own, from the foot of the first school's first
// sector.
bool arrancarParaBuscar(const QString& guia, const QString& datos) {
    instalarArranque(guia, datos, new SensoresGuion);
    SQLlite::getInstance();
    const Sector* sector = esperarBarrera(600000) ? primerSector(600000) : nullptr;
    if (!sector)
        return false;
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(
        sector->puntoGPS.longitud, sector->puntoGPS.latitud, sector->puntoGPS.altitud, 5, 8);
    return true;
}

// The child: a later start on the user file the parent's start left, then the searches.
int busquedasEnUnProceso(const QString& guia, const QString& datos) {
    carpetas.guia = guia;
    if (!arrancarParaBuscar(guia, datos))
        return 1;
    BusquedaPareada pareada(conTodosLosCriterios());
    if (!pareada.lista())
        return 1;
    Pares pares;
    for (int i = 0; i < kBusquedasPorProceso; ++i) {
        double s = 0, sm = 0;
        if (!pareada.medir(&s, &sm))
            return 1;
        pares.anadir(s, sm);
    }
    std::printf("%.9f %.9f %.9f\n", pares.proporcion(), pares.app(), pares.motor());
    return 0;
}

QString datosBusqueda;

void BusquedaTodosLosCriteriosEnProcesos(benchmark::State& state) {
    std::vector<double> proporciones, app, motor;
    for (auto _ : state) {
        for (int k = 0; k < kProcesosBusqueda; ++k) {
            const QList<QByteArray> salida =
                enHijo({QStringLiteral("--busquedas"), carpetas.guia, datosBusqueda});
            if (salida.isEmpty()) {
                state.SkipWithError("the searches in a child process failed");
                return;
            }
            proporciones.push_back(salida.value(0).toDouble());
            app.push_back(salida.value(1).toDouble());
            motor.push_back(salida.value(2).toDouble());
        }
        state.SetIterationTime(Pares::mediana(app));
    }
    state.counters["proporcion"] = Pares::mediana(proporciones);
    state.counters["menor"] = *std::min_element(proporciones.begin(), proporciones.end());
    state.counters["mayor"] = *std::max_element(proporciones.begin(), proporciones.end());
    state.counters["app_ms"] = Pares::mediana(app) * 1000;
    state.counters["motor_ms"] = Pares::mediana(motor) * 1000;
    state.counters["procesos"] = static_cast<double>(proporciones.size());
}
BENCHMARK(BusquedaTodosLosCriteriosEnProcesos)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BusquedaSinCriterios(benchmark::State& state) {
    Busqueda* b = Busqueda::deLaGuia();
    b->inicializarVariables();
    buscar(state, b);
}
BENCHMARK(BusquedaSinCriterios)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The round trip of one statement that costs the engine next to nothing: handed to the worker,
// run, and its handler called on the event thread, against the same statement prepared, stepped,
// read and finalized on the bare engine. What is left is the price of the two threads.
void IdaYVuelta(benchmark::State& state) {
    MotorSolo m(rutaGuia());
    const Sentencias una = {{QStringLiteral("SELECT 1 AS uno"), {}}};
    Pares pares;
    qint64 suma = 0;
    QString error;
    for (auto _ : state) {
        const auto t0 = Reloj::now();
        ConsultaSQL(una.front().texto, ConsultaSQL::soloFilas([&](const FilasSQL& f) {
                        suma += f.first().entero(u"uno");
                    }));
        esperarBarrera(600000);
        const double s = segundosDesde(t0);
        const auto t1 = Reloj::now();
        if (!m.ejecutar(una, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const double sm = segundosDesde(t1);
        state.SetIterationTime(s);
        pares.anadir(s, sm);
    }
    pares.publicar(state, 1e6, "us");
    benchmark::DoNotOptimize(suma);
}
BENCHMARK(IdaYVuelta)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

namespace {

// Our own options, taken out of argv before the benchmark library reads the rest.
struct Opciones {
    int vias = 300000;
    QString guia; // a folder that keeps the guide between runs; a temporary one when empty
};

Opciones leerOpciones(int& argc, char** argv) {
    Opciones o;
    int escritos = 1;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--vias") == 0 && i + 1 < argc)
            o.vias = QByteArray(argv[++i]).toInt();
        else if (qstrcmp(argv[i], "--motor-sin-cerrojos") == 0)
            MotorSolo::abrirSinCerrojos(true);
        else if (qstrcmp(argv[i], "--guia") == 0 && i + 1 < argc)
            o.guia = QString::fromLocal8Bit(argv[++i]);
        else
            argv[escritos++] = argv[i];
    }
    argc = escritos;
    return o;
}

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--un-arranque") == 0)
        return unArranque(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    if (argc == 4 && qstrcmp(argv[1], "--busquedas") == 0)
        return busquedasEnUnProceso(QString::fromLocal8Bit(argv[2]),
                                    QString::fromLocal8Bit(argv[3]));
    const Opciones opciones = leerOpciones(argc, argv);
    if (opciones.vias < 300) {
        std::fprintf(stderr, "--vias takes a number of routes of at least 300\n");
        return 2;
    }

    // The review's guide by default: 1,000 schools, 20,000 sectors, 300,000 routes; other sizes
    // keep its proportions (300 routes a school, 15 a sector).
    QTemporaryDir dir;
    const QString raiz = opciones.guia.isEmpty() ? dir.path() : opciones.guia;
    carpetas.guia = QDir(raiz).filePath(QStringLiteral("guia"));
    carpetas.datos = QDir(dir.path()).filePath(QStringLiteral("datos"));
    carpetas.captura = QDir(dir.path()).filePath(QStringLiteral("captura"));
    datosBusqueda = QDir(dir.path()).filePath(QStringLiteral("busqueda"));
    QDir().mkpath(carpetas.datos);
    QDir().mkpath(datosBusqueda);
    QString error;
    if (!QFileInfo::exists(rutaGuia()) &&
        !guia::construirSintetica({opciones.vias / 300, opciones.vias / 15, opciones.vias},
                                  carpetas.guia, &error)) {
        std::fprintf(stderr, "synthetic guide: %s\n", qPrintable(error));
        return 1;
    }
    benchmark::AddCustomContext("vias", std::to_string(opciones.vias));
    // The searches run in this process too.
    if (!arrancarParaBuscar(carpetas.guia, datosBusqueda))
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
