// What running the service in production asks of it: a health answer a load balancer can poll,
// one log line per request that tells what was asked and how long it took and nothing of what
// was said, and a stop on SIGTERM that answers the requests under way before the process ends.
#include "ClusterPostgres.h"
#include "ConexionCruda.h"
#include "ServicioReferencia.h"
#include "support/Espera.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QByteArray kSalud = "GET /salud HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct Llamada {
    int estado = 0;
    QByteArray cuerpo;
};
Llamada llamar(quint16 puerto, const QByteArray& peticion) {
    ConexionCruda c(puerto);
    c.enviar(peticion);
    c.esperarRespuesta();
    return {c.estado(), c.cuerpo()};
}

TEST(OperacionesServicio, LaSaludDeUnArchivoSQLiteEsBuena) {
    ServicioReferencia servicio;
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    const struct {
        const char* nombre;
        QByteArray peticion;
        int estado;
        QByteArray cuerpo;
    } casos[] = {
        {"GET", kSalud, 200, "ok\n"},
        {"with a query", "GET /salud?desde=lb HTTP/1.1\r\nHost: x\r\n\r\n", 200, "ok\n"},
        {"POST", "POST /salud HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405,
         "the health answer takes GET only\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Llamada l = llamar(servicio.puerto(), caso.peticion);
        EXPECT_EQ(l.estado, caso.estado);
        EXPECT_EQ(l.cuerpo, caso.cuerpo);
    }
}

// The cluster is this test's own: stopping it must not touch the other tests' databases.
TEST(OperacionesServicio, ConPostgreSQLParadoLaSaludEsMalaYElServicioSigue) {
    QString motivo;
    const std::unique_ptr<ClusterPostgres> cluster = ClusterPostgres::arrancar(motivo);
    if (!cluster)
        GTEST_SKIP() << motivo.toStdString();
    const std::optional<QString> base = cluster->nuevaBase(motivo);
    ASSERT_TRUE(base) << motivo.toStdString();
    ServicioReferencia servicio({}, *base);
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();

    const struct {
        const char* nombre;
        std::function<void()> antes;
        int estado;
        QByteArray cuerpo;
    } pasos[] = {
        {"database up", [] {}, 200, "ok\n"},
        {"database stopped", [&] { cluster->parar(); }, 503, "the store cannot be reached\n"},
        // Still answering: the failed reconnection left the service serving.
        {"asked again", [] {}, 503, "the store cannot be reached\n"},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        paso.antes();
        const Llamada l = llamar(servicio.puerto(), kSalud);
        EXPECT_EQ(l.estado, paso.estado);
        EXPECT_EQ(l.cuerpo, paso.cuerpo);
    }
}

TEST(OperacionesServicio, UnaLineaDeRegistroPorPeticionSinNadaDeLoDicho) {
    ServicioReferencia servicio;
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    const QByteArray subida = http::post(
        http::agregar(7, QStringLiteral("Autora-Secreta"), QStringLiteral("Texto-Secreto")));
    const qsizetype finCabeceras = subida.indexOf("\r\n\r\n") + 4;
    const struct {
        const char* nombre;
        std::function<void(ConexionCruda&)> enviar;
        const char* linea; // after the time stamp and the address
        int msMinimos;
    } casos[] = {
        {"upload", [&](ConexionCruda& c) { c.enviar(subida); }, "POST /backend/gateway.php 200", 0},
        {"health with a query",
         [](ConexionCruda& c) {
             c.enviar("GET /salud?clave=Consulta-Secreta HTTP/1.1\r\nHost: x\r\n\r\n");
         },
         "GET /salud 200", 0},
        {"no such path",
         [](ConexionCruda& c) { c.enviar("GET /nada HTTP/1.1\r\nHost: x\r\n\r\n"); },
         "GET /nada 404", 0},
        {"not HTTP", [](ConexionCruda& c) { c.enviar("Texto-Secreto\r\n\r\n"); }, "- - 400", 0},
        // The time runs from the request's first byte: a slow upload shows as slow.
        {"slow upload",
         [&](ConexionCruda& c) {
             c.enviar(subida.left(finCabeceras));
             c.gotear(subida.mid(finCabeceras), 1000 / (subida.size() - finCabeceras) + 1);
         },
         "POST /backend/gateway.php 200", 900},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ConexionCruda c(servicio.puerto());
        caso.enviar(c);
        ASSERT_TRUE(c.esperarRespuesta());
    }
    servicio.pedirParada();
    ASSERT_EQ(servicio.esperarSalida(30000), 0);

    const QStringList lineas = servicio.registro().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), std::size(casos)) << servicio.registro().toStdString();
    static const QRegularExpression forma(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z 127\\.0\\.0\\.1 (.+) (\\d+) ms$"));
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        const auto m = forma.match(lineas[i]);
        ASSERT_TRUE(m.hasMatch()) << lineas[i].toStdString();
        EXPECT_EQ(m.captured(1), QLatin1String(casos[i].linea));
        EXPECT_GE(m.captured(2).toInt(), casos[i].msMinimos);
    }
    EXPECT_FALSE(servicio.registro().contains(QLatin1String("Secret")))
        << servicio.registro().toStdString();
}

