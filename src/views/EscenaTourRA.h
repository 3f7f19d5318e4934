#pragma once

// Where the tour stands for its augmented-reality picture: a climber some 110 m south-east of
// the foot of El Espolón, in Risco de la Garza of the demo guide, phone held upright and
// turned towards the wall. The readings go straight to the sensor handlers, whatever sources
// the settings chose, so the picture is the same on every machine.
namespace EscenaTourRA {

// One fix there; before the screen opens, so its nearby search starts from it.
void situarDispositivo();
// Accelerometer and compass readings of the upright phone facing the wall.
void orientarDispositivo();

} // namespace EscenaTourRA
