#include "AlmacenComentarios.h"

#include <QDeadlineTimer>

#include <sqlite3.h>

#include <iterator>
#include <memory>

namespace {

// Schema steps: step i takes a file from version i to i + 1. A file from before the versions
// were kept already has version 1's table, which the first step leaves as it is.
const char* const kPasos[] = {
    "CREATE TABLE IF NOT EXISTS comentarios ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " idVia INTEGER NOT NULL,"
    " nombre TEXT NOT NULL,"
    " comentario TEXT NOT NULL,"
    " fecha TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " UNIQUE (idVia, nombre, comentario) ON CONFLICT IGNORE)",
};
static_assert(std::size(kPasos) == Almacen::versionEsquema);

// How long one statement waits for the other process's write, and how long an upload or a read
// is retried in all before it is reported as failed.
constexpr int kEsperaOcupadoMs = 5000;
constexpr int kReintentosMs = 30000;

struct Finalizar {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Sentencia = std::unique_ptr<sqlite3_stmt, Finalizar>;

QString columna(sqlite3_stmt* s, int i) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return texto ? QString::fromUtf8(texto, sqlite3_column_bytes(s, i)) : QString();
}

void enlazar(sqlite3_stmt* s, int i, const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

AlmacenComentarios::~AlmacenComentarios() {
    sqlite3_close(db_);
}

bool AlmacenComentarios::abrir(const QString& ruta) {
    ruta_ = ruta;
    const int rc = sqlite3_open_v2(ruta.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Other programs (a second instance, a test, the sqlite3 shell) may use the file meanwhile.
    sqlite3_busy_timeout(db_, kEsperaOcupadoMs);
    return conReintentos([this] { return ejecutar("PRAGMA journal_mode = WAL"); }) &&
           conReintentos([this] { return prepararEsquema(); });
}

bool AlmacenComentarios::anotarFallo() {
    codigo_ = sqlite3_extended_errcode(db_);
    error_ = QString::fromUtf8(sqlite3_errmsg(db_));
    return false;
}

bool AlmacenComentarios::ejecutar(const char* sql) {
    char* mensaje = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &mensaje) == SQLITE_OK)
        return true;
    codigo_ = sqlite3_extended_errcode(db_);
    error_ = QString::fromUtf8(mensaje ? mensaje : sqlite3_errmsg(db_));
    sqlite3_free(mensaje);
    return false;
}

bool AlmacenComentarios::conReintentos(const std::function<bool()>& paso) {
    const QDeadlineTimer plazo(kReintentosMs);
    for (;;) {
        codigo_ = SQLITE_OK;
        if (paso())
            return true;
        const int primario = codigo_ & 0xff;
        if (!sqlite3_get_autocommit(db_)) {
            const QString error = error_;
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            error_ = error;
        }
        if ((primario != SQLITE_BUSY && primario != SQLITE_LOCKED) || plazo.hasExpired())
            return false;
    }
}

bool AlmacenComentarios::prepararEsquema() {
    if (!ejecutar("BEGIN IMMEDIATE") ||
        !ejecutar("CREATE TABLE IF NOT EXISTS esquema_comentarios (version INTEGER NOT NULL)"))
        return false;
    sqlite3_stmt* crudo = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT max(version) FROM esquema_comentarios", -1, &crudo,
                           nullptr) != SQLITE_OK)
        return anotarFallo();
    Sentencia s(crudo);
    if (sqlite3_step(s.get()) != SQLITE_ROW)
        return anotarFallo();
    const int version = sqlite3_column_int(s.get(), 0);
    s.reset();
    if (version > versionEsquema) {
        error_ = QStringLiteral("the schema version of the file is %1, newer than this "
                                "service's %2")
                     .arg(version)
                     .arg(versionEsquema);
        return false;
    }
    for (int v = version; v < versionEsquema; ++v)
        if (!ejecutar(kPasos[v]))
            return false;
    const QByteArray marca = QByteArrayLiteral("DELETE FROM esquema_comentarios;"
                                               " INSERT INTO esquema_comentarios VALUES (") +
                             QByteArray::number(versionEsquema) + ')';
    return ejecutar(marca.constData()) && ejecutar("COMMIT");
}

std::optional<QList<Almacen::Guardado>> AlmacenComentarios::deVia(qint64 idVia,
                                                                  const QString& desdeDia) {
    QList<Guardado> filas;
    if (!conReintentos([&] { return leerUnaVez(idVia, desdeDia, filas); }))
        return std::nullopt;
    return filas;
}

bool AlmacenComentarios::leerUnaVez(qint64 idVia, const QString& desdeDia, QList<Guardado>& filas) {
    filas.clear();
    // Stored times are "yyyy-mm-dd hh:mm:ss", so comparing texts with a day compares days.
    const char* sql = "SELECT id, idVia, nombre, comentario, strftime('%d-%m-%Y', fecha),"
                      " time(fecha) FROM comentarios WHERE idVia = ?1 AND fecha >= ?2 ORDER BY id";
    sqlite3_stmt* crudo = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &crudo, nullptr) != SQLITE_OK)
        return anotarFallo();
    Sentencia s(crudo);
    sqlite3_bind_int64(s.get(), 1, idVia);
    enlazar(s.get(), 2, desdeDia);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        filas.append(Guardado{sqlite3_column_int64(s.get(), 0), sqlite3_column_int64(s.get(), 1),
                              columna(s.get(), 2), columna(s.get(), 3), columna(s.get(), 4),
                              columna(s.get(), 5)});
    return rc == SQLITE_DONE || anotarFallo();
}

std::optional<int> AlmacenComentarios::agregar(const QList<Nuevo>& nuevos) {
    int nuevas = 0;
    if (!conReintentos([&] { return agregarUnaVez(nuevos, nuevas); }))
        return std::nullopt;
    return nuevas;
}

bool AlmacenComentarios::agregarUnaVez(const QList<Nuevo>& nuevos, int& nuevas) {
    nuevas = 0;
    // Taking the write lock first makes the uploads of every process one after the other, so
    // the ids, and with them each route's order, follow the order in which they were stored.
    if (!ejecutar("BEGIN IMMEDIATE"))
        return false;
    sqlite3_stmt* crudo = nullptr;
    if (sqlite3_prepare_v2(
            db_, "INSERT INTO comentarios (idVia, nombre, comentario) VALUES (?1, ?2, ?3)", -1,
            &crudo, nullptr) != SQLITE_OK)
        return anotarFallo();
    Sentencia s(crudo);
    for (const Nuevo& n : nuevos) {
        sqlite3_reset(s.get());
        sqlite3_bind_int64(s.get(), 1, n.idVia);
        enlazar(s.get(), 2, n.nombre);
        enlazar(s.get(), 3, n.comentario);
        if (sqlite3_step(s.get()) != SQLITE_DONE)
            return anotarFallo();
        nuevas += sqlite3_changes(db_);
    }
    s.reset();
    return ejecutar("COMMIT");
}

// The file could have been removed or made unreadable under the service; a read of its own table
// tells.
bool AlmacenComentarios::disponible() {
    sqlite3_stmt* crudo = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT version FROM esquema_comentarios", -1, &crudo, nullptr) !=
        SQLITE_OK)
        return anotarFallo();
    Sentencia s(crudo);
    const int paso = sqlite3_step(s.get());
    return paso == SQLITE_ROW || paso == SQLITE_DONE || anotarFallo();
}
