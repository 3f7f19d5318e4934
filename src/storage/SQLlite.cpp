#include "storage/SQLlite.h"

#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "storage/CopiasLibro.h"
#include "storage/CopiasProgramadas.h"
#include "storage/DAO.h"
#include "storage/EsperaActiva.h"
#include "storage/RescateLibro.h"
#include "storage/Semaforo.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

#include <sqlite3.h>

namespace {
SQLlite* instancia = nullptr;
}

SQLlite* SQLlite::getInstance() {
    if (!instancia) {
        const Ajustes& ajustes = Ajustes::actuales();
        instancia = new SQLlite(QDir(ajustes.carpetaGuia).filePath(QStringLiteral("bdEscalada.db")),
                                QDir(ajustes.carpetaDatos).filePath(QStringLiteral("bdUsuario.db")),
                                ajustes.tiempoSentencia);
        instancia->abrir();
    }
    return instancia;
}

SQLlite::SQLlite(QString rutaGuia, QString rutaUsuario, std::chrono::milliseconds limiteSentencia)
    : db(std::move(rutaGuia)), dbUsuario(std::move(rutaUsuario)), limiteSentencia_(limiteSentencia),
      copiasProgramadas_(new CopiasProgramadas(
          Ajustes::actuales().esperaCopias, Ajustes::actuales().maximoCopias,
          [this] { copiarLibro(); }, this)),
      sqlc_(std::make_unique<TrabajadorSQL>()) {
    sqlc_->alVaciarse(&SQLlite::avisarAlVaciarse, this);
    connect(RescateLibro::getInstance(), &RescateLibro::elegido, this, &SQLlite::rescatar);
    // No shutdown step belongs to the app, but the worker must finish what it was handed before
    // the process goes, or a last write could be cut off.
    qAddPostRoutine(&SQLlite::detenerTrabajador);
}

void SQLlite::detenerTrabajador() {
    if (instancia)
        instancia->sqlc_->detener();
}

void SQLlite::setReady() {
    if (ready_)
        return;
    ready_ = true;
    emit readyChanged();
}

// Waking the event thread once per statement cost the worker, which is the critical path of the
// start, a posted event per result. Completions are queued here instead, and one posted event
// takes every completion that is waiting when it runs. They still run one at a time in the order
// the worker finished them, each to its end (handler, release, barrier batch) before the next
// starts, so the handlers, the counts and the continuations keep their order exactly.
//
// Waking a sleeping event thread costs the worker more than most statements of the start take,
// and the event thread handles a completion faster than the worker makes one, so it would be
// woken for nearly every one. While more work is queued behind this one, the event is therefore
// held back until a few completions are waiting or the first of them has waited a little; when
// the worker has nothing left, it is posted at once, so a lone statement loses nothing. A long
// statement that follows does not hold back those already finished: its watch posts them.
namespace {
constexpr int kRetenidasMaximas = 32;
constexpr std::chrono::microseconds kRetencionMaxima{1000};
// How long after handing a statement over the event thread, about to sleep, watches for its
// completion: as long as a search with every criterion takes on a large guide.
constexpr std::chrono::microseconds kVigiliaAlDormir{500};
} // namespace

void SQLlite::entregar(std::function<void()> enHiloDeEventos) {
    bool avisar = false;
    {
        std::lock_guard lock(mutexEntregas_);
        entregas_.push_back(std::move(enHiloDeEventos));
        if (!avisado_) {
            const auto ahora = std::chrono::steady_clock::now();
            if (sinAviso_++ == 0)
                primeraSinAviso_ = ahora;
            avisar = !sqlc_->hayEnCola() || sinAviso_ >= kRetenidasMaximas ||
                     ahora - primeraSinAviso_ >= kRetencionMaxima;
            if (avisar) {
                avisado_ = true;
                sinAviso_ = 0;
            }
            hayRetenidas_.store(!avisar, std::memory_order_relaxed);
        }
    }
    if (avisar)
        ponerAviso();
}

// On the worker thread: posts the event that takes the waiting completions, then lets an event
// thread that watches for it (antesDeDormir) stop watching.
void SQLlite::ponerAviso() {
    QMetaObject::invokeMethod(this, &SQLlite::entregarPendientes, Qt::QueuedConnection);
    avisoPuesto_.store(true, std::memory_order_release);
}

