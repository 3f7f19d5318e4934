#pragma once

#include "ConexionHttp.h"
#include "Pasarela.h"
#include "PeticionHttp.h"
#include "RespuestaHttp.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

class Almacen;

// The HTTP side of the comment service: the gateway at its one path, a bounded number of
// connections, a bounded request size, time limits on every request.
class ServidorComentarios : public QObject {
    Q_OBJECT

public:
    static constexpr char camino[] = "/backend/gateway.php";

    struct Limites {
        qint64 tamanoMaximoCuerpo = 1024 * 1024;
        int conexionesMaximas = 256;
        PlazosHttp plazos;
    };

    ServidorComentarios(Almacen& almacen, const Limites& limites, QObject* parent = nullptr);

    bool escuchar(const QHostAddress& direccion, quint16 puerto);
    quint16 puerto() const { return servidor_.serverPort(); }
    QString error() const { return servidor_.errorString(); }

    RespuestaHttp responder(const PeticionHttp& peticion);

private:
    void aceptar();
    qsizetype abiertas() const;
    bool hacerSitio();

    Pasarela pasarela_;
    const Limites limites_;
    QTcpServer servidor_;
    // Every connection until it is gone, closing ones included; only open ones use up places.
    QList<ConexionHttp*> conexiones_;
};
