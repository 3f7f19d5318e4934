/*
 * Picks the storage engine from the form of the destination text, opens it, and passes ownership
 * of the opened store to the caller; error is written only on the paths that return null.
 */
#include "AbrirAlmacen.h"

#include "AlmacenComentarios.h"
#include "AlmacenPostgres.h"

#include <QFileInfo>

bool esUriPostgres(const QString& destino) {
    // The match is case-sensitive, and a text with neither prefix is taken as a file path.
    return destino.startsWith(QLatin1String("postgresql://")) ||
           destino.startsWith(QLatin1String("postgres://"));
}

std::unique_ptr<Almacen> abrirAlmacen(const QString& destino, QString& error) {
    if (esUriPostgres(destino)) {
        auto almacen = std::make_unique<AlmacenPostgres>();
        if (almacen->abrir(destino))
            return almacen;
        // A URI can carry a password, so it goes through sinClave before entering the message.
        error = QStringLiteral("cannot use the PostgreSQL database %1: %2")
                    .arg(AlmacenPostgres::sinClave(destino, destino), almacen->ultimoError());
        return nullptr;
    }
    // A mistyped address or folder would otherwise leave a stray file where nobody looks.
    const QFileInfo carpeta(QFileInfo(destino).absolutePath());
    // A bare name such as c.db resolves to the working directory.
    if (!carpeta.isDir()) {
        error = QStringLiteral("the folder %1 of the database file does not exist")
                    .arg(carpeta.filePath());
        return nullptr;
    }
    auto almacen = std::make_unique<AlmacenComentarios>();
    if (almacen->abrir(destino))
        return almacen;
    error = QStringLiteral("cannot open %1: %2").arg(destino, almacen->ultimoError());
    return nullptr;
}
