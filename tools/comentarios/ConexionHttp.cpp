#include "ConexionHttp.h"

#include <sys/socket.h>

ConexionHttp::ConexionHttp(QTcpSocket* socket, qint64 tamanoMaximoCuerpo, const PlazosHttp& plazos,
                           Manejador manejador, QObject* parent)
    : QObject(parent), socket_(socket), analizador_(tamanoMaximoCuerpo), plazos_(plazos),
      manejador_(std::move(manejador)) {
    socket_->setParent(this);
    // Bytes are taken in pieces, so that the buffer never holds much more than one request.
    socket_->setReadBufferSize(64 * 1024);
    plazo_.setSingleShot(true);
    plazoPeticion_.setSingleShot(true);
    connect(&plazo_, &QTimer::timeout, this, [this] { vencido(plazo_); });
    connect(&plazoPeticion_, &QTimer::timeout, this, [this] { vencido(plazoPeticion_); });
    connect(socket_, &QTcpSocket::readyRead, this, &ConexionHttp::leer);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (fase_ == Fase::Cerrando && socket_->bytesToWrite() == 0)
            cerrarEscritura();
    });
    connect(socket_, &QTcpSocket::disconnected, this, &ConexionHttp::terminar);
    // The first request's limits run from the opening: connecting and saying nothing is slow.
    empezarPeticion();
    cambiarFase(Fase::Esperando);
}

void ConexionHttp::empezarPeticion() {
    desdePeticion_.start();
    plazo_.start(plazos_.cabecerasMs);
    plazoPeticion_.start(plazos_.peticionMs);
}

void ConexionHttp::esperarSiguiente() {
    plazoPeticion_.stop();
    plazo_.start(plazos_.inactivaMs);
    cambiarFase(Fase::Esperando);
}

void ConexionHttp::cambiarFase(Fase fase) {
    fase_ = fase;
    desdeFase_.start();
}

void ConexionHttp::leer() {
    if (fase_ == Fase::Cerrando) {
        socket_->readAll();
        return;
    }
    buffer_.append(socket_->readAll());
    while (!buffer_.isEmpty() || fase_ != Fase::Esperando) {
        if (fase_ == Fase::Esperando) {
            if (!primera_)
                empezarPeticion();
            cambiarFase(Fase::Cabeceras);
        }
        const AnalizadorHttp::Estado estado = analizador_.analizar(buffer_);
        if (estado == AnalizadorHttp::Estado::Incompleta) {
            if (fase_ == Fase::Cabeceras && analizador_.enCuerpo()) {
                plazo_.stop();
                cambiarFase(Fase::Cuerpo);
            }
            if (analizador_.tomarContinuar())
                socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        }
        if (estado == AnalizadorHttp::Estado::Error) {
            responder(RespuestaHttp::texto(analizador_.codigoError(), analizador_.motivo()), false,
                      nullptr);
            cerrar();
            return;
        }
        const bool mantener = analizador_.mantenerConexion() && !acabar_;
        responder(manejador_(analizador_.peticion()), mantener, &analizador_.peticion());
        primera_ = false;
        if (!mantener) {
            cerrar();
            return;
        }
        esperarSiguiente();
    }
}

void ConexionHttp::vencido(QTimer& plazo) {
    if (fase_ == Fase::Cerrando) {
        // The client keeps sending after the answer: it gets no more time.
        socket_->abort();
        terminar();
        return;
    }
    // The service may have been busy with other clients while this one's bytes waited in the
    // kernel: those are taken before the client is judged slow.
    socket_->waitForReadyRead(0);
    // Progress meanwhile: the limit was set again, or the headers it stood for are complete.
    if (fase_ == Fase::Cerrando || plazo.isActive() || (&plazo == &plazo_ && fase_ == Fase::Cuerpo))
        return;
    if (fase_ == Fase::Esperando) {
        // Nothing of a request has come: there is nothing to answer.
        if (&plazo == &plazo_)
            cerrar();
        return;
    }
    responder(RespuestaHttp::texto(408, "the request did not arrive in time"), false, nullptr);
    cerrar();
}

void ConexionHttp::despedirSiSigue(Fase fase) {
    if (fase_ == Fase::Cerrando)
        return;
    // A request that waits in the kernel is served, not taken for idleness.
    socket_->waitForReadyRead(0);
    if (fase_ != fase)
        return;
    if (fase_ != Fase::Esperando)
        responder(RespuestaHttp::texto(503, "the service is busy; try again"), false, nullptr);
    cerrar();
}

void ConexionHttp::rechazar(const RespuestaHttp& respuesta) {
    responder(respuesta, false, nullptr);
    cerrar();
}

void ConexionHttp::acabarTrasLaPeticion() {
    acabar_ = true;
    if (fase_ == Fase::Cerrando)
        return;
    // A request that waits in the kernel is under way: it is read and served like any other.
    socket_->waitForReadyRead(0);
    if (fase_ == Fase::Esperando)
        cerrar();
}

void ConexionHttp::responder(const RespuestaHttp& respuesta, bool mantener,
                             const PeticionHttp* peticion) {
    socket_->write(respuesta.serializar(mantener));
    emit respondida(peticion ? peticion->metodo : QByteArrayLiteral("-"),
                    peticion ? peticion->camino() : QByteArrayLiteral("-"), respuesta.codigo,
                    desdePeticion_.elapsed());
}

void ConexionHttp::cerrar() {
    if (fase_ == Fase::Cerrando)
        return;
    cambiarFase(Fase::Cerrando);
    buffer_.clear();
    plazoPeticion_.stop();
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        terminar();
        return;
    }
    plazo_.start(plazos_.cierreMs);
    if (socket_->bytesToWrite() == 0)
        cerrarEscritura();
}

void ConexionHttp::cerrarEscritura() {
    if (escrituraCerrada_)
        return;
    escrituraCerrada_ = true;
    // Closing the socket while the client still sends would make the kernel reset the
    // connection, and a reset can destroy the answer before the client has read it. So only the
    // sending side is shut once the answer is out; what still arrives is read and dropped until
    // the client closes its side or the closing wait is over.
    ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
}

void ConexionHttp::terminar() {
    if (terminada_)
        return;
    terminada_ = true;
    fase_ = Fase::Cerrando;
    plazo_.stop();
    plazoPeticion_.stop();
    emit cerrada();
}
