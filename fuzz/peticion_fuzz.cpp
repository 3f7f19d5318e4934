// libFuzzer target for the whole path of a request body through the comment service's gateway:
// the packet, the messages in it, the operation and its arguments, the store (a fresh SQLite
// database in memory for every input) and the answer. Beyond "no crash", it checks what every
// client relies on: the answer decodes, it has one body per request body, each body answers its
// request's response URI with an acknowledgement or an error message that carries the request's
// messageId, and the store never fails.
#include "AlmacenComentarios.h"
#include "Pasarela.h"
#include "services/amf/AmfArray.h"
#include "services/amf/AmfClassNames.h"
#include "services/amf/AmfPacketReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "peticion_fuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// The message a request body carries, as the gateway finds it: bare or in an array of one.
AmfMessage messageOf(const AmfPacketBody& body) {
    AmfValue value = body.value;
    if (const auto list = value.array(); list && list->dense.size() == 1)
        value = list->dense.first();
    const AmfResult<AmfMessage> message = AmfMessage::fromValue(value);
    return message.ok() ? message.value() : AmfMessage();
}

void checkReply(const AmfPacketBody& request, const AmfPacketBody& reply) {
    const AmfResult<AmfMessage> decoded = AmfMessage::fromValue(reply.value);
    if (!decoded.ok())
        fail("a reply body is no message:", decoded.error().message);
    const AmfMessage& answer = decoded.value();
    const bool result = reply.targetUri == request.responseUri + QLatin1String("/onResult");
    const bool status = reply.targetUri == request.responseUri + QLatin1String("/onStatus");
    if (!result && !status)
        fail("a reply body answers another URI:", reply.targetUri);
    if (result != answer.isAcknowledge() || status != answer.isError())
        fail("the reply's target and its message disagree:", answer.className);
    const AmfMessage asked = messageOf(request);
    if (answer.correlationId != asked.messageId)
        fail("the reply is not correlated to its request:", answer.correlationId);
    if (answer.isError() && answer.faultCode.toString() == QLatin1String("Server.Storage.Failed"))
        fail("the store failed:", answer.faultString);
    if (answer.isAcknowledge() && asked.className == QLatin1String(AmfClassNames::commandMessage) &&
        answer.header(QStringLiteral("DSId")).toString() != answer.clientId)
        fail("the ping's acknowledgement names two client ids");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    AlmacenComentarios almacen;
    if (!almacen.abrir(QStringLiteral(":memory:")))
        fail("the store does not open:", almacen.ultimoError());
    Pasarela pasarela(almacen);
    const std::optional<QByteArray> answer = pasarela.responder(input);
    if (!answer)
        return 0;

    // The gateway reads with tighter limits than these, so what it answered decodes here too.
    const AmfResult<AmfPacket> request = AmfPacketReader::decode(input);
    if (!request.ok())
        fail("an answered request does not decode:", request.error().message);
    AmfLimits roomy;
    roomy.maxElements *= 16;
    const AmfResult<AmfPacket> reply = AmfPacketReader::decode(answer.value(), roomy);
    if (!reply.ok())
        fail("the answer does not decode:", reply.error().message);
    const QList<AmfPacketBody>& asked = request.value().bodies;
    const QList<AmfPacketBody>& answered = reply.value().bodies;
    if (asked.size() != answered.size())
        fail("the answer's bodies do not match the request's");
    for (qsizetype i = 0; i < asked.size(); ++i)
        checkReply(asked[i], answered[i]);
    return 0;
}
