// The bounds a public service sets on what one client may send: how many comments one upload
// holds, how long each text is, how many requests one address makes in a minute. Each refusal is
// an answer the client can read, and nothing of a refused call is stored.
#include "Cliente.h"
#include "ConexionCruda.h"
#include "ServicioReferencia.h"
#include "services/RemoteObject.h"
#include "services/amf/AmfArray.h"
#include "services/amf/AmfObject.h"
#include "support/Espera.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One upload of `registros` comments with that author and text, each on its own route so that
// none absorbs another.
struct Subida {
    const char* nombre;
    int registros;
    QString autor;
    QString texto;
    const char* falta; // a part of the fault's text; empty when the upload is taken
};

struct Configuracion {
    const char* nombre;
    QStringList opciones;
    std::vector<Subida> subidas;
};

const QString kEmoji = QStringLiteral("\U0001F600"); // two UTF-16 units

Desenlace subir(RedLocal& red, const ServicioReferencia& servicio, const Subida& subida,
                int primeraVia) {
    QList<AmfValue> registros;
    for (int i = 0; i < subida.registros; ++i) {
        auto o = AmfObject::anonymous();
        o->set("idObjeto", AmfValue::integer(primeraVia + i));
        o->set("nombre", AmfValue::string(subida.autor));
        o->set("comentario", AmfValue::string(subida.texto));
        registros.append(AmfValue(o));
    }
    RemoteObject ro(&red);
    ro.setEndpoint(QUrl(servicio.base() + QStringLiteral("/backend/gateway.php")));
    ro.setDestination(QStringLiteral("VertiloNorvariaServices"));
    ro.setSource(QStringLiteral("VertiloNorvariaServices"));
    ro.addOperation(Operation{QStringLiteral("agregarComentarios"), nullptr});
    return esperar(
        ro.send(QStringLiteral("agregarComentarios"), {AmfValue(AmfArray::create(registros))}),
        30000);
}

