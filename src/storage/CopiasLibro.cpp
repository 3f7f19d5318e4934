/*
 * Writes, lists, checks and restores whole copies of a SQLite database file. Both copying and
 * restoring go through volcar, which fills a temporary file that is renamed once complete, so a
 * final name never stands for a half-written database. The file names are the only record of the
 * copies: copias reads the dates back from them, and rotation, the choice of the best copy and the
 * naming of the next one rest on that list. Failures travel as text, where an empty string means
 * success.
 */
#include "storage/CopiasLibro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

#include <sqlite3.h>

namespace copiasLibro {

namespace {

// Fixed-width fields from year down to millisecond make the names sort by date. The pattern in
// copias has to match this format, or the copies would no longer be listed or rotated.
const QString kFormatoFecha = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");
// The copy being written: only a finished copy takes a name that copias() lists.
const QString kParcial = QStringLiteral(".copia-parcial.db");
// The companion files SQLite keeps beside a database, named by adding these to its full file name.
const char* const kSufijos[] = {"-journal", "-wal", "-shm"};

// Encoding the path keeps a ? or # in a folder name from being read as the start of the URI's
// query.
QByteArray uri(const QString& ruta, const char* modo) {
    return QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()).toEncoded() + "?mode=" + modo;
}

// An open that fails for lack of memory leaves no connection, so the text then comes from the code
// alone.
QString textoDe(sqlite3* conexion, int rc) {
    return conexion ? QString::fromUtf8(sqlite3_errmsg(conexion))
                    : QString::fromUtf8(sqlite3_errstr(rc));
}

// Extended result codes carry the primary one in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// gives 11, SQLITE_CORRUPT.
bool esDano(int rc) {
    const int primario = rc & 0xff;
    return primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB;
}

void quitarConDiario(const QString& ruta) {
    QFile::remove(ruta);
    for (const char* sufijo : kSufijos)
        QFile::remove(ruta + QLatin1String(sufijo));
}

QString nombreDeCopia(const QDateTime& fecha) {
    return QStringLiteral("bdUsuario_") + fecha.toUTC().toString(kFormatoFecha) +
           QStringLiteral(".db");
}

// Copies every page of `esquema` of `origen` into a new file at `destino`.
QString volcar(sqlite3* origen, const char* esquema, const QString& destino) {
    // A leftover from an interrupted run goes first, journal included, since SQLite could roll an
    // old journal back into the new file.
    quitarConDiario(destino);
    sqlite3* conexion = nullptr;
    int rc = sqlite3_open_v2(uri(destino, "rwc").constData(), &conexion,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        sqlite3_backup* copia = sqlite3_backup_init(conexion, "main", origen, esquema);
        if (!copia) {
            // Here rc is still SQLITE_OK from the open; the reason for the refusal is kept on the
            // destination connection.
            error = textoDe(conexion, rc);
        } else {
            // All pages in one step: the source is the worker's own connection (or a file no one
            // else has open), so nothing can change it half-way, and the worker is busy for the
            // few milliseconds a logbook takes.
            do {
                rc = sqlite3_backup_step(copia, -1);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            // Needed after a failed step too: it frees the backup and returns that step's error,
            // or SQLITE_OK if the last step reached SQLITE_DONE.
            rc = sqlite3_backup_finish(copia);
            if (rc != SQLITE_OK)
                error = textoDe(conexion, rc);
        }
    } else {
        error = textoDe(conexion, rc);
    }
    // A failed open usually leaves a handle to close as well, and closing null does nothing. It
    // comes before the removal because Windows does not delete an open file.
    sqlite3_close_v2(conexion);
    if (!error.isEmpty())
        quitarConDiario(destino);
    return error;
}

void rotar(const QString& carpeta) {
    // The list is newest first, so with 11 copies only index 10, the oldest, is removed.
    const QList<Copia> lista = copias(carpeta);
    for (qsizetype i = kCopiasGuardadas; i < lista.size(); ++i)
        QFile::remove(lista.at(i).ruta);
}

} // namespace

QString carpetaDe(const QString& rutaUsuario) {
    return QFileInfo(rutaUsuario).dir().filePath(QStringLiteral("copias"));
}

Comprobacion comprobar(const QString& ruta, bool escribible) {
    Comprobacion c;
    if (!QFileInfo::exists(ruta))
        return c;
    sqlite3* conexion = nullptr;
    const int banderas =
        (escribible ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(uri(ruta, escribible ? "rw" : "ro").constData(), &conexion, banderas,
                             nullptr);
    sqlite3_stmt* sentencia = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(conexion, "PRAGMA integrity_check", -1, &sentencia, nullptr);
    QStringList filas;
    // A failed open or prepare skips the loop with its code intact; otherwise it ends on
    // SQLITE_DONE or on the error of a step.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(sentencia);
        if (rc == SQLITE_ROW)
            filas << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(sentencia, 0)));
    }
    sqlite3_finalize(sentencia);
    if (rc != SQLITE_DONE) {
        c.estado = esDano(rc) ? Comprobacion::Danada : Comprobacion::Ilegible;
        c.detalle = textoDe(conexion, rc);
    } else if (filas != QStringList{QStringLiteral("ok")}) {
        // The check ran to its end but found faults: a sound database gives exactly one row, "ok",
        // and a damaged one gives rows describing the problems.
        c.estado = Comprobacion::Danada;
        c.detalle = filas.join(u'\n');
    }
    sqlite3_close_v2(conexion);
    return c;
}

