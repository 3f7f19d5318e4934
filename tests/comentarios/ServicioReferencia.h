#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The reference comment service as a program of its own on a free port of 127.0.0.1, with its
// comments in a temporary file or in the store `baseDeDatos` names (a file, shared with another
// instance, or a PostgreSQL URI). It is stopped when the object goes.
class ServicioReferencia {
public:
    explicit ServicioReferencia(const QStringList& opciones = {},
                                const QString& baseDeDatos = QString());
    ~ServicioReferencia();

    bool arrancado() const { return puerto_ != 0; }
    quint16 puerto() const { return puerto_; }
    QString base() const; // http://127.0.0.1:<port>
    // The SQLite file or the PostgreSQL URI.
    QString rutaBaseDeDatos() const { return base_; }
    QString salida() const { return salida_; }
    // Runs SQL on the service's store from outside, as another program would; true on success.
    bool ejecutarSql(const QString& sql) const { return ejecutarSqlEn(base_, sql); }
    static bool ejecutarSqlEn(const QString& base, const QString& sql);
    // Stops the service now, as when the host goes offline.
    void parar();
    // Sends SIGTERM and returns at once.
    void pedirParada();
    // Waits for the process to end; its exit code when it ended by itself with one, std::nullopt
    // when it crashed, was killed by a signal or is still running.
    std::optional<int> esperarSalida(int milisegundos);
    // The service's standard error so far: its log.
    QString registro();

private:
    QTemporaryDir dir_;
    QString base_;
    QProcess proceso_;
    quint16 puerto_ = 0;
    QString salida_;
    QString registro_;
};
