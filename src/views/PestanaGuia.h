#pragma once

#include <QString>

class QObject;

// Rows of the logbook tabs open their item on the guide tab: its whole stack gives way to the
// one screen, and the guide tab is shown.
namespace PestanaGuia {

// Empties the guide tab's stack, pushes `kind` with `data` and selects the guide tab. False
// when the application object does not exist.
bool abrir(const QString& kind, QObject* data);

} // namespace PestanaGuia
