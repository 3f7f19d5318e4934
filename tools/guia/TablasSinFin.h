#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace guia {

// Reads each of `tablas` of the guide `db` whole, once, on a connection of its own opened as the
// app opens it, each read under the time limit. One line for each table or view whose read was
// stopped at the limit, in the order given; other failures (a table that is missing) are left
// to the schema check.
QStringList tablasSinFin(const QString& db, const QStringList& tablas,
                         std::chrono::milliseconds limite);

} // namespace guia
