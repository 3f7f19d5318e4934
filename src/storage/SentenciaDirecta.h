#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include <functional>
#include <variant>

// A connection of its own for the one-shot logbook jobs (export, import): they run without a
// window, before or beside the app's own connection, and each is one short pass over both files.
namespace directa {

using Valor = std::variant<std::nullptr_t, qint64, double, QString>;

class Conexion {
public:
    Conexion() = default;
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;
    ~Conexion() { sqlite3_close_v2(db); }

    // The guide as the app opens it, read-only and immutable, with the user database attached
    // as `usuario`: read-only, or for writing (never created: a missing logbook is an error).
    QString abrir(const QString& rutaGuia, const QString& rutaUsuario, bool escribir);

    // Runs one statement with ?1, ?2, ... bound in order; the rows changed, or -1 on a failure,
    // whose text the first one keeps in `primerError`.
    int ejecutar(const QByteArray& sql, const QList<Valor>& valores = {});
    // Hands each row on; false on a failure.
    bool filas(const QByteArray& sql, const QList<Valor>& valores,
               const std::function<void(sqlite3_stmt*)>& fila);

    bool fallo() const { return !primerError.isEmpty(); }
    QString textoDelMotor() const { return QString::fromUtf8(sqlite3_errmsg(db)); }

    sqlite3* db = nullptr;
    QString primerError;

private:
    sqlite3_stmt* preparar(const QByteArray& sql, const QList<Valor>& valores);
    void anotarFallo();
};

// A text column, the empty text for NULL.
QString texto(sqlite3_stmt* s, int i);

} // namespace directa
