// The export of what an import kept aside: it leaves with the rest of the logbook, names and
// ids as the file it came from gave them, so the next import can try to place it again.
#include "model/Escalada.h"
#include "storage/ExportadorLibro.h"
#include "storage/SentenciaDirecta.h"

namespace exportadorLibro {

namespace {

// The column type is checked first because sqlite3_column_double reads NULL as 0.0, and an unknown
// length would then leave as a length of 0.
QJsonValue numeroONulo(sqlite3_stmt* s, int i) {
    return sqlite3_column_type(s, i) == SQLITE_NULL ? QJsonValue(QJsonValue::Null)
                                                    : QJsonValue(sqlite3_column_double(s, i));
}

// An empty text leaves as JSON null, so a favourite or comment kept aside without a date does not
// carry an empty string as its date.
QJsonValue textoONulo(sqlite3_stmt* s, int i) {
    const QString t = directa::texto(s, i);
    return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t);
}

// The table exists only once an import has created it, so its absence is normal and must not
// surface as an error. A failed prepare also counts as no table; finalizing the null statement is
// then harmless.
bool hayTabla(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    bool hay = sqlite3_prepare_v2(db,
                                  "SELECT 1 FROM usuario.sqlite_master WHERE type='table' AND "
                                  "name='fueraDeGuia'",
                                  -1, &s, nullptr) == SQLITE_OK &&
               sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return hay;
}

} // namespace

void leerApartados(sqlite3* db, qint64 perfil, QJsonArray& escuelas, QJsonArray& sectores,
                   QJsonArray& vias, QJsonArray& escaladas, QJsonArray& comentarios,
                   QString& error) {
    // An error from an earlier step is left as it is and nothing is appended after it.
    if (!error.isEmpty() || !hayTabla(db))
        return;
    sqlite3_stmt* s = nullptr;
    // An ascent's date leaves exactly as it was kept. The other classes get UTC ISO form, so
    // '2024-05-01 10:20:30' becomes '2024-05-01T10:20:30Z', and an empty date becomes NULL.
    int rc = sqlite3_prepare_v2(
        db,
        "SELECT clase, idGuia, escuela, sector, via, nivel, longitud, tipoEscalada, "
        "CASE WHEN clase='escalada' THEN fecha "
        "ELSE strftime('%Y-%m-%dT%H:%M:%SZ', NULLIF(fecha, '')) END, texto "
        "FROM usuario.fueraDeGuia WHERE idUsuario=?1 ORDER BY id",
        -1, &s, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(s, 1, perfil);
    // The loop is entered only with SQLITE_OK from the bind; a failed prepare or bind skips it and
    // reaches the error check below with its code intact.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(s);
        if (rc != SQLITE_ROW)
            break;
        const QString clase = directa::texto(s, 0);
        const qint64 id = sqlite3_column_int64(s, 1);
        QJsonObject o{{QStringLiteral("inGuide"), false}, {QStringLiteral("keptAside"), true}};
        if (clase == QLatin1String("escuela")) {
            o[QStringLiteral("schoolId")] = id;
            o[QStringLiteral("school")] = directa::texto(s, 2);
            o[QStringLiteral("addedAt")] = textoONulo(s, 8);
            escuelas.append(o);
            continue;
        }
        // A kept-aside row stores one guide id, that of the item itself, so the school above it is
        // known by name only. The same holds for the sector of a route further down.
        o[QStringLiteral("schoolId")] = QJsonValue(QJsonValue::Null);
        o[QStringLiteral("school")] = directa::texto(s, 2);
        o[QStringLiteral("sector")] = directa::texto(s, 3);
        if (clase == QLatin1String("sector")) {
            o[QStringLiteral("sectorId")] = id;
            o[QStringLiteral("addedAt")] = textoONulo(s, 8);
            sectores.append(o);
            continue;
        }
        o[QStringLiteral("sectorId")] = QJsonValue(QJsonValue::Null);
        o[QStringLiteral("routeId")] = id;
        o[QStringLiteral("route")] = directa::texto(s, 4);
        o[QStringLiteral("grade")] = directa::texto(s, 5);
        o[QStringLiteral("length")] = numeroONulo(s, 6);
        if (clase == QLatin1String("viaFavorita")) {
            o[QStringLiteral("addedAt")] = textoONulo(s, 8);
            vias.append(o);
        } else if (clase == QLatin1String("escalada")) {
            // Not an ascent of this logbook's own: it has no id here.
            o[QStringLiteral("id")] = QJsonValue(QJsonValue::Null);
            o[QStringLiteral("date")] = directa::texto(s, 8);
            o[QStringLiteral("type")] = directa::texto(s, 7);
            o[QStringLiteral("typeName")] = Escalada::nombreDelTipo(directa::texto(s, 7));
            escaladas.append(o);
        } else if (clase == QLatin1String("comentario")) {
            o[QStringLiteral("id")] = QJsonValue(QJsonValue::Null);
            o[QStringLiteral("text")] = directa::texto(s, 9);
            o[QStringLiteral("writtenAt")] = textoONulo(s, 8);
            comentarios.append(o);
        }
    }
    // SQLITE_DONE is the only good ending. The message is read before the statement is finalized,
    // and rows appended before a failure stay in the arrays, so the caller has to look at the
    // error first.
    if (rc != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
}

} // namespace exportadorLibro
