// The comment service's own throughput: requests per second for uploads (one new comment each)
// and downloads (a route of 20 comments), on one instance with each store and on two instances
// sharing one PostgreSQL database, with 16 clients on kept-alive connections each sending its
// next request when the last one is answered. Each figure is set beside its floor: the same
// statements run directly by the database's own shell (sqlite3, psql) on the same machine, one
// after the other, each its own transaction, the shell's start not counted ("directas_s");
// "fraccion" is the service's rate over that one. The PostgreSQL cluster is a throw-away one (no
// fsync); the SQLite file keeps SQLite's defaults in WAL mode.
#include "ClusterPostgres.h"
#include "platform/ReservaMemoria.h"
#include "services/GatewayCodec.h"
#include "services/amf/AmfArray.h"
#include "services/amf/AmfObject.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kClientes = 16;
constexpr int kPeticiones = 400;
constexpr int kDirectas = 1000;
constexpr int kViaDescargada = 1;
constexpr int kComentariosDescargados = 20;

// One instance of the service on a free port, stopped when the object goes.
class Instancia {
public:
    explicit Instancia(const QString& base) {
        proceso_.start(QStringLiteral(VERTILO_COMENTARIOS_PROGRAMA),
                       {"--puerto", "0", "--base-de-datos", base, "--peticiones-por-minuto", "0"});
        static const QRegularExpression linea(QStringLiteral("listening on http://[^:]+:(\\d+)/"));
        QString salida;
        const QDeadlineTimer plazo(30000);
        while (!plazo.hasExpired() && proceso_.waitForReadyRead(1000)) {
            salida += QString::fromUtf8(proceso_.readAllStandardOutput());
            if (const auto m = linea.match(salida); m.hasMatch()) {
                puerto = static_cast<quint16>(m.captured(1).toUInt());
                return;
            }
        }
        std::fprintf(stderr, "the service did not start: %s\n",
                     qPrintable(QString::fromUtf8(proceso_.readAllStandardError())));
    }
    ~Instancia() {
        proceso_.terminate();
        proceso_.waitForFinished(10000);
    }
    quint16 puerto = 0;

private:
    QProcess proceso_;
};

QByteArray post(const QByteArray& amf) {
    return "POST /backend/gateway.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-amf\r\nContent-Length: " +
           QByteArray::number(amf.size()) + "\r\n\r\n" + amf;
}

QString texto(int n) {
    return QStringLiteral("Comentario %1: buena roca, la reunión algo escondida").arg(n);
}

QByteArray subida(int n) {
    auto registro = AmfObject::anonymous();
    registro->set(QStringLiteral("idObjeto"), AmfValue::integer(n % 50));
    registro->set(QStringLiteral("nombre"), AmfValue::string(QStringLiteral("Autor")));
    registro->set(QStringLiteral("comentario"), AmfValue::string(texto(n)));
    return post(GatewayCodec::encodeRequest(
                    AmfMessage::remoting("VertiloNorvariaServices", "VertiloNorvariaServices",
                                         "agregarComentarios",
                                         {AmfValue(AmfArray::create({AmfValue(registro)}))}),
                    1)
                    .value());
}

QByteArray descarga() {
    return post(GatewayCodec::encodeRequest(
                    AmfMessage::remoting("VertiloNorvariaServices", "VertiloNorvariaServices",
                                         "getComentarios",
                                         {AmfValue::integer(kViaDescargada), AmfValue::string("")}),
                    1)
                    .value());
}

// Sends `total` requests over kClientes kept-alive connections spread over the ports; a client
// sends its next request when its last answer is whole. Seconds taken; -1 when a request was
// not answered with 200.
double cargar(const std::vector<quint16>& puertos, int total,
              const std::function<QByteArray(int)>& peticion) {
    int enviadas = 0, contestadas = 0;
    bool fallo = false;
    QEventLoop bucle;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::vector<QByteArray> recibido(kClientes);
    auto siguiente = [&](QTcpSocket* s) {
        if (enviadas < total)
            s->write(peticion(enviadas++));
    };
    QElapsedTimer reloj;
    reloj.start();
    for (int c = 0; c < kClientes; ++c) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket* s = sockets.back().get();
        QObject::connect(s, &QTcpSocket::readyRead, [&, s, c] {
            QByteArray& r = recibido[c];
            r += s->readAll();
            const qsizetype fin = r.indexOf("\r\n\r\n");
            if (fin < 0)
                return;
            const qsizetype largo = r.indexOf("Content-Length: ");
            const qsizetype cuerpo =
                r.mid(largo + 16, r.indexOf('\r', largo) - largo - 16).toLongLong();
            if (r.size() < fin + 4 + cuerpo)
                return;
            fallo = fallo || !r.startsWith("HTTP/1.1 200");
            r.remove(0, fin + 4 + cuerpo);
            if (++contestadas == total || fallo)
                bucle.quit();
            else
                siguiente(s);
        });
        s->connectToHost(QHostAddress::LocalHost, puertos[c % puertos.size()]);
        siguiente(s);
    }
    QTimer::singleShot(300000, &bucle, [&] {
        fallo = true;
        bucle.quit();
    });
    bucle.exec();
    return fallo ? -1 : reloj.elapsed() / 1000.0;
}

// Seconds the shell takes to run the script, from its start to its end.
double correr(const QString& programa, const QStringList& argumentos, const QByteArray& guion) {
    QProcess p;
    QElapsedTimer reloj;
    reloj.start();
    p.start(programa, argumentos);
    p.write(guion);
    p.closeWriteChannel();
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(programa),
                     qPrintable(QString::fromUtf8(p.readAllStandardError())));
        return -1;
    }
    return reloj.nsecsElapsed() / 1e9;
}

