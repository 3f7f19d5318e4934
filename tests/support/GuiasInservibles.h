#pragma once

#include "storage/EsquemaGuia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace esquemaGuia {
inline void PrintTo(const Falta& f, std::ostream* os) {
    *os << f.tabla.toStdString() << (f.columna.isEmpty() ? "" : ".") << f.columna.toStdString();
}
} // namespace esquemaGuia

namespace fixture {

// A guide file the app cannot use, by what is wrong with it.
struct GuiaInservible {
    const char* nombre;
    // Writes the file at the given path (or leaves it missing).
    std::function<void(const QString& ruta)> escribir;
    // Of escuelas and sectores, the tables its schema lacks (none when it is no database).
    QStringList faltan;
};

inline void PrintTo(const GuiaInservible& g, std::ostream* os) {
    *os << g.nombre;
}

// Missing, 0 bytes, random bytes, a guide without escuelas, one without sectores and one
// whose vias is a view of a table that is not there.
const std::vector<GuiaInservible>& guiasInservibles();

// The small guide with some of the tables or columns the app reads taken away.
struct GuiaIncompleta {
    const char* nombre;
    QString dano; // SQL run on the small guide
    QList<esquemaGuia::Falta> faltas;
    const char* aviso; // what the start says
    QString sql() const;
};

inline void PrintTo(const GuiaIncompleta& g, std::ostream* os) {
    *os << g.nombre;
}

// Without parkings.latitud, without vias.nombre, without a column in each of two tables,
// without two columns of one table, without a whole table, and with a column spelled in
// another case.
const std::vector<GuiaIncompleta>& guiasIncompletas();

// A name for a parameterised test.
std::string nombreDePrueba(const char* nombre);

} // namespace fixture
