#pragma once

#include <QString>

class QObject;
class Via;

// Rows of the logbook tabs open their item on the guide tab: its whole stack gives way to the
// one screen, and the guide tab is shown.
namespace PestanaGuia {

// Empties the guide tab's stack, pushes `kind` with `data` and selects the guide tab. False
// when the application object does not exist.
bool abrir(const QString& kind, QObject* data);

// A copy of a logbook route record for a screen of the guide tab. The logbook replaces its
// records, deleting the old ones, each time it reloads a list, which the route screen itself
// triggers (a favourite toggled, an ascent logged); the copy stays until the next one is made,
// by which time the guide stack no longer holds it. Null without an application object.
Via* copiaDeRegistro(const Via& registro);

} // namespace PestanaGuia
