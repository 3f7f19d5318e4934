#pragma once

#include "Almacen.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

// The service's comments in a PostgreSQL database, which several service processes may share.
// The database itself keeps the rules: a unique index absorbs a duplicate however many processes
// send it at once (an insert that does nothing on conflict), and a lock per route held until
// commit makes the route's ids follow the order in which its comments became visible.
class AlmacenPostgres : public Almacen {
public:
    AlmacenPostgres() = default;
    ~AlmacenPostgres() override;

    // Connects with a libpq connection URI and creates or upgrades the schema.
    bool abrir(const QString& uri);
    std::optional<QList<Guardado>> deVia(qint64 idVia, const QString& desdeDia) override;
    std::optional<int> agregar(const QList<Nuevo>& nuevos) override;
    bool disponible() override;
    QString descripcion() const override { return descripcion_; }

    // The text with every password of the connection URI in it replaced by "***".
    static QString sinClave(const QString& texto, const QString& uri);

private:
    struct Liberar {
        void operator()(pg_result* r) const;
    };
    using Resultado = std::unique_ptr<pg_result, Liberar>;

    // A statement with text parameters; null, with the error noted, unless it succeeded.
    Resultado ejecutar(const char* sql, const QByteArrayList& parametros = {});
    // Runs `paso`; when it failed because the connection was lost, connects again and runs it
    // once more (a transaction cut short by a lost connection was rolled back by the server).
    bool conReconexion(const std::function<bool()>& paso);
    void anotar(const QString& error);
    bool prepararEsquema();
    bool agregarUnaVez(const QList<Nuevo>& nuevos, int& nuevas);
    bool leerUnaVez(qint64 idVia, const QString& desdeDia, QList<Guardado>& filas);

    pg_conn* db_ = nullptr;
    QString uri_;
    QString descripcion_;
};
