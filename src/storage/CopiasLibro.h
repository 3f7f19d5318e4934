#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct sqlite3;

// The logbook's safety copies: whole copies of the user database, made with the engine's online
// backup, kept in a folder of their own beside it. Everything here touches files and blocks, so
// it runs on the worker thread (or before any connection exists), never on the event thread.
namespace copiasLibro {

// How many copies are kept; the oldest beyond these go when a new one is made.
constexpr int kCopiasGuardadas = 10;

// The folder of the copies of the user database at `rutaUsuario`: "copias" beside it.
QString carpetaDe(const QString& rutaUsuario);

struct Comprobacion {
    enum Estado {
        Sana,    // passes the engine's integrity check, or there is no file yet
        Danada,  // fails it, or is no database at all
        Ilegible // could not be looked at (no permission, locked): not known to be damaged
    };
    Estado estado = Sana;
    QString detalle; // the engine's words, when not Sana
};

// Runs the engine's integrity check on a database file. `escribible` opens it as the app would,
// so that a journal left by a run cut short is rolled back first, as the app's own open would do;
// a copy is only ever read.
Comprobacion comprobar(const QString& ruta, bool escribible);

struct Copia {
    QString ruta;
    QDateTime fecha; // when it was made, UTC
};

// The copies in `carpeta`, newest first. Files of other names are not copies and are left alone.
QList<Copia> copias(const QString& carpeta);
// The newest copy that passes the integrity check.
std::optional<Copia> mejorCopia(const QString& carpeta);

// Copies schema `esquema` of `origen` into a new copy in `carpeta`, named after `ahora` (or just
// after the newest copy, so that names always sort in the order the copies were made), then
// removes the oldest beyond kCopiasGuardadas. The copy only takes its name once complete: a run
// cut short leaves at most a temporary file, which the next copy clears. Empty, or what failed.
QString copiar(sqlite3* origen, const char* esquema, const QString& carpeta,
               const QDateTime& ahora);
// The same from a database file that no connection has open yet.
QString copiarArchivo(const QString& ruta, const QString& carpeta, const QDateTime& ahora);

// Moves a damaged user database, and any journal beside it, out of the way under a name that
// says so and when; nothing is deleted. Empty, or what failed; `apartado` gets the new path.
QString apartar(const QString& ruta, const QDateTime& ahora, QString* apartado);
// Writes the copy at `copia` as the user database at `ruta`, where no file may be.
QString restaurar(const QString& copia, const QString& ruta);

} // namespace copiasLibro
