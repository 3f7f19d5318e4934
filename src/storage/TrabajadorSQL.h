#pragma once

#include "storage/EsquemaGuia.h"
#include "storage/FilaSQL.h"
#include "storage/SentenciasPreparadas.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

// What one piece of work on the connection produced.
struct ResultadoSQL {
    bool ok = true;
    QString error; // the engine's detail text when !ok
    // Not run at all, because an earlier statement of its transaction failed; that failure is
    // the one to report.
    bool omitida = false;
    bool vencida = false; // stopped because it ran past its time limit
    // The end of a transaction that undid it: nothing handed over since its start took effect.
    bool deshecha = false;
    FilasSQL filas;
};

// What the opening found out about the guide file.
struct LecturaGuia {
    // The file is a database whose schema holds every table and column the app reads.
    bool legible = false;
    QString error;      // when it is not: the engine's text, or what is missing
    QStringList faltan; // escuelas and sectores when the schema lacks them
    // When both are there: the other tables and the columns of the guide schema it lacks.
    QList<esquemaGuia::Falta> faltas;
};

// How long one statement may run, and whether only writes still matter.
struct PlazoSQL {
    std::chrono::milliseconds limite{0}; // none when zero
    // Set once the worker is stopping: no one is left to receive rows, so a read is not run,
    // or is cut short, while a write still runs to its end.
    const std::atomic<bool>* cerrando = nullptr;
    // Called at every look the watch takes while a statement runs (every so many engine steps),
    // with `datos`; lets results already finished be handed on while a long statement runs.
    void (*alMirar)(void* datos) = nullptr;
    void* datos = nullptr;
};

// Rows handed on while their statement still runs, for a reader that can start on them: a piece
// each `filas` rows and the rest once the statement is done, every row once and in order, on the
// worker thread. Nothing is handed on after a failure, and the result still holds every row,
// unless `soloAlLector`: then the pieces are the only place the rows go, and a reader that has
// used a piece lets it go before the next is read.
struct TrozosSQL {
    qsizetype filas = 0;
    std::function<void(FilasSQL trozo)> entregar;
    bool soloAlLector = false;
};

// The one thread that owns the sqlite3 connection. Work runs strictly in the order it was handed
// over; results are handed back to the caller's callback on that same thread, and it is the
// caller's job to post them to the event thread.
class TrabajadorSQL {
public:
    using Tarea = std::function<void(sqlite3*& conexion)>;

    TrabajadorSQL();
    ~TrabajadorSQL();
    TrabajadorSQL(const TrabajadorSQL&) = delete;
    TrabajadorSQL& operator=(const TrabajadorSQL&) = delete;

    void encolar(Tarea tarea);
    // Work is about to be handed over: a sleeping worker starts waking now, while the caller
    // still makes that work, and then watches the queue as it does after finishing work.
    void despertar();
    // Runs what is queued (reads excepted, for work that passes cerrando()), then stops the
    // thread and closes the connection.
    void detener();
    const std::atomic<bool>* cerrando() const { return &cerrando_; }
    // Whether work handed over is still waiting to start.
    bool hayEnCola() const { return enCola_.load(std::memory_order_acquire) > 0; }
    // Called on the worker thread each time it has finished a piece of work and nothing else
    // is waiting: results held back for later company are then owed to their readers at once.
    using AlVaciarse = void (*)(void* contexto);
    void alVaciarse(AlVaciarse aviso, void* contexto) {
        contextoVaciarse_.store(contexto, std::memory_order_release);
        alVaciarse_.store(aviso, std::memory_order_release);
    }

    // Helpers that run on the worker thread.
    // Opens the guide read-only as the main schema. A guide that is missing, is no database or
    // lacks a table or column the app reads is replaced by an empty main schema with stand-ins
    // for escuelas and sectores; `lectura` says which case it was.
    static ResultadoSQL abrir(sqlite3*& conexion, const QString& guia,
                              LecturaGuia* lectura = nullptr);
    // A statement that runs past plazo.limite is stopped and fails (`vencida`).
    static ResultadoSQL ejecutar(sqlite3* conexion, const QString& texto,
                                 const QVariantList& valores, const PlazoSQL& plazo = {});
    // The same, with the statement taken from and given back to `preparadas` (null: prepared
    // afresh and finalized, as above).
    static ResultadoSQL ejecutar(sqlite3* conexion, const QString& texto,
                                 const QVariantList& valores, const PlazoSQL& plazo,
                                 SentenciasPreparadas* preparadas,
                                 const TrozosSQL* trozos = nullptr);
    // The statements kept prepared on this worker's connection; only work running on the
    // worker thread touches them.
    SentenciasPreparadas* preparadas() { return &preparadas_; }

    // For the benchmarks that replay on the bare engine exactly what the app ran: sees every
    // statement just before it runs, on the worker thread, in the order run. Null: no one.
    using Observador = void (*)(const QString& texto, const QVariantList& valores);
    static void observar(Observador observador);

private:
    void bucle();

    std::mutex mutex_;
    std::condition_variable hayTrabajo_;
    std::deque<Tarea> tareas_;
    std::atomic<std::size_t> enCola_{0}; // tareas_.size(), readable without the lock
    bool parar_ = false;
    bool despertado_ = false; // woken ahead of work not handed over yet
    std::atomic<bool> cerrando_{false};
    std::atomic<AlVaciarse> alVaciarse_{nullptr};
    std::atomic<void*> contextoVaciarse_{nullptr};
    sqlite3* conexion_ = nullptr;
    SentenciasPreparadas preparadas_;
    std::thread hilo_;
};
