/*
 * Asks the system itself about a path, through access(2) or by opening the file, and turns a
 * refusal into text while errno is still fresh.
 */
#include "app/Acceso.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

QString Acceso::sinAcceso(const QString& ruta, int modos) {
    if (::access(QFile::encodeName(ruta).constData(), modos) == 0)
        return QString();
    return qt_error_string(errno);
}

QString Acceso::ilegible(const QString& ruta) {
    if (!QFileInfo(ruta).isFile())
        return QStringLiteral("not a file");
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return archivo.errorString();
    return QString();
}
