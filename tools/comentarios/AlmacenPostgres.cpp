#include "AlmacenPostgres.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <libpq-fe.h>

#include <iterator>
#include <vector>

namespace {

// Schema steps: step i takes a database from version i to i + 1. A comment may be 10,000
// characters, longer than a btree key may be, so the unique index holds a digest of the text.
const char* const kPasos[] = {
    "CREATE TABLE comentarios ("
    " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " idVia bigint NOT NULL,"
    " nombre text NOT NULL,"
    " comentario text NOT NULL,"
    " fecha timestamp(0) without time zone NOT NULL"
    "  DEFAULT date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC'));"
    "CREATE UNIQUE INDEX comentarios_unicos ON comentarios (idVia, nombre, md5(comentario))",
};
static_assert(std::size(kPasos) == Almacen::versionEsquema);

// Keys of the advisory locks: the schema's in the two-key space, which never meets the one-key
// space where each route's lock is its id.
const char* const kBloqueoEsquema = "SELECT pg_advisory_xact_lock(1986, 1)";

QString texto(const PGresult* r, int fila, int columna) {
    return QString::fromUtf8(PQgetvalue(r, fila, columna), PQgetlength(r, fila, columna));
}

} // namespace

void AlmacenPostgres::Liberar::operator()(pg_result* r) const {
    PQclear(r);
}

AlmacenPostgres::~AlmacenPostgres() {
    PQfinish(db_);
}

QString AlmacenPostgres::sinClave(const QString& texto, const QString& uri) {
    QStringList claves;
    static const QRegularExpression enUsuario(QStringLiteral("^[A-Za-z]+://[^:@/?#]*:([^@/?#]*)@"));
    static const QRegularExpression enConsulta(QStringLiteral("[?&]password=([^&]*)"));
    for (const QRegularExpression* forma : {&enUsuario, &enConsulta})
        if (const auto m = forma->match(uri); m.hasMatch()) {
            claves.append(m.captured(1));
            claves.append(QUrl::fromPercentEncoding(m.captured(1).toUtf8()));
        }
    char* error = nullptr;
    if (PQconninfoOption* opciones = PQconninfoParse(uri.toUtf8().constData(), &error)) {
        for (const PQconninfoOption* o = opciones; o->keyword; ++o)
            if (qstrcmp(o->keyword, "password") == 0 && o->val)
                claves.append(QString::fromUtf8(o->val));
        PQconninfoFree(opciones);
    }
    PQfreemem(error);
    QString limpio = texto;
    for (const QString& clave : claves)
        if (!clave.isEmpty())
            limpio.replace(clave, QStringLiteral("***"));
    return limpio;
}

void AlmacenPostgres::anotar(const QString& error) {
    error_ = sinClave(error.simplified(), uri_);
}

bool AlmacenPostgres::abrir(const QString& uri) {
    uri_ = uri;
    db_ = PQconnectdb(uri.toUtf8().constData());
    if (PQstatus(db_) != CONNECTION_OK) {
        anotar(QString::fromUtf8(PQerrorMessage(db_)));
        return false;
    }
    descripcion_ = QStringLiteral("postgresql://%1@%2:%3/%4")
                       .arg(QString::fromUtf8(PQuser(db_)), QString::fromUtf8(PQhost(db_)),
                            QString::fromUtf8(PQport(db_)), QString::fromUtf8(PQdb(db_)));
    // Notices (an index that already exists, ...) are no errors; the service keeps them off its
    // output.
    PQsetNoticeProcessor(
        db_, [](void*, const char*) {}, nullptr);
    return conReconexion([this] { return prepararEsquema(); });
}

AlmacenPostgres::Resultado AlmacenPostgres::ejecutar(const char* sql,
                                                     const QByteArrayList& parametros) {
    std::vector<const char*> valores;
    for (const QByteArray& p : parametros)
        valores.push_back(p.constData());
    // Without parameters, a text may hold several statements (the schema steps).
    Resultado r(valores.empty() ? PQexec(db_, sql)
                                : PQexecParams(db_, sql, static_cast<int>(valores.size()), nullptr,
                                               valores.data(), nullptr, nullptr, 0));
    const ExecStatusType estado = PQresultStatus(r.get());
    if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK)
        return r;
    anotar(QString::fromUtf8(PQerrorMessage(db_)));
    return nullptr;
}

bool AlmacenPostgres::conReconexion(const std::function<bool()>& paso) {
    if (PQstatus(db_) != CONNECTION_OK)
        PQreset(db_);
    if (paso())
        return true;
    if (PQstatus(db_) == CONNECTION_OK) {
        // A failed transaction is still open on a live connection; end it for the next call.
        if (PQtransactionStatus(db_) != PQTRANS_IDLE) {
            const QString error = error_;
            Resultado(PQexec(db_, "ROLLBACK"));
            error_ = error;
        }
        return false;
    }
    PQreset(db_);
    return PQstatus(db_) == CONNECTION_OK && paso();
}

