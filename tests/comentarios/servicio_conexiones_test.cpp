// The reference service under clients that open connections and leave them unused, dribble
// their requests or all come at once: none of them keeps another client from being answered,
// and the server ends the connections that idle or crawl.
#include "ConexionCruda.h"
#include "ServicioReferencia.h"
#include "support/Espera.h"

#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Conexiones = std::vector<std::unique_ptr<ConexionCruda>>;

// One call on a fresh connection; its status code, 0 when nothing complete came back.
int llamar(quint16 puerto, int n) {
    ConexionCruda c(puerto);
    c.enviar(http::post(
        http::agregar(7, QStringLiteral("Rápida %1").arg(n), QStringLiteral("Me dejaron pasar"))));
    c.esperarRespuesta();
    return c.estado();
}

// The request line and a little of the headers: a client that has started and never finishes.
const QByteArray kCabecerasSinAcabar = "POST /backend/gateway.php HTTP/1.1\r\nHost: 127.";

TEST(ServicioConexiones, UnClienteRapidoEsAtendidoConSesentaYCuatroConexionesMudas) {
    ServicioReferencia servicio;
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    Conexiones mudas;
    for (int i = 0; i < 64; ++i) {
        mudas.push_back(std::make_unique<ConexionCruda>(servicio.puerto()));
        ASSERT_TRUE(mudas.back()->conectar());
    }
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(llamar(servicio.puerto(), n), 200) << "call " << n;
}

// Every place is taken by a client that is not getting anywhere; the time limits are long, so
// only the server's choice of whom to let go makes room.
TEST(ServicioConexiones, ConTodasLasPlazasOcupadasPorOciososElClienteRapidoEntra) {
    constexpr int plazas = 16;
    const struct {
        const char* nombre;
        std::function<void(ConexionCruda&, int)> ocio;
        int guardadosAntes;
    } casos[] = {
        {"silent", [](ConexionCruda&, int) {}, 0},
        {"headers one byte at a time",
         [](ConexionCruda& c, int) {
             c.enviar(kCabecerasSinAcabar);
             c.gotear(QByteArray(400, 'x'), 200);
         },
         0},
        {"kept alive after an answer",
         [](ConexionCruda& c, int i) {
             c.enviar(http::post(http::agregar(7, QStringLiteral("Ociosa %1").arg(i),
                                               QStringLiteral("Ya contesté"))));
             EXPECT_TRUE(c.esperarRespuesta());
             EXPECT_EQ(c.estado(), 200);
         },
         plazas},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ServicioReferencia servicio({"--conexiones-maximas", QString::number(plazas),
                                     "--plazo-cabeceras", "300", "--plazo-peticion", "300",
                                     "--espera-inactiva", "300"});
        ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
        Conexiones ociosas;
        for (int i = 0; i < plazas; ++i) {
            ociosas.push_back(std::make_unique<ConexionCruda>(servicio.puerto()));
            ASSERT_TRUE(ociosas.back()->conectar());
            caso.ocio(*ociosas.back(), i);
        }
        for (int n = 0; n < 8; ++n)
            EXPECT_EQ(llamar(servicio.puerto(), n), 200) << "call " << n;
        EXPECT_EQ(
            fixture::consultar(servicio.rutaBaseDeDatos(), "SELECT count(*) FROM comentarios"),
            QStringList{QString::number(caso.guardadosAntes + 8)});
    }
}

