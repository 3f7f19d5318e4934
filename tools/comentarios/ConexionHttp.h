#pragma once

#include "AnalizadorHttp.h"
#include "RespuestaHttp.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// The time limits of one connection, in milliseconds. A request starts when the connection
// opens (the first one) or with its first byte (later ones on a kept-alive connection).
struct PlazosHttp {
    int cabecerasMs = 5'000; // from the start of a request to the end of its headers
    int peticionMs = 30'000; // from the start of a request to the end of its body
    int inactivaMs = 10'000; // from an answer to the first byte of the next request
    int cierreMs = 2'000;    // a closing connection waits this long for the client to stop sending
};

// One client connection: requests are parsed as they arrive and answered in order. A client
// that does not deliver its headers or its whole request in time gets 408 and the connection
// closes; a connection idle between requests is closed without a word.
class ConexionHttp : public QObject {
    Q_OBJECT

public:
    using Manejador = std::function<RespuestaHttp(const PeticionHttp&)>;
    // Esperando: not a byte of the next request yet; Cabeceras, Cuerpo: a request under way.
    enum class Fase { Esperando, Cabeceras, Cuerpo, Cerrando };

    ConexionHttp(QTcpSocket* socket, qint64 tamanoMaximoCuerpo, const PlazosHttp& plazos,
                 Manejador manejador, QObject* parent);

    Fase fase() const { return fase_; }
    // When the connection entered its phase, on the monotonic clock in milliseconds.
    qint64 inicioFase() const { return desdeFase_.msecsSinceReference(); }
    // Ends the connection to make room for another if, once the bytes that have arrived are
    // taken, it is still in that phase: an idle one is closed quietly, one in the middle of its
    // headers is told that the service is busy.
    void despedirSiSigue(Fase fase);
    // Answers at once, without reading a request, and closes.
    void rechazar(const RespuestaHttp& respuesta);
    // The service is stopping: a request under way is read and answered, then the connection
    // closes; one waiting for its next request closes now.
    void acabarTrasLaPeticion();

signals:
    // Emitted once, when the connection is gone.
    void cerrada();
    // Every answer sent, for the log: the method and path ("-" before the request line was
    // read), the status and the milliseconds since the request started.
    void respondida(const QByteArray& metodo, const QByteArray& camino, int codigo, qint64 ms);

private:
    void leer();
    void empezarPeticion();
    void esperarSiguiente();
    void cambiarFase(Fase fase);
    void responder(const RespuestaHttp& respuesta, bool mantener, const PeticionHttp* peticion);
    void vencido(QTimer& plazo);
    void cerrar();
    void cerrarEscritura();
    void terminar();

    QTcpSocket* socket_;
    AnalizadorHttp analizador_;
    const PlazosHttp plazos_;
    Manejador manejador_;
    QByteArray buffer_;
    Fase fase_ = Fase::Esperando;
    QElapsedTimer desdeFase_;
    bool primera_ = true; // no request answered yet on this connection
    bool acabar_ = false; // the service is stopping: no request after the one under way
    QElapsedTimer desdePeticion_;
    // The phase's limit (headers, idle, or the closing wait) and the whole request's.
    QTimer plazo_;
    QTimer plazoPeticion_;
    bool escrituraCerrada_ = false;
    bool terminada_ = false;
};
