#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A TCP relay on 127.0.0.1 between the client and a server, recording the bytes each side
// sends, connection by connection, in the order they passed. It can also hold back answers, as
// a slow network or a slow server would.
class Retransmisor : public QObject {
    Q_OBJECT

public:
    struct Tramo {
        int conexion;
        bool delCliente; // false: from the server
        QByteArray bytes;
    };

    explicit Retransmisor(quint16 puertoDestino);
    ~Retransmisor() override;
    quint16 puerto() const { return servidor_.serverPort(); }
    QString base() const; // http://127.0.0.1:<port>
    const QList<Tramo>& tramos() const { return tramos_; }
    QByteArray enviadoPor(bool cliente) const;

    // From the moment the client has sent, on one connection, bytes that contain `marca` (an
    // operation's name), what the server sends back on that connection waits in the relay.
    void retenerRespuestasA(const QByteArray& marca) { marca_ = marca; }
    // Whether some answer of the server is waiting.
    bool reteniendo() const;
    // Passes on every answer held so far, and lets later ones through.
    void soltar();

private:
    struct Conexion {
        QTcpSocket* cliente = nullptr;
        QTcpSocket* servidor = nullptr;
        QByteArray delCliente; // all the client sent, to find the mark across reads
        bool retener = false;
        QByteArray retenido;
    };

    quint16 destino_;
    QTcpServer servidor_;
    QList<Tramo> tramos_;
    QList<Conexion> conexiones_;
    QByteArray marca_;
};