TEST(LimitesServicio, CadaLimiteDeUnaSubidaSeRechazaConUnaFaltaQueLoDice) {
    const Configuracion configuraciones[] = {
        {"small limits",
         {"--comentarios-por-llamada", "3", "--largo-nombre", "5", "--largo-comentario", "8"},
         {
             {"every limit reached", 3, "Ramón", "abcdefgh", ""},
             {"one comment too many", 4, "Ana", "x", "4 comments in one call; at most 3"},
             {"name one over", 1, "Ramona", "x", "nombre of 6 characters; at most 5"},
             {"text one over", 1, "Ana", "abcdefghi", "comentario of 9 characters; at most 8"},
             // Counted as the app's client counts: a character outside the basic plane is two.
             {"emoji at the limit", 1, "Ana", "abcdef" + kEmoji, ""},
             {"emoji over the limit", 1, "Ana", "abcdefg" + kEmoji,
              "comentario of 9 characters; at most 8"},
             {"name of emoji over", 1, kEmoji + kEmoji + kEmoji, "x",
              "nombre of 6 characters; at most 5"},
         }},
        {"defaults, the app's own limits",
         {},
         {
             {"a thousand comments", 1000, "Ana", "Buena vía", ""},
             {"a thousand and one", 1001, "Ana", "Otra vía",
              "1001 comments in one call; at most 1000"},
             {"longest name and text", 1, QString(200, 'n'), QString(10'000, 't'), ""},
             {"name of 201", 1, QString(201, 'n'), "x", "nombre of 201 characters; at most 200"},
             {"text of 10001", 1, "Ana", QString(10'001, 't'),
              "comentario of 10001 characters; at most 10000"},
         }},
    };
    for (const Configuracion& configuracion : configuraciones) {
        SCOPED_TRACE(configuracion.nombre);
        ServicioReferencia servicio(configuracion.opciones);
        ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
        RedLocal red;
        int via = 1;
        int guardados = 0;
        for (const Subida& subida : configuracion.subidas) {
            SCOPED_TRACE(subida.nombre);
            const Desenlace d = subir(red, servicio, subida, via);
            via += subida.registros;
            if (*subida.falta == '\0') {
                ASSERT_EQ(d.resultados, 1) << d.falta.faultString.toStdString();
                EXPECT_EQ(d.resultado, QVariant(subida.registros));
                guardados += subida.registros;
            } else {
                ASSERT_EQ(d.faltas, 1);
                EXPECT_EQ(d.falta.faultCode, "Server.Arguments.Invalid");
                EXPECT_TRUE(d.falta.faultString.contains(QLatin1String(subida.falta)))
                    << d.falta.faultString.toStdString();
            }
        }
        EXPECT_EQ(
            fixture::consultar(servicio.rutaBaseDeDatos(), "SELECT count(*) FROM comentarios"),
            QStringList{QString::number(guardados)});
    }
}

// One call on a fresh connection from `origen`; what came back.
struct Llamada {
    int estado = 0;
    QByteArray recibido;
};
Llamada llamar(quint16 puerto, const QString& origen, const QByteArray& peticion) {
    ConexionCruda c(puerto, origen);
    c.enviar(peticion);
    c.esperarRespuesta();
    return {c.estado(), c.recibido()};
}

TEST(LimitesServicio, UnaDireccionQuePasaDeSuCuentaPorMinutoEsperaYLasDemasNo) {
    ServicioReferencia servicio({"--peticiones-por-minuto", "3"});
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    const auto subida = [](int n) {
        return http::post(http::agregar(7, QStringLiteral("Ana"), QStringLiteral("Vez %1").arg(n)));
    };
    const QByteArray salud = "GET /salud HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const struct {
        const char* nombre;
        QString origen;
        QByteArray peticion;
        int estado;
    } casos[] = {
        {"first", "127.0.0.1", subida(1), 200},
        {"second", "127.0.0.1", subida(2), 200},
        {"third", "127.0.0.1", subida(3), 200},
        {"fourth in the minute", "127.0.0.1", subida(4), 429},
        // Whatever the path: a flood of wrong requests is a flood all the same.
        {"another path", "127.0.0.1", "GET /otra HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 429},
        // The load balancer asks for the health answer often; it is never counted.
        {"health answer", "127.0.0.1", salud, 200},
        {"another address", "127.0.0.2", subida(5), 200},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Llamada l = llamar(servicio.puerto(), caso.origen, caso.peticion);
        EXPECT_EQ(l.estado, caso.estado) << l.recibido.left(200).toStdString();
        if (caso.estado == 429) {
            static const QRegularExpression espera(QStringLiteral("\r\nRetry-After: (\\d+)\r\n"));
            const auto m = espera.match(QString::fromLatin1(l.recibido));
            ASSERT_TRUE(m.hasMatch()) << l.recibido.toStdString();
            EXPECT_GE(m.captured(1).toInt(), 1);
            EXPECT_LE(m.captured(1).toInt(), 60);
            EXPECT_TRUE(l.recibido.contains("more than 3 requests from this address in a minute"))
                << l.recibido.toStdString();
        }
    }
    EXPECT_EQ(fixture::consultar(servicio.rutaBaseDeDatos(),
                                 "SELECT comentario FROM comentarios ORDER BY id"),
              QStringList({"Vez 1", "Vez 2", "Vez 3", "Vez 5"}));
}

// Behind a load balancer every request comes from the balancer: for a balancer it trusts, the
// service counts the client the balancer names; from anyone else the header is not believed.
TEST(LimitesServicio, TrasUnBalanceadorDeConfianzaCuentaElClienteQueEsteNombra) {
    ServicioReferencia servicio(
        {"--peticiones-por-minuto", "2", "--proxy-de-confianza", "127.0.0.3"});
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    const auto desde = [](const char* reenviado) {
        QByteArray p = "GET /nada HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (*reenviado)
            p += "X-Forwarded-For: " + QByteArray(reenviado) + "\r\n";
        return p + "\r\n";
    };
    const struct {
        const char* nombre;
        QString origen;
        QByteArray peticion;
        int estado; // 404 when let through to the gateway's path check
    } casos[] = {
        {"client A first", "127.0.0.3", desde("198.51.100.7"), 404},
        // The last entry is the one the balancer added; the first is what the client claimed.
        {"client A second", "127.0.0.3", desde("203.0.113.1, 198.51.100.7"), 404},
        {"client A third", "127.0.0.3", desde("198.51.100.7"), 429},
        {"client B through the same balancer", "127.0.0.3", desde("198.51.100.8"), 404},
        {"the balancer itself, no header", "127.0.0.3", desde(""), 404},
        {"the balancer itself, a header that is no address", "127.0.0.3", desde("desconocido"),
         404},
        {"the balancer itself, once too often", "127.0.0.3", desde(""), 429},
        {"untrusted peer first", "127.0.0.4", desde("198.51.100.9"), 404},
        {"untrusted peer second", "127.0.0.4", desde("198.51.100.10"), 404},
        {"untrusted peer naming a new client", "127.0.0.4", desde("198.51.100.11"), 429},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Llamada l = llamar(servicio.puerto(), caso.origen, caso.peticion);
        EXPECT_EQ(l.estado, caso.estado) << l.recibido.left(200).toStdString();
    }
}

} // namespace
