#pragma once

#include "storage/ClaveEnClaro.h"

#include <QString>

// Profile passwords are kept only as libsodium Argon2id strings, which carry their own salt
// and cost parameters. The plain password is read straight from its own buffer, never copied.
namespace ClaveUsuario {
QString hash(const ClaveEnClaro& clave);
bool coincide(const QString& hashGuardado, const ClaveEnClaro& clave);
// Four decimal digits drawn from the system's random source.
ClaveEnClaro aleatoria();
} // namespace ClaveUsuario