// Statements per second when the database's shell runs them from a script; the time the shell
// takes to start, connect and end with an empty script is not counted.
double directas(const QString& programa, const QStringList& argumentos, const QByteArray& guion) {
    const double vacio = correr(programa, argumentos, QByteArray());
    const double lleno = correr(programa, argumentos, guion);
    if (vacio < 0 || lleno <= vacio)
        return -1;
    return kDirectas / (lleno - vacio);
}

QString sqliteCli() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}
QString psql() {
    return qEnvironmentVariable("VERTILO_PG_BIN", QStringLiteral("/usr/lib/postgresql/15/bin")) +
           QStringLiteral("/psql");
}

// A store with its instances and the direct rates of its statements.
struct Banco {
    QString base;
    std::vector<std::unique_ptr<Instancia>> instancias;
    std::vector<quint16> puertos;
    double insercionesDirectas = -1;
    double lecturasDirectas = -1;
    int siguiente = 1000000; // numbers of comments not stored yet
};

QTemporaryDir* carpeta;
std::unique_ptr<ClusterPostgres> cluster;
QString motivoSinPostgres;

// The direct statements: those the store runs for an upload of one comment and a download.
QByteArray guionInserciones(bool postgres, int desde) {
    QByteArray guion;
    for (int n = desde; n < desde + kDirectas; ++n)
        guion += "INSERT INTO comentarios (idVia, nombre, comentario) VALUES (" +
                 QByteArray::number(n % 50) + ", 'Autor', '" + texto(n).toUtf8() + "')" +
                 (postgres ? " ON CONFLICT (idVia, nombre, md5(comentario)) DO NOTHING;\n" : ";\n");
    return guion;
}

QByteArray guionLecturas(bool postgres) {
    const QByteArray lectura =
        postgres ? "SELECT id, idVia, nombre, comentario, to_char(fecha, 'DD-MM-YYYY'),"
                   " to_char(fecha, 'HH24:MI:SS') FROM comentarios WHERE idVia = 1"
                   " AND fecha >= '-infinity'::timestamp ORDER BY id;\n"
                 : "SELECT id, idVia, nombre, comentario, strftime('%d-%m-%Y', fecha),"
                   " time(fecha) FROM comentarios WHERE idVia = 1 AND fecha >= '' ORDER BY id;\n";
    return lectura.repeated(kDirectas);
}

// Made on first use: a store, its instances, a route of 20 comments, the direct rates.
Banco* banco(bool postgres, int instancias) {
    static std::map<std::pair<bool, int>, std::unique_ptr<Banco>> bancos;
    auto& b = bancos[{postgres, instancias}];
    if (b)
        return b->puertos.empty() ? nullptr : b.get();
    b = std::make_unique<Banco>();
    if (postgres) {
        if (!cluster)
            return nullptr;
        QString error;
        const std::optional<QString> base = cluster->nuevaBase(error);
        if (!base)
            return nullptr;
        b->base = *base;
    } else {
        b->base = carpeta->filePath(QStringLiteral("comentarios-%1.db").arg(instancias));
    }
    for (int i = 0; i < instancias; ++i) {
        b->instancias.push_back(std::make_unique<Instancia>(b->base));
        if (b->instancias.back()->puerto == 0)
            return nullptr;
    }
    for (const auto& i : b->instancias)
        b->puertos.push_back(i->puerto);
    // The downloaded route's comments; numbers n with n % 50 == kViaDescargada.
    if (cargar(b->puertos, kComentariosDescargados,
               [](int n) { return subida(n * 50 + kViaDescargada); }) < 0)
        return nullptr;
    const QStringList argumentos =
        postgres ? QStringList{"-q", "-X", "-v", "ON_ERROR_STOP=1", "-o", "/dev/null", b->base}
                 : QStringList{b->base};
    const QString programa = postgres ? psql() : sqliteCli();
    b->insercionesDirectas = directas(programa, argumentos, guionInserciones(postgres, 5000000));
    b->lecturasDirectas = directas(
        programa, postgres ? argumentos : QStringList{b->base, "-cmd", ".output /dev/null"},
        guionLecturas(postgres));
    return b.get();
}

void medir(benchmark::State& state, bool postgres, bool subir) {
    Banco* b = banco(postgres, static_cast<int>(state.range(0)));
    if (!b) {
        state.SkipWithError(postgres ? qPrintable(motivoSinPostgres) : "the service did not start");
        return;
    }
    double segundos = 0;
    for (auto _ : state) {
        const double s =
            subir ? cargar(b->puertos, kPeticiones, [b](int) { return subida(b->siguiente++); })
                  : cargar(b->puertos, kPeticiones, [](int) { return descarga(); });
        if (s < 0) {
            state.SkipWithError("a request was not answered with 200");
            return;
        }
        state.SetIterationTime(s);
        segundos += s;
    }
    const double porSegundo = kPeticiones * static_cast<double>(state.iterations()) / segundos;
    const double base = subir ? b->insercionesDirectas : b->lecturasDirectas;
    state.counters["peticiones_s"] = porSegundo;
    state.counters["directas_s"] = base;
    state.counters["fraccion"] = base > 0 ? porSegundo / base : 0;
}

void Subidas(benchmark::State& state, bool postgres) {
    medir(state, postgres, true);
}
void Descargas(benchmark::State& state, bool postgres) {
    medir(state, postgres, false);
}

BENCHMARK_CAPTURE(Subidas, SQLite, false)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Subidas, PostgreSQL, true)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Descargas, SQLite, false)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Descargas, PostgreSQL, true)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    carpeta = &dir;
    cluster = ClusterPostgres::arrancar(motivoSinPostgres);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cluster.reset();
    return 0;
}