QList<Copia> copias(const QString& carpeta) {
    static const QRegularExpression patron(
        QStringLiteral("^bdUsuario_(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d-\\d{3})\\.db$"));
    QList<Copia> lista;
    const QStringList nombres = QDir(carpeta).entryList(QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& nombre : nombres) {
        const QRegularExpressionMatch m = patron.match(nombre);
        if (!m.hasMatch())
            continue;
        // The pattern checks digits only, so a month 13 passes it and is dropped here.
        QDateTime fecha = QDateTime::fromString(m.captured(1), kFormatoFecha);
        if (!fecha.isValid())
            continue;
        // The text names no zone and is parsed as local time; this relabels the same clock reading
        // as UTC, which is what nombreDeCopia wrote.
        fecha.setTimeZone(QTimeZone::utc());
        lista.append({QDir(carpeta).filePath(nombre), fecha});
    }
    // The names sort as their dates do; sorting by date keeps that true whatever the listing.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Copia& a, const Copia& b) { return a.fecha > b.fecha; });
    return lista;
}

// Checks from the newest down and stops at the first sound copy; damaged and unreadable ones are
// both passed over.
std::optional<Copia> mejorCopia(const QString& carpeta) {
    for (const Copia& c : copias(carpeta)) {
        if (comprobar(c.ruta, false).estado == Comprobacion::Sana)
            return c;
    }
    return std::nullopt;
}

QString copiar(sqlite3* origen, const char* esquema, const QString& carpeta,
               const QDateTime& ahora) {
    if (!QDir().mkpath(carpeta))
        return QStringLiteral("cannot create the folder ") + carpeta;
    // A clock set back must not give the new copy a name older than the copies it follows.
    QDateTime fecha = ahora.toUTC();
    const QList<Copia> previas = copias(carpeta);
    // With the newest copy at 12:00:00.500 and the clock at 11:59:00.000, the new one is named
    // 12:00:00.501. Equal times move on too, as QFile::rename does not overwrite an existing file.
    if (!previas.isEmpty() && previas.first().fecha >= fecha)
        fecha = previas.first().fecha.addMSecs(1);
    const QString parcial = QDir(carpeta).filePath(kParcial);
    QString error = volcar(origen, esquema, parcial);
    if (error.isEmpty() && !QFile::rename(parcial, QDir(carpeta).filePath(nombreDeCopia(fecha)))) {
        error = QStringLiteral("cannot name the copy in ") + carpeta;
        quitarConDiario(parcial);
    }
    // Old copies go only after the new one has its name, so a failed attempt costs none of them.
    if (error.isEmpty())
        rotar(carpeta);
    return error;
}

QString copiarArchivo(const QString& ruta, const QString& carpeta, const QDateTime& ahora) {
    sqlite3* origen = nullptr;
    const int rc = sqlite3_open_v2(uri(ruta, "ro").constData(), &origen,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // The error text is taken before the close, while the connection that holds it still exists.
    const QString error =
        rc == SQLITE_OK ? copiar(origen, "main", carpeta, ahora) : textoDe(origen, rc);
    sqlite3_close_v2(origen);
    return error;
}

QString apartar(const QString& ruta, const QDateTime& ahora, QString* apartado) {
    const QFileInfo info(ruta);
    const QString base = info.dir().filePath(QStringLiteral("bdUsuario-danada_") +
                                             ahora.toUTC().toString(kFormatoFecha));
    QString destino = base + QStringLiteral(".db");
    // If the name is taken, the next tries end in -2.db, -3.db and so on, so an earlier damaged
    // file is kept.
    for (int n = 2; QFileInfo::exists(destino); ++n)
        destino = base + QStringLiteral("-%1.db").arg(n);
    if (!QFile::rename(ruta, destino))
        return QStringLiteral("cannot move ") + ruta + QStringLiteral(" aside");
    // A journal left beside the path would be played back into whatever takes the name next.
    for (const char* sufijo : kSufijos) {
        const QString diario = ruta + QLatin1String(sufijo);
        if (QFileInfo::exists(diario) && !QFile::rename(diario, destino + QLatin1String(sufijo)))
            return QStringLiteral("cannot move ") + diario + QStringLiteral(" aside");
    }
    if (apartado)
        *apartado = destino;
    return QString();
}

QString restaurar(const QString& copia, const QString& ruta) {
    if (QFileInfo::exists(ruta))
        return ruta + QStringLiteral(" is still there");
    sqlite3* origen = nullptr;
    int rc = sqlite3_open_v2(uri(copia, "ro").constData(), &origen,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Beside the target, so the final rename stays within one folder and the database path stays
    // empty until the copy is whole.
    const QString parcial = ruta + QStringLiteral(".restaurando");
    QString error = rc == SQLITE_OK ? volcar(origen, "main", parcial) : textoDe(origen, rc);
    sqlite3_close_v2(origen);
    if (error.isEmpty() && !QFile::rename(parcial, ruta)) {
        error = QStringLiteral("cannot name the restored copy ") + ruta;
        quitarConDiario(parcial);
    }
    return error;
}

} // namespace copiasLibro
