#include "ServidorComentarios.h"

#include "ConexionHttp.h"

#include <QTcpSocket>

#include <algorithm>

ServidorComentarios::ServidorComentarios(Almacen& almacen, const Limites& limites, QObject* parent)
    : QObject(parent), pasarela_(almacen), limites_(limites) {
    // A burst of clients waits in the kernel's queue while the service answers earlier ones.
    servidor_.setListenBacklogSize(std::max(limites_.conexionesMaximas, 128));
    connect(&servidor_, &QTcpServer::newConnection, this, &ServidorComentarios::aceptar);
}

bool ServidorComentarios::escuchar(const QHostAddress& direccion, quint16 puerto) {
    return servidor_.listen(direccion, puerto);
}

void ServidorComentarios::aceptar() {
    while (QTcpSocket* socket = servidor_.nextPendingConnection()) {
        const bool sitio = abiertas() < limites_.conexionesMaximas || hacerSitio();
        auto* conexion = new ConexionHttp(
            socket, limites_.tamanoMaximoCuerpo, limites_.plazos,
            [this](const PeticionHttp& p) { return responder(p); }, this);
        conexiones_.append(conexion);
        connect(conexion, &ConexionHttp::cerrada, this, [this, conexion] {
            conexiones_.removeOne(conexion);
            conexion->deleteLater();
        });
        if (!sitio)
            conexion->rechazar(RespuestaHttp::texto(503, "too many connections"));
    }
}

qsizetype ServidorComentarios::abiertas() const {
    return std::count_if(conexiones_.cbegin(), conexiones_.cend(), [](const ConexionHttp* c) {
        return c->fase() != ConexionHttp::Fase::Cerrando;
    });
}

// Every place is taken: the connection that has waited longest without a byte of a request
// goes first, then the one that has spent longest on its headers. A connection reading a body
// keeps its place; its own time limit bounds it.
bool ServidorComentarios::hacerSitio() {
    for (const ConexionHttp::Fase fase :
         {ConexionHttp::Fase::Esperando, ConexionHttp::Fase::Cabeceras}) {
        QList<ConexionHttp*> candidatas;
        for (ConexionHttp* c : conexiones_)
            if (c->fase() == fase)
                candidatas.append(c);
        std::sort(candidatas.begin(), candidatas.end(),
                  [](auto* a, auto* b) { return a->inicioFase() < b->inicioFase(); });
        // Connections may end while others are tried: the list is a copy, deleted ones go later.
        for (ConexionHttp* c : candidatas) {
            c->despedirSiSigue(fase);
            if (abiertas() < limites_.conexionesMaximas)
                return true;
        }
    }
    return false;
}

RespuestaHttp ServidorComentarios::responder(const PeticionHttp& peticion) {
    if (peticion.camino() != camino)
        return RespuestaHttp::texto(404, "the gateway is at /backend/gateway.php");
    if (peticion.metodo != "POST") {
        RespuestaHttp r = RespuestaHttp::texto(405, "the gateway takes POST only");
        r.permitido = "POST";
        return r;
    }
    const QByteArray tipo = peticion.cabecera("content-type");
    const qsizetype parametros = tipo.indexOf(';');
    if ((parametros < 0 ? tipo : tipo.left(parametros)).trimmed().toLower() != "application/x-amf")
        return RespuestaHttp::texto(415, "the body must be application/x-amf");
    const std::optional<QByteArray> respuesta = pasarela_.responder(peticion.cuerpo);
    if (!respuesta)
        return RespuestaHttp::texto(400, "the body is not an AMF packet");
    return RespuestaHttp{200, "application/x-amf", *respuesta, {}};
}
