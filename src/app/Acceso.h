#pragma once

#include <QString>

// What the settings ask of a folder or a file, checked before the start relies on it: a folder or
// a file that is there but that the app may not use would otherwise let the start run on and fail
// far from its cause. Each answer is the system's reason, or empty when all is well.
namespace Acceso {
// `modos` are access(2) modes (R_OK, W_OK, X_OK).
QString sinAcceso(const QString& ruta, int modos);
// Not a file, or a file that cannot be opened for reading: opening it is the one sure test.
QString ilegible(const QString& ruta);
} // namespace Acceso
