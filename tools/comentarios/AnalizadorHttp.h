#pragma once

#include "PeticionHttp.h"

#include <QByteArray>

// A strict, incremental parser of HTTP/1.1 requests. It takes only what a remoting client
// sends: an origin-form target, CRLF line ends, no folded headers, a body of a declared
// Content-Length (no chunked transfer), and bounds the header section and the body before it
// holds them in memory. Anything else is an error with the status code to answer.
class AnalizadorHttp {
public:
    enum class Estado { Incompleta, Completa, Error };

    static constexpr qsizetype tamanoMaximoCabeceras = 16 * 1024;
    static constexpr int numeroMaximoCabeceras = 64;

    explicit AnalizadorHttp(qint64 tamanoMaximoCuerpo) : tamanoMaximoCuerpo_(tamanoMaximoCuerpo) {}

    // Takes bytes from the front of the buffer. After Completa the request is in peticion()
    // and the buffer holds what follows it; after Error, codigoError() and motivo() say why and
    // the connection must close.
    Estado analizar(QByteArray& buffer);

    const PeticionHttp& peticion() const { return peticion_; }
    bool mantenerConexion() const { return mantener_; }
    // True between a request's complete headers and the end of its body.
    bool enCuerpo() const { return enCuerpo_; }
    int codigoError() const { return codigo_; }
    QByteArray motivo() const { return motivo_; }
    // True once, when the headers asked for "100 Continue" before the body is sent.
    bool tomarContinuar();

private:
    Estado cabeceras(QByteArray& buffer);
    bool lineaDePeticion(const QByteArray& linea);
    bool lineaDeCabecera(const QByteArray& linea);
    bool cuerpoDeclarado();
    Estado error(int codigo, const QByteArray& motivo);

    const qint64 tamanoMaximoCuerpo_;
    bool enCuerpo_ = false;
    qint64 largoCuerpo_ = 0;
    bool continuar_ = false;
    bool mantener_ = true;
    PeticionHttp peticion_;
    int codigo_ = 0;
    QByteArray motivo_;
};
