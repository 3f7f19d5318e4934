#pragma once

#include <QString>

#include <functional>

// Logbook files for the tests of the safety copies, written outside the app's connection.
namespace librosDePrueba {

// Writes a user database at `ruta` with the app's seven tables, the active profile "Rocas" and
// `ascensiones` ascents of route 100 on consecutive days from 2000-01-01.
void escribirLibro(const QString& ruta, int ascensiones);
// How many ascents the file at `ruta` holds.
int ascensiones(const QString& ruta);

// The ways a logbook file gets damaged.
struct Dano {
    const char* nombre;
    std::function<void(const QString& ruta)> aplicar;
};
const QList<Dano>& danos();

QByteArray leer(const QString& ruta);

} // namespace librosDePrueba
