// The seeds of the gateway's fuzz target are requests of the app's client that the gateway
// serves: every one is answered with a result, and together they reach every operation.
#include "AlmacenComentarios.h"
#include "Pasarela.h"
#include "services/GatewayCodec.h"
#include "services/amf/AmfArray.h"
#include "services/amf/AmfPacketReader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SemillasPeticion, SonLlamadasQueLaPasarelaAtiendeYLleganATodasLasOperaciones) {
    const QDir semillas(QStringLiteral(VERTILO_SEMILLAS_PETICION));
    const QStringList archivos = semillas.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(archivos.isEmpty()) << semillas.path().toStdString();
    QTemporaryDir carpeta;
    AlmacenComentarios almacen;
    ASSERT_TRUE(almacen.abrir(carpeta.filePath(QStringLiteral("comentarios.db"))));
    Pasarela pasarela(almacen);
    QSet<QString> operaciones;
    for (const QString& archivo : archivos) {
        SCOPED_TRACE(archivo.toStdString());
        QFile f(semillas.filePath(archivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray peticion = f.readAll();
        const AmfResult<AmfPacket> paquete = AmfPacketReader::decode(peticion);
        ASSERT_TRUE(paquete.ok());
        ASSERT_EQ(paquete.value().bodies.size(), 1);
        const AmfPacketBody& cuerpo = paquete.value().bodies.first();
        ASSERT_TRUE(cuerpo.value.array());
        const AmfResult<AmfMessage> mensaje =
            AmfMessage::fromValue(cuerpo.value.array()->dense.value(0));
        ASSERT_TRUE(mensaje.ok());
        operaciones.insert(mensaje.value().operation.type() == AmfValue::Type::String
                               ? mensaje.value().operation.toString()
                               : QStringLiteral("ping"));

        const std::optional<QByteArray> respuesta = pasarela.responder(peticion);
        ASSERT_TRUE(respuesta);
        const GatewayAnswer contestacion =
            GatewayCodec::decodeAnswer(*respuesta, cuerpo.responseUri.mid(1).toInt());
        EXPECT_TRUE(contestacion.acknowledge) << contestacion.fault.faultCode.toStdString() << " "
                                              << contestacion.fault.faultString.toStdString();
    }
    EXPECT_EQ(operaciones,
              (QSet<QString>{"ping", "autorizar", "getComentarios", "agregarComentarios"}));
}

} // namespace