TEST(OperacionesServicio, AlPedirleParadaContestaLoQueEstabaEnCursoYAcabaConCero) {
    ServicioReferencia servicio;
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    // A kept-alive client between requests: it has nothing to wait for, so it is let go.
    ConexionCruda ociosa(servicio.puerto());
    ociosa.enviar(http::post(http::agregar(7, QStringLiteral("Luis"), QStringLiteral("Antes"))));
    ASSERT_TRUE(ociosa.esperarRespuesta());

    // Asking for 100-continue shows when the service holds the headers and waits for the body.
    QByteArray peticion =
        http::post(http::agregar(7, QStringLiteral("Ana"), QStringLiteral("En curso")));
    const qsizetype finCabeceras = peticion.indexOf("\r\n\r\n") + 2;
    peticion.insert(finCabeceras, "Expect: 100-continue\r\n");
    const qsizetype finConExpect = peticion.indexOf("\r\n\r\n") + 4;
    ConexionCruda enCurso(servicio.puerto());
    enCurso.enviar(peticion.left(finConExpect + 5));
    const QByteArray continuar = "HTTP/1.1 100 Continue\r\n\r\n";
    ASSERT_TRUE(espera::hasta([&] { return enCurso.recibido().startsWith(continuar); }, 20000))
        << enCurso.recibido().toStdString();

    servicio.pedirParada();
    // Once the service has the signal it takes no new connection.
    EXPECT_TRUE(espera::hasta([&] { return !ConexionCruda(servicio.puerto()).conectar(); }, 20000));
    EXPECT_TRUE(ociosa.esperarCierre());

    enCurso.enviar(peticion.mid(finConExpect + 5));
    ASSERT_TRUE(espera::hasta(
        [&] { return http::primera(enCurso.recibido().mid(continuar.size())).has_value(); }, 20000))
        << enCurso.recibido().toStdString();
    const auto respuesta = http::primera(enCurso.recibido().mid(continuar.size()));
    EXPECT_EQ(respuesta->estado, 200);
    EXPECT_EQ(http::guardados(respuesta->cuerpo), 1);
    EXPECT_TRUE(enCurso.recibido().contains("\r\nConnection: close\r\n"));
    EXPECT_TRUE(enCurso.esperarCierre());

    EXPECT_EQ(servicio.esperarSalida(30000), 0);
    EXPECT_EQ(fixture::consultar(servicio.rutaBaseDeDatos(),
                                 "SELECT comentario FROM comentarios ORDER BY id"),
              QStringList({"Antes", "En curso"}));
}

} // namespace