// Called by the watch of the running statement, on the worker thread.
void SQLlite::avisarSiTardan(void* sqllite) {
    static_cast<SQLlite*>(sqllite)->avisarRetenidas(true);
}

// Called by the worker once it has nothing left to run: what it held back waiting for the next
// completion would otherwise wait for one that may never come (the work behind it, a safety
// copy say, finishes no statement).
void SQLlite::avisarAlVaciarse(void* sqllite) {
    static_cast<SQLlite*>(sqllite)->avisarRetenidas(false);
}

void SQLlite::avisarRetenidas(bool soloSiTardan) {
    if (!hayRetenidas_.load(std::memory_order_relaxed))
        return;
    bool avisar = false;
    {
        std::lock_guard lock(mutexEntregas_);
        avisar = !avisado_ && sinAviso_ > 0 &&
                 (!soloSiTardan ||
                  std::chrono::steady_clock::now() - primeraSinAviso_ >= kRetencionMaxima);
        if (avisar) {
            avisado_ = true;
            sinAviso_ = 0;
            hayRetenidas_.store(false, std::memory_order_relaxed);
        }
    }
    if (avisar)
        ponerAviso();
}

// The worker's post wakes a sleeping event thread, and that wake-up costs tens of microseconds on
// a phone or a virtual machine, as much as a short statement takes to run. Right after a
// statement was handed over, the event thread, about to sleep, watches for the post a little
// while instead: once it is there, the wait that follows returns at once. Nothing is run here
// and no event is taken, so the order of everything stays as it was; past the window, or with
// nothing handed over, it sleeps as before.
void SQLlite::antesDeDormir() {
    if (sinEntregar_ <= 0)
        return;
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora >= vigilarHasta_)
        return;
    esperaActiva::hasta(
        [this] { return avisoPuesto_.load(std::memory_order_acquire); },
        std::chrono::duration_cast<std::chrono::microseconds>(vigilarHasta_ - ahora));
}

void SQLlite::vigilarAlDormir() {
    if (vigilando_)
        return;
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(thread())) {
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &SQLlite::antesDeDormir,
                Qt::DirectConnection);
        vigilando_ = true;
    }
}

void SQLlite::entregarPendientes() {
    // Only what is waiting now: completions finished meanwhile get an event of their own, so
    // other events (a tap, a fix) are not held back behind a worker that keeps finishing work.
    // Each completion is taken off the queue before it runs, so a nested event loop inside a
    // handler that delivers later ones still delivers them in order.
    std::size_t quedan = 0;
    {
        std::lock_guard lock(mutexEntregas_);
        quedan = entregas_.size();
        avisado_ = false;
        avisoPuesto_.store(false, std::memory_order_relaxed);
        // Those held back are among the ones taken now.
        sinAviso_ = 0;
        hayRetenidas_.store(false, std::memory_order_relaxed);
    }
    for (; quedan > 0; --quedan) {
        std::function<void()> siguiente;
        {
            std::lock_guard lock(mutexEntregas_);
            if (entregas_.empty())
                return;
            siguiente = std::move(entregas_.front());
            entregas_.pop_front();
        }
        siguiente();
    }
}

void SQLlite::abrir() {
    DAO::getInstance()->anticiparClaveInicial(!QFileInfo::exists(dbUsuario));
    const QString guia = db;
    sqlc_->encolar([this, guia](sqlite3*& conexion) {
        LecturaGuia lectura;
        ResultadoSQL r = TrabajadorSQL::abrir(conexion, guia, &lectura);
        entregar([this, r, lectura] { abiertaAux(r, lectura); });
    });
    DatosView::getInstance()->setTextoGeneral(
        QStringLiteral("acabo de iniciar database, esperando"));
}

QString SQLlite::avisoGuiaNoLegible() {
    return QStringLiteral("La guía no está instalada o está dañada.");
}

