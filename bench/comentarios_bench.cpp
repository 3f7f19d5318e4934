// A download of 2,000 shared comments for one route, as the route screen receives it: stored in
// the user database and shown in the route's list. Besides the time until the barrier is free
// and the list holds them all, it reports the longest single event the event thread spent
// meanwhile ("hueco_max_ms"), which is how long the screen could not answer a tap, the time all
// its events took together ("ocupado_ms"), and the time over the same work done with SQLite's
// C API alone on the same files and statements ("veces_la_suela").
#include "GuiaGrande.h"
#include "platform/ReservaMemoria.h"

#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "storage/ConsultaSQL.h"
#include "storage/DAO.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Reloj = std::chrono::steady_clock;

constexpr int kComentarios = 2000;

// Times every event the event thread handles from the outermost dispatch, while asked to.
class AplicacionMedida : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject* receptor, QEvent* evento) override {
        if (profundidad_++ > 0 || !midiendo) {
            const bool r = QGuiApplication::notify(receptor, evento);
            --profundidad_;
            return r;
        }
        const auto inicio = Reloj::now();
        const bool r = QGuiApplication::notify(receptor, evento);
        anotar(Reloj::now() - inicio);
        --profundidad_;
        return r;
    }

    void anotar(Reloj::duration d) {
        huecoMaximo = std::max(huecoMaximo, d);
        ocupado += d;
    }

    bool midiendo = false;
    Reloj::duration huecoMaximo{};
    Reloj::duration ocupado{};

private:
    int profundidad_ = 0;
};

AplicacionMedida* aplicacion = nullptr;
Via* via = nullptr;
double suelaSegundos = 0;

// What the service sends: distinct texts by a handful of authors, about 100 bytes each.
QList<DAO::ComentarioGeneral> recibidos(Via* destino) {
    QList<DAO::ComentarioGeneral> lote;
    for (int i = 0; i < kComentarios; ++i)
        lote << DAO::ComentarioGeneral{
            QStringLiteral("Autor %1").arg(i % 7), destino,
            QStringLiteral("Comentario %1: buena roca, el segundo largo algo sucio tras la lluvia")
                .arg(i)};
    return lote;
}

