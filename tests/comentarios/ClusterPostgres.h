#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// A throw-away PostgreSQL 15 cluster in a temporary folder, on a free port of 127.0.0.1, with
// trust authentication and no Unix socket. PostgreSQL refuses to run as root, so under root
// (as in CI) it runs as the "postgres" user that Debian's package creates.
class ClusterPostgres {
public:
    ~ClusterPostgres();

    // This test program's cluster, started on first use and stopped when the tests are over;
    // null when PostgreSQL's programs are missing or the cluster does not start, with the
    // reason in `motivo`.
    static ClusterPostgres* compartido(QString& motivo);

    quint16 puerto() const { return puerto_; }
    // The URI of a new, empty database of this cluster.
    QString nuevaBase();

    // Runs SQL on a database from outside, as another program would; the rows of the last
    // statement, each as its columns joined by "|", or std::nullopt with the error in `error`.
    static std::optional<QStringList> consultar(const QString& uri, const QString& sql,
                                                QString* error = nullptr);

private:
    ClusterPostgres() = default;
    bool arrancar(QString& motivo);
    bool ejecutarPrograma(const QString& programa, const QStringList& argumentos,
                          QString& salida) const;
    void parar();

    QTemporaryDir dir_;
    QString binarios_;
    bool comoPostgres_ = false;
    bool enMarcha_ = false;
    quint16 puerto_ = 0;
    int bases_ = 0;
};

// The stores the service can run on, for tests that run on each.
enum class Almacenaje { Sqlite, Postgres };

std::string nombreAlmacenaje(const ::testing::TestParamInfo<Almacenaje>& info);

// The --base-de-datos of a new service on that store: empty for a SQLite file of the service's
// own, the URI of a new database for PostgreSQL; std::nullopt, with the reason, when PostgreSQL
// is not available here.
std::optional<QString> nuevaBase(Almacenaje almacenaje, QString& motivo);
