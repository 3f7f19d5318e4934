#pragma once

#include <QString>

// Walls of routes seen through the augmented-reality tab: the device stands at (kLongitud,
// kLatitud), held sideways with the camera on a wall due north of it, as the tour holds it.
namespace pared {

constexpr double kLongitud = -6.0;
constexpr double kLatitud = 39.0;
constexpr double kAltitud = 500;
// Sideways, the view measures from the azimuth turned by half a circle: this one faces north.
constexpr double kAzimut = 180;
// The accelerometer of the phone held so: its right edge up, the camera a little down.
constexpr double kAx = 0.99;
constexpr double kAy = 0;
constexpr double kAz = -0.12;

// A guide of one sector whose wall is like the one below El Espolón in the demo guide: 17 routes
// 3.4 m apart, names of the demo's lengths, `metros` north of the device.
QString espolon(double metros);
// 200 routes on a wall 80 m wide, 100 m to 180 m north of the device, in ten columns.
QString doscientas();
// Six routes in a row 120 m north of the device, at 50 m west ("Arista"), 200 m east ("Lejana
// al este"), straight ahead ("Placa"), 130 m west ("Lejana al oeste"), 50 m east ("Techo") and
// 100 m east ("Diedro"), in that order; and three more ("Norte 1" to "Norte 3") 2 km north.
QString enFila();

} // namespace pared
