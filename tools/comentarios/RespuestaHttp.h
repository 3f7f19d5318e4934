#pragma once

#include <QByteArray>

// One HTTP answer; serializar() writes the status line, the headers and the body.
struct RespuestaHttp {
    int codigo = 200;
    QByteArray tipo = "text/plain; charset=utf-8";
    QByteArray cuerpo;
    QByteArray permitido;  // the Allow header of a 405, empty otherwise
    int reintentarEnS = 0; // the Retry-After header in seconds, none when 0

    static RespuestaHttp texto(int codigo, const QByteArray& texto) {
        return RespuestaHttp{codigo, "text/plain; charset=utf-8", texto + '\n', {}, 0};
    }

    QByteArray serializar(bool mantenerConexion) const;
    static QByteArray razon(int codigo);
};
