#pragma once

#include "platform/ScriptedSources.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

class Sector;

// The scripted sensors a benchmark's start is given.
struct SensoresGuion {
    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
};

// The settings of a start on the guide in `guia` with the user data in `datos`, the profile's
// key in clear and the scripted sensors, installed for SQLlite::getInstance() to start with.
void instalarArranque(const QString& guia, const QString& datos, SensoresGuion* sensores);

// A synthetic guide of the given size in a temporary folder, opened by the app's own start-up
// with scripted sensors, so a benchmark measures the same objects the app builds.
class GuiaGrande {
public:
    GuiaGrande(int escuelas, int sectores, int vias);
    // A guide written into the folder it is given by `construir`, which says why it failed.
    using Constructor = std::function<bool(const QString& carpeta, QString* error)>;
    explicit GuiaGrande(const Constructor& construir);
    bool lista() const { return lista_; }

    SensoresGuion sensores;

private:
    QTemporaryDir dir_;
    bool lista_ = false;
};

// Waits as the app's own event loop does, asleep until the next completion arrives (so that the
// event thread takes no processor time from the worker), until no statement is in flight and
// the start is done; false after `milisegundos`.
bool esperarBarrera(int milisegundos);

// Loads the sectors of the guide's first school and gives its first sector; null when the
// guide has none or they did not arrive within `milisegundos`.
const Sector* primerSector(int milisegundos);
