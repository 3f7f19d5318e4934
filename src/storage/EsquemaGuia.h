#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

// The part of the guide's schema that the app reads. The opening of the guide and the guide
// checker both compare a guide with this one list, so they never disagree about a guide.
namespace esquemaGuia {

struct Tabla {
    const char* nombre;
    QStringList columnas;
};

// The guide tables, and the columns of each that the app's statements and row handlers read.
const QList<Tabla>& tablasLeidas();

// A table of that list that the guide lacks, or a column missing from a table it has.
struct Falta {
    QString tabla;
    QString columna; // empty: the whole table is missing
    bool operator==(const Falta&) const = default;
};

// Reads the columns of every listed table of the main schema of `conexion`, read-only, and
// appends what is missing to `faltas`, in the order of the list. Returns the engine's code:
// SQLITE_DONE when the schema could be read.
int leerFaltas(sqlite3* conexion, QList<Falta>* faltas);

// What is missing, for a guide's author: "falta la tabla vias; falta la columna parkings.latitud".
QString detalle(const QList<Falta>& faltas);

// The one sentence for the user about a guide with these faltas (not empty).
QString aviso(const QList<Falta>& faltas);

} // namespace esquemaGuia
