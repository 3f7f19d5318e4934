#pragma once

#include "platform/ScriptedSources.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

// A synthetic guide of the given size in a temporary folder, opened by the app's own start-up
// with scripted sensors, so a benchmark measures the same objects the app builds.
class GuiaGrande {
public:
    GuiaGrande(int escuelas, int sectores, int vias);
    // A guide written into the folder it is given by `construir`, which says why it failed.
    using Constructor = std::function<bool(const QString& carpeta, QString* error)>;
    explicit GuiaGrande(const Constructor& construir);
    bool lista() const { return lista_; }

    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;

private:
    QTemporaryDir dir_;
    bool lista_ = false;
};

// Spins the event loop until no statement is in flight; false after `milisegundos`.
bool esperarBarrera(int milisegundos);
