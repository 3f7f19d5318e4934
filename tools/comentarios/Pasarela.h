#pragma once

#include "services/amf/AmfMessage.h"
#include "services/amf/AmfPacket.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class Almacen;

// The AMF gateway of the comment service: one request packet in, one answer packet out, a
// reply body for every request body. It answers the connection ping and the service's
// operations; whatever else arrives gets a fault message. Every received value is data: it is
// checked for type and size and goes to the store as bound values only.
class Pasarela {
public:
    static constexpr char servicio[] = "VertiloNorvariaServices";

    // What one upload may hold. Lengths count UTF-16 units, as the app's client does; the
    // defaults are the limits that client holds its uploads to.
    struct Limites {
        qsizetype largoMaximoNombre = 200;
        qsizetype largoMaximoComentario = 10'000;
        qsizetype comentariosMaximosPorLlamada = 1'000;
    };

    explicit Pasarela(Almacen& almacen);
    Pasarela(Almacen& almacen, const Limites& limites) : almacen_(almacen), limites_(limites) {}

    // std::nullopt when the bytes are no AMF packet at all.
    std::optional<QByteArray> responder(QByteArrayView peticion);

private:
    AmfPacketBody responderCuerpo(const AmfPacketBody& cuerpo);
    AmfMessage ejecutar(const AmfMessage& mensaje);
    AmfMessage operacion(const AmfMessage& mensaje, const QString& nombre,
                         const QList<AmfValue>& argumentos);
    AmfMessage getComentarios(const AmfMessage& mensaje, const QList<AmfValue>& argumentos);
    AmfMessage agregarComentarios(const AmfMessage& mensaje, const QList<AmfValue>& argumentos);

    Almacen& almacen_;
    const Limites limites_;
};
