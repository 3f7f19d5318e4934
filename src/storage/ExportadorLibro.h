#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

struct sqlite3;

// The whole logbook of the active profile as one self-describing file (docs/logbook-format.md):
// every favourite, ascent and own comment with the guide's ids and the names a person knows the
// item by, so the file still means something after the guide has changed or is gone.
// It reads through a read-only connection of its own, not the app's: an export is a one-shot job
// that must work without a window and must never write to either database.
namespace exportadorLibro {

inline constexpr int kVersionEsquema = 1;
inline constexpr const char* kFormato = "vertilo_norvaria-logbook";

struct Lectura {
    QJsonObject libro; // the export, when `error` is empty
    QString error;
};

// Reads the logbook from the user database and names its items from the guide. `ahora` is the
// export's own date, given so that a test can pin it.
Lectura leer(const QString& rutaGuia, const QString& rutaUsuario,
             const QDateTime& ahora = QDateTime::currentDateTimeUtc());

// Appends the items that an import kept aside as not in this guide to the export's lists, marked
// "keptAside", so that they leave with the rest; none when no import ever kept one aside.
void leerApartados(sqlite3* db, qint64 perfil, QJsonArray& escuelas, QJsonArray& sectores,
                   QJsonArray& vias, QJsonArray& escaladas, QJsonArray& comentarios,
                   QString& error);

// One row per ascent of an export, RFC 4180, CRLF line ends, UTF-8 with a byte-order mark.
QByteArray csvDeEscaladas(const QJsonObject& libro);

// Where the ascents' CSV of an export goes: beside it, ".json" replaced by ".csv" (appended when
// the name does not end in ".json").
QString rutaCsv(const QString& rutaJson);

// Reads the logbook of the data folder with the guide of the installation folder and writes the
// JSON to `rutaJson` and the CSV beside it, each whole or not at all. Empty, or what went wrong.
QString exportar(const QString& carpetaGuia, const QString& carpetaDatos, const QString& rutaJson);

} // namespace exportadorLibro