void SQLlite::abiertaAux(const ResultadoSQL& r, const LecturaGuia& lectura) {
    lecturaGuia_ = lectura;
    // The engine's reason and the progress lines mean nothing to a climber; the start shows this
    // sentence in their place, and the logbook goes on working on the stand-in guide. A guide
    // that has its tables but lacks some of what the app reads is named as such.
    if (!lectura.legible)
        DatosView::getInstance()->setAvisoGuia(
            lectura.faltas.isEmpty() ? avisoGuiaNoLegible() : esquemaGuia::aviso(lectura.faltas));
    if (!r.ok) {
        DatosView::getInstance()->setTextoError(QStringLiteral("error consulta"));
        return;
    }
    sqlc_->encolar([this](sqlite3*& conexion) { comprobarYAdjuntar(conexion); });
}

QString SQLlite::carpetaCopias() const {
    return copiasLibro::carpetaDe(dbUsuario);
}

// Before the attach, while no connection has the file open: a damaged logbook is found before
// anything is written into it, and the copy of the start holds what the last run left, just
// checked. A file that cannot be looked at is not called damaged; the attach reports it.
void SQLlite::comprobarYAdjuntar(sqlite3*& conexion) {
    const copiasLibro::Comprobacion c = copiasLibro::comprobar(dbUsuario, true);
    if (c.estado == copiasLibro::Comprobacion::Danada) {
        const std::optional<copiasLibro::Copia> copia = copiasLibro::mejorCopia(carpetaCopias());
        entregar([this, c, copia] {
            copiaOfrecida_ = copia ? copia->ruta : QString();
            RescateLibro::getInstance()->ofrecer(c.detalle, copia ? copia->fecha : QDateTime());
        });
        return;
    }
    // A failed copy must not keep the logbook from opening; the next change tries again.
    if (c.estado == copiasLibro::Comprobacion::Sana && QFileInfo(dbUsuario).size() > 0)
        copiasLibro::copiarArchivo(dbUsuario, carpetaCopias(), QDateTime::currentDateTimeUtc());
    adjuntar(conexion);
}

void SQLlite::rescatar(bool conCopia) {
    const QString copia = conCopia ? copiaOfrecida_ : QString();
    sqlc_->encolar([this, copia](sqlite3*& conexion) {
        QString apartado;
        QString error = copiasLibro::apartar(dbUsuario, QDateTime::currentDateTimeUtc(), &apartado);
        if (error.isEmpty() && !copia.isEmpty())
            error = copiasLibro::restaurar(copia, dbUsuario);
        entregar(
            [this, apartado, error] { RescateLibro::getInstance()->terminado(apartado, error); });
        // Attaching now would put an empty logbook where the climber asked for the copy.
        if (error.isEmpty())
            adjuntar(conexion);
    });
}

void SQLlite::adjuntar(sqlite3*& conexion) {
    // The user database path is bound, never joined into the statement; mode=rwc creates the
    // file on the first start.
    const QString uri = QString::fromUtf8(
        QUrl::fromLocalFile(QFileInfo(dbUsuario).absoluteFilePath()).toEncoded() + "?mode=rwc");
    ResultadoSQL a = TrabajadorSQL::ejecutar(
        conexion, QStringLiteral("ATTACH DATABASE ? AS usuario"), {uri}, plazo());
    // A commit deletes the rollback journal; FULL alone does not sync the folder after
    // that, so a power cut right after a write reported as done could still undo it.
    // EXTRA syncs the folder too. It is set per schema: on the attached file itself.
    if (a.ok)
        a = TrabajadorSQL::ejecutar(conexion, QStringLiteral("PRAGMA usuario.synchronous=EXTRA"),
                                    {}, plazo());
    entregar([this, a] { adjuntadaAux(a); });
}

void SQLlite::copiarLibro() {
    sqlc_->encolar([this](sqlite3*& conexion) { copiarEnTrabajador(conexion); });
}

void SQLlite::copiarEnTrabajador(sqlite3* conexion) {
    if (!conexion)
        return;
    // Inside a transaction the copy would hold writes that may still be undone: it waits for
    // the next quiet moment instead.
    if (!sqlite3_get_autocommit(conexion)) {
        entregar([this] { copiasProgramadas_->anotarCambio(); });
        return;
    }
    copiasLibro::copiar(conexion, "usuario", carpetaCopias(), QDateTime::currentDateTimeUtc());
}

void SQLlite::adjuntadaAux(const ResultadoSQL& r) {
    if (!r.ok) {
        DatosView::getInstance()->setTextoError(QStringLiteral("error consulta"));
        return;
    }
    DatosView::getInstance()->setTextoGeneral(QStringLiteral("he entrado a carga database"));
    DAO::getInstance()->crearTablas();
    Semaforo::getInstance()->addCoche(this, &SQLlite::setReady);
}

