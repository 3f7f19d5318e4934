/*
 * Returns the macro VERTILO_VERSION, which must be a string literal.
 */
#include "app/Version.h"

QString versionVertilo() {
    return QStringLiteral(VERTILO_VERSION);
}
