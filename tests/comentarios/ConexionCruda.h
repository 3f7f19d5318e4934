#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

// One TCP connection to the reference service driven byte by byte, as a careless or hostile
// client would: silent, dribbling, pipelining. It records what the server sent and whether the
// server ended the connection.
class ConexionCruda : public QObject {
    Q_OBJECT

public:
    // From `origen` when given: any address of 127.0.0.0/8 reaches the service on 127.0.0.1, so
    // tests can be several clients.
    explicit ConexionCruda(quint16 puerto, const QString& origen = QString());
    ~ConexionCruda() override;

    bool conectar(int milisegundos = 10000);
    // Written as soon as the connection is up.
    void enviar(const QByteArray& bytes);
    // One byte every `cadaMs` milliseconds, until all are out or the connection ends.
    void gotear(const QByteArray& bytes, int cadaMs);

    const QByteArray& recibido() const { return recibido_; }
    bool cerrada() const { return cerrada_; }
    // The status code of the first complete answer, or 0 while there is none.
    int estado() const;
    QByteArray cuerpo() const;

    bool esperarRespuesta(int milisegundos = 20000);
    bool esperarCierre(int milisegundos = 20000);

private:
    QTcpSocket socket_;
    QTimer goteo_;
    QByteArray porGotear_;
    QByteArray recibido_;
    bool cerrada_ = false;
};

// Waits until every one of the connections has an answer or has been closed by the server.
bool esperarTodas(const std::vector<std::unique_ptr<ConexionCruda>>& conexiones, int milisegundos);

namespace http {

struct Contestacion {
    int estado = 0;
    QByteArray cuerpo;
};

// The first complete answer at the front of the bytes, if it has all arrived.
std::optional<Contestacion> primera(const QByteArray& bytes);

// A POST of an AMF body to the gateway, as the app's client sends it.
QByteArray post(const QByteArray& amf);

// The AMF body of an agregarComentarios call with one comment.
QByteArray agregar(qint64 idVia, const QString& nombre, const QString& texto);

// The AMF body of a getComentarios call for the route, with an empty date.
QByteArray consulta(qint64 idVia);

// The comments of an acknowledged getComentarios answer, each as "id nombre: comentario";
// std::nullopt when the answer is no acknowledgement.
std::optional<QStringList> comentarios(const QByteArray& amf);

// How many comments an acknowledged agregarComentarios answer says were stored, -1 when the
// answer is no acknowledgement.
int guardados(const QByteArray& amf);

} // namespace http