bool AlmacenPostgres::prepararEsquema() {
    // Instances that start together on an empty database take turns at creating its tables.
    if (!ejecutar("BEGIN") || !ejecutar(kBloqueoEsquema) ||
        !ejecutar("CREATE TABLE IF NOT EXISTS esquema_comentarios (version integer NOT NULL)"))
        return false;
    const Resultado actual = ejecutar("SELECT coalesce(max(version), 0) FROM esquema_comentarios");
    if (!actual)
        return false;
    const int version = texto(actual.get(), 0, 0).toInt();
    if (version > versionEsquema) {
        error_ = QStringLiteral("the schema version of the database is %1, newer than this "
                                "service's %2")
                     .arg(version)
                     .arg(versionEsquema);
        return false;
    }
    for (int v = version; v < versionEsquema; ++v)
        if (!ejecutar(kPasos[v]))
            return false;
    return ejecutar("DELETE FROM esquema_comentarios") &&
           ejecutar("INSERT INTO esquema_comentarios VALUES ($1::integer)",
                    {QByteArray::number(versionEsquema)}) &&
           ejecutar("COMMIT");
}

std::optional<QList<Almacen::Guardado>> AlmacenPostgres::deVia(qint64 idVia,
                                                               const QString& desdeDia) {
    QList<Guardado> filas;
    if (!conReconexion([&] { return leerUnaVez(idVia, desdeDia, filas); }))
        return std::nullopt;
    return filas;
}

bool AlmacenPostgres::leerUnaVez(qint64 idVia, const QString& desdeDia, QList<Guardado>& filas) {
    filas.clear();
    const Resultado r =
        ejecutar("SELECT id, idVia, nombre, comentario, to_char(fecha, 'DD-MM-YYYY'),"
                 " to_char(fecha, 'HH24:MI:SS') FROM comentarios"
                 " WHERE idVia = $1::bigint AND fecha >= $2::timestamp ORDER BY id",
                 {QByteArray::number(idVia),
                  desdeDia.isEmpty() ? QByteArrayLiteral("-infinity") : desdeDia.toUtf8()});
    if (!r)
        return false;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        filas.append(Guardado{texto(r.get(), i, 0).toLongLong(), texto(r.get(), i, 1).toLongLong(),
                              texto(r.get(), i, 2), texto(r.get(), i, 3), texto(r.get(), i, 4),
                              texto(r.get(), i, 5)});
    return true;
}

std::optional<int> AlmacenPostgres::agregar(const QList<Nuevo>& nuevos) {
    int nuevas = 0;
    if (!conReconexion([&] { return agregarUnaVez(nuevos, nuevas); }))
        return std::nullopt;
    return nuevas;
}

bool AlmacenPostgres::agregarUnaVez(const QList<Nuevo>& nuevos, int& nuevas) {
    // The whole upload is one statement, so one round trip and one transaction. It first takes
    // each route's lock, in the order of the ids so that two uploads never wait for each other
    // in a circle; two uploads to one route thus commit one after the other, and no comment of
    // a route becomes visible with an id lower than one already seen. The comments go in as a
    // JSON list of [idVia, nombre, comentario], in the order sent.
    static const char* const sql =
        "WITH entrada AS ("
        "  SELECT (e.valor->>0)::bigint AS idVia, e.valor->>1 AS nombre,"
        "   e.valor->>2 AS comentario, e.orden"
        "  FROM jsonb_array_elements($1::jsonb) WITH ORDINALITY AS e(valor, orden)),"
        " bloqueos AS ("
        "  SELECT pg_advisory_xact_lock(v.idVia)"
        "  FROM (SELECT DISTINCT idVia FROM entrada ORDER BY idVia) AS v),"
        " guardados AS ("
        "  INSERT INTO comentarios (idVia, nombre, comentario)"
        "  SELECT idVia, nombre, comentario FROM entrada"
        "  WHERE (SELECT count(*) FROM bloqueos) >= 0 ORDER BY orden"
        "  ON CONFLICT (idVia, nombre, md5(comentario)) DO NOTHING RETURNING 1)"
        " SELECT count(*) FROM guardados";
    QJsonArray lista;
    for (const Nuevo& n : nuevos)
        lista.append(QJsonArray{static_cast<double>(n.idVia), n.nombre, n.comentario});
    const Resultado r = ejecutar(sql, {QJsonDocument(lista).toJson(QJsonDocument::Compact)});
    if (!r)
        return false;
    nuevas = texto(r.get(), 0, 0).toInt();
    return true;
}

bool AlmacenPostgres::disponible() {
    return conReconexion(
        [this] { return ejecutar("SELECT 1 FROM esquema_comentarios") != nullptr; });
}
