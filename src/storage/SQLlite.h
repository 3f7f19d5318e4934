#pragma once

#include "storage/TrabajadorSQL.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The single database connection: the guide as main schema, the user database attached as
// "usuario". Creating it starts the opening sequence and returns at once; the work happens on the
// worker thread and every completion comes back as an event on the event thread.
class SQLlite : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    static SQLlite* getInstance();

    bool ready() const { return ready_; }
    void setReady();

    const QString db;        // the guide, in the installation folder
    const QString dbUsuario; // the user database, in the private storage folder

    // What the opening found out about the guide; `legible` is false until the open completes.
    const LecturaGuia& lecturaGuia() const { return lecturaGuia_; }

    // The one sentence the start shows when the guide cannot be used.
    static QString avisoGuiaNoLegible();

    // Hands one statement to the connection; `hecho` runs on the event thread, in issue order.
    void ejecutar(const QString& texto, const QVariantList& valores,
                  std::function<void(const ResultadoSQL&)> hecho);

signals:
    void readyChanged();

private:
    SQLlite(QString rutaGuia, QString rutaUsuario);
    void abrir();
    void abiertaAux(const ResultadoSQL& r, const LecturaGuia& lectura);
    void adjuntadaAux(const ResultadoSQL& r);
    void entregar(std::function<void()> enHiloDeEventos);
    static void detenerTrabajador();

    bool ready_ = false;
    LecturaGuia lecturaGuia_;
    std::unique_ptr<TrabajadorSQL> sqlc_;
};