TEST(ServicioConexiones, ElServidorCierraLasConexionesOciosasYLasLentas) {
    ServicioReferencia servicio(
        {"--plazo-cabeceras", "1", "--plazo-peticion", "2", "--espera-inactiva", "1"});
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    const QByteArray peticion =
        http::post(http::agregar(7, QStringLiteral("Lenta"), QStringLiteral("Llegaré a tiempo")));
    const qsizetype finCabeceras = peticion.indexOf("\r\n\r\n") + 4;
    const struct {
        const char* nombre;
        std::function<void(ConexionCruda&)> conducta;
        int estado; // of the answer before the close; 0: closed without one
    } casos[] = {
        {"silent", [](ConexionCruda&) {}, 0},
        // Steady progress does not buy time: the headers have a deadline of their own.
        {"headers one byte at a time", [&](ConexionCruda& c) { c.gotear(peticion, 100); }, 408},
        {"body one byte at a time",
         [&](ConexionCruda& c) {
             c.enviar(peticion.left(finCabeceras));
             c.gotear(peticion.mid(finCabeceras), 100);
         },
         408},
        {"kept alive after an answer",
         [&](ConexionCruda& c) {
             c.enviar(peticion);
             EXPECT_TRUE(c.esperarRespuesta());
         },
         200},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ConexionCruda c(servicio.puerto());
        ASSERT_TRUE(c.conectar());
        caso.conducta(c);
        EXPECT_TRUE(c.esperarCierre(60000)) << "the server left the connection open";
        EXPECT_EQ(c.estado(), caso.estado) << c.recibido().left(120).toStdString();
    }
    // The short limits do not get in the way of a client that sends its request at once.
    EXPECT_EQ(llamar(servicio.puerto(), 0), 200);
}

// Clients that trickle their bodies hold no worker: while they crawl, others are answered, and
// each crawler is cut off by the whole request's time limit.
TEST(ServicioConexiones, LosCuerposGoteadosNoFrenanANadieYSeCortanASuPlazo) {
    ServicioReferencia servicio({"--plazo-peticion", "3"});
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    const QByteArray peticion =
        http::post(http::agregar(7, QStringLiteral("Lenta"), QStringLiteral("Gota a gota")));
    const qsizetype finCabeceras = peticion.indexOf("\r\n\r\n") + 4;
    Conexiones lentas;
    for (int i = 0; i < 32; ++i) {
        lentas.push_back(std::make_unique<ConexionCruda>(servicio.puerto()));
        lentas.back()->enviar(peticion.left(finCabeceras));
        lentas.back()->gotear(peticion.mid(finCabeceras), 500);
    }
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(llamar(servicio.puerto(), n), 200) << "call " << n;
    for (const auto& c : lentas) {
        EXPECT_TRUE(c->esperarCierre(60000));
        EXPECT_EQ(c->estado(), 408);
    }
    EXPECT_EQ(fixture::consultar(servicio.rutaBaseDeDatos(), "SELECT count(*) FROM comentarios"),
              QStringList{"8"});
}

TEST(ServicioConexiones, DoscientosClientesALaVezSonTodosAtendidos) {
    ServicioReferencia servicio;
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    constexpr int clientes = 200;
    Conexiones conexiones;
    for (int i = 0; i < clientes; ++i) {
        conexiones.push_back(std::make_unique<ConexionCruda>(servicio.puerto()));
        conexiones.back()->enviar(http::post(http::agregar(
            i, QStringLiteral("Autor %1").arg(i), QStringLiteral("Comentario %1").arg(i))));
    }
    esperarTodas(conexiones, 180000);
    QMap<int, int> estados;
    int guardados = 0;
    for (const auto& c : conexiones) {
        ++estados[c->estado()];
        guardados += http::guardados(c->cuerpo()) == 1;
    }
    QStringList cuantos; // "status x count"; status 0: a reset or no answer
    for (auto e = estados.cbegin(); e != estados.cend(); ++e)
        cuantos.append(QStringLiteral("%1 x %2").arg(e.key()).arg(e.value()));
    EXPECT_EQ(cuantos, QStringList{QStringLiteral("200 x %1").arg(clientes)});
    EXPECT_EQ(guardados, clientes);
    EXPECT_EQ(fixture::consultar(servicio.rutaBaseDeDatos(), "SELECT count(*) FROM comentarios"),
              QStringList{QString::number(clientes)});
}

} // namespace
