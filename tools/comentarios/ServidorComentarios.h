#pragma once

#include "ConexionHttp.h"
#include "LimitePorDireccion.h"
#include "Pasarela.h"
#include "PeticionHttp.h"
#include "RespuestaHttp.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

class Almacen;

// The HTTP side of the comment service: the gateway at its one path, a health answer for a load
// balancer, a bounded number of connections and of requests per client address, a bounded
// request size, time limits on every request, one log line per answer.
class ServidorComentarios : public QObject {
    Q_OBJECT

public:
    static constexpr char camino[] = "/backend/gateway.php";
    static constexpr char caminoSalud[] = "/salud";

    struct Limites {
        qint64 tamanoMaximoCuerpo = 1024 * 1024;
        int conexionesMaximas = 256;
        int peticionesPorMinuto = 1200; // per client address; 0: no bound
        // Load balancers whose X-Forwarded-For names the client that the bound counts.
        QList<QHostAddress> proxiesDeConfianza;
        PlazosHttp plazos;
        Pasarela::Limites llamada;
    };

    ServidorComentarios(Almacen& almacen, const Limites& limites, QObject* parent = nullptr);

    bool escuchar(const QHostAddress& direccion, quint16 puerto);
    quint16 puerto() const { return servidor_.serverPort(); }
    QString error() const { return servidor_.errorString(); }

    // `origen` is the client's address, which the per-address bound counts by.
    RespuestaHttp responder(const PeticionHttp& peticion,
                            const QHostAddress& origen = QHostAddress());

    // Stops taking connections and lets the requests under way be answered; `detenido` follows
    // once every connection is gone.
    void detener();

signals:
    void detenido();

private:
    void aceptar();
    qsizetype abiertas() const;
    bool hacerSitio();
    RespuestaHttp salud();
    QHostAddress clienteDe(const PeticionHttp& peticion, const QHostAddress& origen) const;
    // Emits `detenido` once, when stopping and the last connection is gone.
    void comprobarDetenido();
    void anotar(const QHostAddress& origen, const QByteArray& metodo, const QByteArray& ruta,
                int codigo, qint64 ms) const;

    Almacen& almacen_;
    Pasarela pasarela_;
    const Limites limites_;
    LimitePorDireccion porDireccion_;
    QElapsedTimer reloj_;
    bool deteniendo_ = false;
    bool detenidoYa_ = false;
    QTcpServer servidor_;
    // Every connection until it is gone, closing ones included; only open ones use up places.
    QList<ConexionHttp*> conexiones_;
};
