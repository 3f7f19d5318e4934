#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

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

// Missing, 0 bytes, random bytes, a guide without escuelas and one without sectores.
const std::vector<GuiaInservible>& guiasInservibles();

} // namespace fixture
