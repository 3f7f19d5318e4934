#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A throw-away PostgreSQL 15 cluster in a temporary folder, on a free port of 127.0.0.1, with
// trust authentication and no Unix socket, for the tests and benchmarks of the comment service.
// PostgreSQL refuses to run as root, so under root (as in CI) it runs as the "postgres" user
// that Debian's package creates. The binaries are looked for in VERTILO_PG_BIN, by default
// /usr/lib/postgresql/15/bin.
class ClusterPostgres {
public:
    ~ClusterPostgres();

    // A started cluster, or null with the reason in `motivo` (the programs are missing, or the
    // cluster did not start).
    static std::unique_ptr<ClusterPostgres> arrancar(QString& motivo);

    quint16 puerto() const { return puerto_; }
    // The URI of a new, empty database of this cluster, or std::nullopt with the error.
    std::optional<QString> nuevaBase(QString& error);

    // Runs SQL on a database from outside, as another program would; the rows of the last
    // statement, each as its columns joined by "|", or std::nullopt with the error in `error`.
    static std::optional<QStringList> consultar(const QString& uri, const QString& sql,
                                                QString* error = nullptr);

    // Stops the server at once, as when the database host goes down; the folder stays until the
    // object goes.
    void parar();

private:
    ClusterPostgres() = default;
    bool iniciar(QString& motivo);
    bool ejecutarPrograma(const QString& programa, const QStringList& argumentos,
                          QString& salida) const;

    QTemporaryDir dir_;
    QString binarios_;
    bool comoPostgres_ = false;
    bool enMarcha_ = false;
    quint16 puerto_ = 0;
    int bases_ = 0;
};
