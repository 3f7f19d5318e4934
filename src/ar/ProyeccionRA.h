#pragma once

#include "model/PuntoGPS.h"

#include <QTransform>

#include <optional>

// The geometry of the augmented-reality markers, free of any screen or sensor, so each step can
// be checked on its own numbers.
namespace ProyeccionRA {

// The screen the markers are projected on, with the camera's field of view (degrees) used for
// both of its axes.
struct Pantalla {
    double resolucionX;
    double resolucionY;
    double inicioX; // centre
    double inicioY;
    double anguloCamara;
};

// Where one marker goes: the point handed to the transforms (whole pixels, cut toward zero),
// the turn of picture and label in degrees, and the picture's scale.
struct Colocacion {
    int x;
    int y;
    double angulo;
    double escala;
};

// The target stands this much above the route's stored altitude: eye level of a climber at
// the foot of the route.
constexpr double kAlturaObjetivo = 1.65;
// The distance at which a marker is drawn at its natural size.
constexpr double kDistanciaReferencia = 300;
// The label is drawn at this fraction of its picture's scale, this many pixels further right.
constexpr double kEscalaEtiqueta = 1.0 / 3.0;
constexpr double kDesplazamientoEtiqueta = 5;

// The marker of a target seen from the observer, whose `orientacion` is the tilt-corrected
// heading; `pitch` and `roll` are the accelerometer's z and y figures. None when the placement
// is not defined: the target stands where the observer stands (no finite scale), or an angle
// is not a number.
std::optional<Colocacion> colocar(const PuntoGPS& observador, const PuntoGPS& objetivo,
                                  double pitch, double roll, const Pantalla& pantalla);

// An element of natural half-size (w2, h2) turned about its centre by `angulo` degrees
// (clockwise on a screen whose y axis points down), scaled by `escala` and moved so its centre
// lands at (x + desplazamientoX + escala * w2, y).
QTransform transformacion(double w2, double h2, int x, int y, double angulo, double escala,
                          double desplazamientoX = 0);

} // namespace ProyeccionRA