bool vaciar() {
    via->comentarios()->clear();
    ConsultaSQL(QStringLiteral("DELETE FROM usuario.comentariosGenerales"));
    const bool ok = esperarBarrera(60000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

void DescargaDeDosMilComentarios(benchmark::State& state) {
    const auto lote = recibidos(via);
    Reloj::duration huecoMaximo{};
    Reloj::duration total{};
    Reloj::duration ocupado{};
    for (auto _ : state) {
        state.PauseTiming();
        if (!vaciar()) {
            state.SkipWithError("the store did not empty");
            return;
        }
        aplicacion->huecoMaximo = {};
        aplicacion->ocupado = {};
        state.ResumeTiming();

        // The answer's handler runs as one event of the event thread; so does this call.
        aplicacion->midiendo = true;
        const auto inicio = Reloj::now();
        Usuario::getInstance()->addComentariosGenerales(lote);
        aplicacion->anotar(Reloj::now() - inicio);
        while (Semaforo::getInstance()->enVuelo() > 0 ||
               via->comentarios()->size() < kComentarios) {
            if (Reloj::now() - inicio > std::chrono::minutes(5)) {
                state.SkipWithError("the comments were not all shown");
                return;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        aplicacion->midiendo = false;
        total += Reloj::now() - inicio;
        ocupado += aplicacion->ocupado;
        huecoMaximo = std::max(huecoMaximo, aplicacion->huecoMaximo);
    }
    state.counters["ocupado_ms"] = std::chrono::duration<double, std::milli>(ocupado).count() /
                                   static_cast<double>(state.iterations());
    state.counters["mostrados"] = via->comentarios()->size();
    state.counters["hueco_max_ms"] = std::chrono::duration<double, std::milli>(huecoMaximo).count();
    const double media =
        std::chrono::duration<double>(total).count() / static_cast<double>(state.iterations());
    state.counters["suela_ms"] = suelaSegundos * 1000;
    state.counters["veces_la_suela"] = suelaSegundos > 0 ? media / suelaSegundos : 0;
}
BENCHMARK(DescargaDeDosMilComentarios)->Unit(benchmark::kMillisecond)->UseRealTime();

bool paso(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The floor: the same inserts in one transaction and the same two reads of the route, with the
// C API on a copy of the user database beside the same guide, keeping the rows in memory.
double suela(const QList<DAO::ComentarioGeneral>& lote, const QString& guia) {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    // The guide read-only, as the app opens it; the attached user database shares the flags.
    const QByteArray uri =
        (QUrl::fromLocalFile(guia).toString() + QStringLiteral("?mode=ro")).toUtf8();
    if (sqlite3_open_v2(uri.constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK)
        return 0;
    const QString usuario = dir.filePath(QStringLiteral("bdUsuario.db"));
    bool ok = paso(db, ("ATTACH '" + usuario.toStdString() + "' AS usuario").c_str());
    for (const QString& sentencia : DAO::sentenciasTablasUsuario())
        ok = ok && paso(db, sentencia.toUtf8().constData());
    const QString id = QString::number(via->id());
    const QString insertar =
        QStringLiteral(
            "INSERT INTO usuario.comentariosGenerales (nombre,idVia,comentario) VALUES (?,%1,?)")
            .arg(id);
    const QStringList lecturas = {
        QStringLiteral("SELECT usuario.comentariosVias.idVia,usuario.comentariosVias.comentario,"
                       "strftime('%d-%m-%Y', usuario.comentariosVias.fecha) FROM "
                       "usuario.comentariosVias INNER JOIN main.vias ON "
                       "main.vias.id=usuario.comentariosVias.idVia WHERE main.vias.id=") +
            id,
        QStringLiteral("SELECT usuario.comentariosGenerales.idVia,usuario.comentariosGenerales."
                       "nombre,usuario.comentariosGenerales.comentario,strftime('%d-%m-%Y', "
                       "usuario.comentariosGenerales.fechaActualizacion),time(usuario."
                       "comentariosGenerales.fechaActualizacion),main.sectores.id FROM "
                       "usuario.comentariosGenerales INNER JOIN main.vias ON "
                       "main.vias.id=usuario.comentariosGenerales.idVia INNER JOIN main.sectores "
                       "ON main.sectores.id=main.vias.idSector WHERE main.vias.id=") +
            id,
    };
    const auto inicio = Reloj::now();
    ok = ok && paso(db, "BEGIN");
    for (const DAO::ComentarioGeneral& c : lote) {
        sqlite3_stmt* st = nullptr;
        const QByteArray nombre = c.nombre.toUtf8();
        const QByteArray texto = c.comentario.toUtf8();
        ok = ok &&
             sqlite3_prepare_v2(db, insertar.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK;
        if (st) {
            sqlite3_bind_text(st, 1, nombre.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, texto.constData(), -1, SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    ok = ok && paso(db, "COMMIT");
    qsizetype filas = 0;
    for (const QString& lectura : lecturas) {
        sqlite3_stmt* st = nullptr;
        ok = ok &&
             sqlite3_prepare_v2(db, lectura.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK;
        QStringList guardadas;
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int col = 0; col < sqlite3_column_count(st); ++col)
                guardadas << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
        }
        filas += guardadas.size();
        sqlite3_finalize(st);
    }
    const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
    if (!ok)
        std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok && filas > 0 ? segundos : 0;
}

} // namespace

int main(int argc, char** argv) {
    // The allocator as the app sets it up, so that its code is timed as it runs there.
    reservaMemoria::ajustar();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    aplicacion = new AplicacionMedida(argc, argv);
    auto* guia = new GuiaGrande(1, 1, 10);
    if (!guia->lista())
        return 1;
    Escuela* escuela = Guia::getInstance()->escuelas()->en<Escuela>(0);
    escuela->addSectores();
    if (!esperarBarrera(60000) || escuela->sectores()->isEmpty())
        return 1;
    Sector* sector = escuela->sectores()->en<Sector>(0);
    sector->addVias();
    if (!esperarBarrera(60000) || sector->vias()->isEmpty())
        return 1;
    via = sector->vias()->en<Via>(0);
    // The best of a few runs, so that one slow start does not flatter the app.
    for (int i = 0; i < 5; ++i) {
        const double s = suela(recibidos(via), SQLlite::getInstance()->db);
        if (s > 0 && (suelaSegundos == 0 || s < suelaSegundos))
            suelaSegundos = s;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
