#pragma once

#include <QList>
#include <QString>

#include <optional>

// Where the service keeps its comments. Whatever the engine, a route holds an author's identical
// text once, however many service processes share the store, and a route's comments come back
// in the order they were stored; each comment keeps the UTC time at which it was stored.
class Almacen {
public:
    struct Guardado {
        qint64 id = 0;
        qint64 idVia = 0;
        QString nombre;
        QString comentario;
        QString fecha; // day the service stored it, dd-mm-yyyy (UTC)
        QString hora;  // hh:mm:ss (UTC)
    };
    struct Nuevo {
        qint64 idVia = 0;
        QString nombre;
        QString comentario;
    };

    // The schema version this service writes; a store whose version is newer is refused.
    static constexpr int versionEsquema = 1;

    Almacen() = default;
    Almacen(const Almacen&) = delete;
    Almacen& operator=(const Almacen&) = delete;
    virtual ~Almacen() = default;

    // The route's comments in the order stored; with a day (yyyy-mm-dd), only those stored on
    // or after it. std::nullopt when the engine fails.
    virtual std::optional<QList<Guardado>> deVia(qint64 idVia, const QString& desdeDia) = 0;
    // Stores all or nothing; gives how many were new.
    virtual std::optional<int> agregar(const QList<Nuevo>& nuevos) = 0;
    // Whether the store answers a trivial query now, for a load balancer's health check; a lost
    // database connection is tried again once.
    virtual bool disponible() = 0;
    // Names the store for a log line: never a password.
    virtual QString descripcion() const = 0;

    QString ultimoError() const { return error_; }

protected:
    QString error_;
};
