#include "ServidorComentarios.h"

#include "Almacen.h"
#include "ConexionHttp.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QTextStream>

#include <algorithm>

ServidorComentarios::ServidorComentarios(Almacen& almacen, const Limites& limites, QObject* parent)
    : QObject(parent), almacen_(almacen), pasarela_(almacen, limites.llamada), limites_(limites),
      porDireccion_(limites.peticionesPorMinuto) {
    reloj_.start();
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
        const QHostAddress origen = socket->peerAddress();
        auto* conexion = new ConexionHttp(
            socket, limites_.tamanoMaximoCuerpo, limites_.plazos,
            [this, origen](const PeticionHttp& p) { return responder(p, origen); }, this);
        conexiones_.append(conexion);
        connect(conexion, &ConexionHttp::cerrada, this, [this, conexion] {
            conexiones_.removeOne(conexion);
            conexion->deleteLater();
            comprobarDetenido();
        });
        connect(conexion, &ConexionHttp::respondida, this,
                [this, origen](const QByteArray& metodo, const QByteArray& ruta, int codigo,
                               qint64 ms) { anotar(origen, metodo, ruta, codigo, ms); });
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

RespuestaHttp ServidorComentarios::responder(const PeticionHttp& peticion,
                                             const QHostAddress& origen) {
    // The load balancer asks often, and maybe from the clients' own address: it is not counted.
    if (peticion.camino() == caminoSalud) {
        if (peticion.metodo != "GET") {
            RespuestaHttp r = RespuestaHttp::texto(405, "the health answer takes GET only");
            r.permitido = "GET";
            return r;
        }
        return salud();
    }
    if (const int espera = porDireccion_.admitir(clienteDe(peticion, origen), reloj_.elapsed())) {
        RespuestaHttp r = RespuestaHttp::texto(
            429, "more than " + QByteArray::number(limites_.peticionesPorMinuto) +
                     " requests from this address in a minute; try again in " +
                     QByteArray::number(espera) + " s");
        r.reintentarEnS = espera;
        return r;
    }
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
    return RespuestaHttp{200, "application/x-amf", *respuesta, {}, 0};
}

// A trusted balancer appends the address it got the request from to X-Forwarded-For, so the last
// entry is the one it vouches for; earlier entries are whatever the client wrote. From any other
// peer the header is not believed.
QHostAddress ServidorComentarios::clienteDe(const PeticionHttp& peticion,
                                            const QHostAddress& origen) const {
    // Tolerant: on a dual-stack socket an IPv4 balancer arrives as ::ffff:a.b.c.d.
    const bool confiable = std::any_of(
        limites_.proxiesDeConfianza.cbegin(), limites_.proxiesDeConfianza.cend(),
        [&](const QHostAddress& p) { return p.isEqual(origen, QHostAddress::TolerantConversion); });
    if (!confiable)
        return origen;
    QByteArray reenviado;
    for (const auto& [nombre, valor] : peticion.cabeceras)
        if (nombre == "x-forwarded-for")
            reenviado = valor;
    const QHostAddress cliente(QString::fromLatin1(reenviado.split(',').constLast().trimmed()));
    return cliente.isNull() ? origen : cliente;
}

RespuestaHttp ServidorComentarios::salud() {
    if (deteniendo_)
        return RespuestaHttp::texto(503, "stopping");
    if (!almacen_.disponible())
        return RespuestaHttp::texto(503, "the store cannot be reached");
    return RespuestaHttp::texto(200, "ok");
}

void ServidorComentarios::detener() {
    if (deteniendo_)
        return;
    deteniendo_ = true;
    servidor_.close();
    // The list is a copy: idle connections go while it is walked.
    const QList<ConexionHttp*> abiertasAhora = conexiones_;
    for (ConexionHttp* c : abiertasAhora)
        c->acabarTrasLaPeticion();
    comprobarDetenido();
}

void ServidorComentarios::comprobarDetenido() {
    if (!deteniendo_ || detenidoYa_ || !conexiones_.isEmpty())
        return;
    detenidoYa_ = true;
    emit detenido();
}

namespace {

// A path as the log shows it: printable ASCII, the rest as %XX, so that no client can write a
// line of its own into the log; cut short, a path is no place for a message.
QByteArray paraRegistro(const QByteArray& texto) {
    QByteArray limpio;
    for (const char c : texto.left(200)) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7f && u != '%')
            limpio += c;
        else
            limpio += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
    }
    return limpio.isEmpty() ? QByteArrayLiteral("-") : limpio;
}

} // namespace

// The query is left out as well as the body: only the method, path, status and time are told.
void ServidorComentarios::anotar(const QHostAddress& origen, const QByteArray& metodo,
                                 const QByteArray& ruta, int codigo, qint64 ms) const {
    QTextStream(stderr) << QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) << ' '
                        << origen.toString() << ' ' << paraRegistro(metodo) << ' '
                        << paraRegistro(ruta) << ' ' << codigo << ' ' << ms << " ms\n";
}
