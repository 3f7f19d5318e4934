#pragma once

#include "storage/FilaSQL.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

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
    // The end of a transaction that undid it: nothing handed over since its start took effect.
    bool deshecha = false;
    FilasSQL filas;
};

// What the opening found out about the guide file.
struct LecturaGuia {
    // The file is a database whose schema holds the guide's escuelas and sectores.
    bool legible = false;
    QString error;      // when it is not: the engine's text, or what is missing
    QStringList faltan; // escuelas and sectores when the schema lacks them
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
    // Runs what is queued, then stops the thread and closes the connection.
    void detener();

    // Helpers that run on the worker thread.
    // Opens the guide read-only as the main schema. A guide that is missing, is no database or
    // lacks escuelas or sectores is replaced by an empty main schema with stand-ins for those
    // two tables; `lectura` says which case it was.
    static ResultadoSQL abrir(sqlite3*& conexion, const QString& guia,
                              LecturaGuia* lectura = nullptr);
    static ResultadoSQL ejecutar(sqlite3* conexion, const QString& texto,
                                 const QVariantList& valores);

private:
    void bucle();

    std::mutex mutex_;
    std::condition_variable hayTrabajo_;
    std::deque<Tarea> tareas_;
    bool parar_ = false;
    sqlite3* conexion_ = nullptr;
    std::thread hilo_;
};