void SQLlite::observarSentencias(std::function<void(const QString&)> observador) {
    observador_ = std::move(observador);
}

void SQLlite::ejecutar(const QString& texto, const QVariantList& valores, Hecho hecho, Trozo trozo,
                       qsizetype filasPorTrozo, bool soloEnTrozos) {
    if (observador_)
        observador_(texto);
    vigilarAlDormir();
    ++sinEntregar_;
    vigilarHasta_ = std::chrono::steady_clock::now() + kVigiliaAlDormir;
    sqlc_->encolar([this, texto, valores, hecho = std::move(hecho), trozo = std::move(trozo),
                    filasPorTrozo, soloEnTrozos](sqlite3*& conexion) {
        ResultadoSQL r;
        const sqlite3_int64 cambiosAntes = conexion ? sqlite3_total_changes64(conexion) : 0;
        if (transaccion_.abierta && transaccion_.fallida) {
            // After a failure the engine may already have rolled the transaction back on its
            // own; a later statement would then run outside it and take effect alone.
            r.ok = false;
            r.omitida = true;
            r.error = QStringLiteral("not run: an earlier statement of its transaction failed");
        } else {
            TrozosSQL trozos;
            if (trozo) {
                trozos.filas = filasPorTrozo;
                trozos.soloAlLector = soloEnTrozos;
                trozos.entregar = [this, &trozo](FilasSQL filas) {
                    entregar([trozo, filas = std::move(filas)] { trozo(filas); });
                };
            }
            r = TrabajadorSQL::ejecutar(conexion, texto, valores, plazo(), sqlc_->preparadas(),
                                        trozo ? &trozos : nullptr);
            // A read left out because the worker is closing changes nothing: the writes of its
            // transaction still commit.
            if (!r.ok && !r.omitida && transaccion_.abierta)
                transaccion_.fallida = true;
        }
        const bool cambio = conexion && sqlite3_total_changes64(conexion) != cambiosAntes;
        entregar([this, hecho, cambio, r = std::move(r)] {
            --sinEntregar_;
            hecho(r);
            // The start's own writes (the profile's activation) change nothing the copy made
            // at the start lacks.
            if (cambio && ready_)
                copiasProgramadas_->anotarCambio();
        });
    });
}

void SQLlite::despertar() {
    sqlc_->despertar();
}

void SQLlite::empezarTransaccion(Hecho hecho) {
    sqlc_->encolar([this, hecho = std::move(hecho)](sqlite3*& conexion) {
        ResultadoSQL r = TrabajadorSQL::ejecutar(conexion, QStringLiteral("BEGIN"), {});
        // A BEGIN that failed leaves the statements to run one by one, as without it.
        transaccion_ = {r.ok, false};
        entregar([hecho, r = std::move(r)] { hecho(r); });
    });
}

void SQLlite::terminarTransaccion(Hecho hecho) {
    sqlc_->encolar([this, hecho = std::move(hecho)](sqlite3*& conexion) {
        ResultadoSQL r;
        if (transaccion_.abierta) {
            if (!transaccion_.fallida)
                r = TrabajadorSQL::ejecutar(conexion, QStringLiteral("COMMIT"), {});
            // A failed statement or a failed COMMIT: undo what the transaction did, unless the
            // engine has rolled it back already. The failure that caused it stays the one
            // reported; only a failing ROLLBACK has news of its own.
            r.deshecha = transaccion_.fallida || !r.ok;
            if (r.deshecha && conexion && !sqlite3_get_autocommit(conexion)) {
                ResultadoSQL deshacer =
                    TrabajadorSQL::ejecutar(conexion, QStringLiteral("ROLLBACK"), {});
                if (!deshacer.ok) {
                    r = std::move(deshacer);
                    r.deshecha = true;
                }
            }
        }
        transaccion_ = {};
        entregar([hecho, r = std::move(r)] { hecho(r); });
    });
}

namespace pruebas {
// Only the test support calls this, between tests: the worker finishes what it was handed and
// the next test opens a connection of its own, on the settings it installs.
void reiniciarSQLlite() {
    SQLlite::detenerTrabajador();
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas
