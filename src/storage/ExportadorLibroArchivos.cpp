// The export's files: the ascents' CSV and the writing of both.
#include "storage/ExportadorLibro.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace exportadorLibro {

namespace {

// A spreadsheet runs a cell that begins with one of these as a formula: a route named
// "=HYPERLINK(...)" in a shared guide must stay a name. The apostrophe is what spreadsheets
// themselves put before a text that would otherwise be read as something else.
bool pareceFormula(const QString& texto) {
    return !texto.isEmpty() && QStringLiteral("=+-@\t\r").contains(texto.front());
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
QByteArray campo(const QString& texto) {
    QByteArray b = texto.toUtf8();
    if (!b.contains(',') && !b.contains('"') && !b.contains('\n') && !b.contains('\r'))
        return b;
    b.replace("\"", "\"\"");
    return '"' + b + '"';
}

QString numero(const QJsonValue& v) {
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : QString();
}

} // namespace

QByteArray csvDeEscaladas(const QJsonObject& libro) {
    // The byte-order mark is what makes spreadsheets read the file as UTF-8 rather than as the
    // machine's legacy code page.
    QByteArray csv = "\xEF\xBB\xBF"
                     "school,sector,route,grade,length,date,type,route_id\r\n";
    for (const QJsonValue& e : libro.value(QStringLiteral("ascents")).toArray()) {
        const QJsonObject o = e.toObject();
        QStringList columnas = {
            o.value(QStringLiteral("school")).toString(),
            o.value(QStringLiteral("sector")).toString(),
            o.value(QStringLiteral("route")).toString(),
            o.value(QStringLiteral("grade")).toString(),
            numero(o.value(QStringLiteral("length"))),
            o.value(QStringLiteral("date")).toString(),
            o.value(QStringLiteral("typeName")).toString(),
            numero(o.value(QStringLiteral("routeId"))),
        };
        // The numbers are the app's own; the texts come from the guide and the logbook.
        for (const int texto : {0, 1, 2, 3, 6}) {
            if (pareceFormula(columnas[texto]))
                columnas[texto].prepend(QLatin1Char('\''));
        }
        QByteArrayList fila;
        for (const QString& c : columnas)
            fila << campo(c);
        csv += fila.join(',') + "\r\n";
    }
    return csv;
}

QString rutaCsv(const QString& rutaJson) {
    if (rutaJson.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        return rutaJson.left(rutaJson.size() - 5) + QStringLiteral(".csv");
    return rutaJson + QStringLiteral(".csv");
}

QString exportar(const QString& carpetaGuia, const QString& carpetaDatos, const QString& rutaJson) {
    const Lectura l = leer(QDir(carpetaGuia).filePath(QStringLiteral("bdEscalada.db")),
                           QDir(carpetaDatos).filePath(QStringLiteral("bdUsuario.db")));
    if (!l.error.isEmpty())
        return l.error;
    // Both files are opened before either is written, and each replaces an older file only when
    // whole: a full disk or a forbidden folder leaves the previous export as it was.
    QSaveFile json(rutaJson);
    QSaveFile csv(rutaCsv(rutaJson));
    for (QSaveFile* f : {&json, &csv}) {
        if (!f->open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the export to %1: %2")
                .arg(f->fileName(), f->errorString());
    }
    json.write(QJsonDocument(l.libro).toJson(QJsonDocument::Indented));
    csv.write(csvDeEscaladas(l.libro));
    for (QSaveFile* f : {&json, &csv}) {
        if (!f->commit())
            return QStringLiteral("cannot write the export to %1: %2")
                .arg(f->fileName(), f->errorString());
    }
    return QString();
}

} // namespace exportadorLibro
