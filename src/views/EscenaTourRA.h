#pragma once

// Where the tour stands for its augmented-reality picture: a climber some 150 m south of the foot
// of El Espolón, in Risco de la Garza of the demo guide, holding the phone sideways (its top edge
// to the left), as the view is laid out for, with the camera on the wall. The readings go straight
// to the sensor handlers, whatever sources the settings chose, so the picture is the same on every
// machine.
namespace EscenaTourRA {

// One fix there; before the screen opens, so its nearby search starts from it.
void situarDispositivo();
// Accelerometer and compass readings of the phone held so.
void orientarDispositivo();

} // namespace EscenaTourRA
