// The client against the reference service, over loopback, as the app uses it, on each store:
// the answers are the same whichever keeps the comments.
#include "Almacenes.h"
#include "Cliente.h"
#include "ClusterPostgres.h"
#include "ConexionCruda.h"
#include "ServicioReferencia.h"
#include "model/Comentario.h"
#include "services/VertiloNorvariaServices.h"
#include "services/amf/AmfArray.h"
#include "services/amf/AmfObject.h"
#include "support/Espera.h"

#include <QDateTime>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture that gives each test a fresh store of the kind named by the parameter, a service running
// on it and the app's own client pointed at that service. Most checks go through deVia and subir,
// which wait for the answer; tests that need to go below the client use the service's port or run
// SQL on its store.
class ServicioReferenciaTest : public ::testing::TestWithParam<Almacenaje> {
protected:
    void SetUp() override {
        QString motivo;
        const std::optional<QString> base = nuevaBase(GetParam(), motivo);
        // Without a store of this kind the test is skipped with the reason. The skip returns from
        // SetUp, so *base below is reached only when it holds a value.
        if (!base)
            GTEST_SKIP() << motivo.toStdString();
        servicio_ = std::make_unique<ServicioReferencia>(QStringList(), *base);
        // A fatal failure here keeps googletest from running the test body, so no test meets a
        // null cliente_.
        ASSERT_TRUE(servicio_->arrancado()) << servicio_->salida().toStdString();
        cliente_ = std::make_unique<VertiloNorvariaServices>(nullptr, &red_, 5000, 1 << 20,
                                                             QUrl(servicio_->base()));
    }

    // A fault is recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value. The list then comes back empty and the test goes on, so a test expecting an empty
    // list still fails on a fault.
    ListaComentariosGenerales deVia(qint64 idVia, const QString& fecha) {
        const Desenlace d = esperar(cliente_->getComentarios(idVia, fecha));
        EXPECT_EQ(d.resultados, 1)
            << d.falta.faultCode.toStdString() << " " << d.falta.faultDetail.toStdString();
        return d.resultado.value<ListaComentariosGenerales>();
    }

    // Uploads all the tuples (route, author, text) in one call and waits for its outcome. Nothing
    // is checked here: the caller looks at resultados or faltas.
    Desenlace subir(const QList<std::tuple<qint64, QString, QString>>& comentarios) {
        QList<Comentario*> lista;
        // The list passed to the client holds bare pointers; these owners keep the comments alive
        // until the wait is over.
        std::vector<std::unique_ptr<Comentario>> duenos;
        for (const auto& [via, nombre, texto] : comentarios) {
            // The date is a fixed one in the past, so a test that reads back today's date knows it
            // came from the service and not from the upload.
            duenos.push_back(std::make_unique<Comentario>(
                nombre, texto, QStringLiteral("2024-03-05 10:00:00"), QString(), via));
            lista.append(duenos.back().get());
        }
        return esperar(cliente_->agregarComentarios(lista));
    }

    // One "author: text" string per comment, in the order received, so a single comparison checks
    // content, count and order.
    static QStringList textos(const ListaComentariosGenerales& lista) {
        QStringList t;
        for (const auto& r : lista)
            t.append(r->nombre() + ": " + r->comentario());
        return t;
    }

    // Members are destroyed in reverse order: the client goes first, while the network object it
    // points to and the service still exist.
    std::unique_ptr<ServicioReferencia> servicio_;
    RedLocal red_;
    std::unique_ptr<VertiloNorvariaServices> cliente_;
};

TEST_P(ServicioReferenciaTest, GuardaUnaVezPorViaYDevuelveLosDeLaVia) {
    // Five records, four of them new. Only the second repeats route, author and text together; the
    // same text by Luis, or by Ana on route 9, is a comment of its own. The quotes and the SQL in
    // the fourth must come back as plain text.
    const Desenlace subida = subir({{7, "Ana", "Buena vía"},
                                    {7, "Ana", "Buena vía"},
                                    {7, "Luis", "Buena vía"},
                                    {9, "Ana", "Roca 'suelta' y \"ojo\"; DROP TABLE comentarios"},
                                    {9, "Ana", "Buena vía"}});
    ASSERT_EQ(subida.resultados, 1) << subida.falta.faultDetail.toStdString();
    EXPECT_EQ(subida.resultado.toInt(), 4) << "the repeated author and text on route 7 counts once";
    // Uploading the same again (two route screens in a row) stores nothing new.
    EXPECT_EQ(subir({{7, "Ana", "Buena vía"}}).resultado.toInt(), 0);

    const ListaComentariosGenerales via7 = deVia(7, QString());
    EXPECT_EQ(textos(via7), QStringList({"Ana: Buena vía", "Luis: Buena vía"}));
    EXPECT_EQ(
        textos(deVia(9, QString())),
        QStringList({"Ana: Roca 'suelta' y \"ojo\"; DROP TABLE comentarios", "Ana: Buena vía"}));
    EXPECT_TRUE(deVia(8, QString()).isEmpty());

    // Fatal, because the lines below index both elements.
    ASSERT_EQ(via7.size(), 2);
    const ComentariosGenerales& r = *via7[0];
    EXPECT_TRUE(r.isValid()) << r.validationFailureMessages().join(", ").toStdString();
    EXPECT_EQ(r.idVia(), "7");
    EXPECT_NE(r.id(), via7[1]->id());
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    // The service dates comments in UTC, day first. The time is checked only for its form, since
    // the exact second of storing is not known here.
    EXPECT_EQ(r.fechaComentario(), ahora.toString("dd-MM-yyyy"));
    EXPECT_TRUE(QTime::fromString(r.horaComentario(), "HH:mm:ss").isValid())
        << r.horaComentario().toStdString();
}

// The longest text the service takes, of letters that do not repeat in any pattern a store
// could compress away, is kept once like any other.
TEST_P(ServicioReferenciaTest, ElComentarioMasLargoSeGuardaEnteroYUnaVez) {
    // Each of the 34 characters is a single UTF-16 unit, so 10,000 picks give a text of exactly
    // 10,000 units, the default limit.
    const QString letras = QStringLiteral("abcdefghijklmnopqrstuvwxyzáéíóúñü ");
    QString largo;
    // A fixed seed makes the text the same on every run and on every store.
    quint32 semilla = 12345;
    for (int i = 0; i < 10'000; ++i) {
        // Unsigned arithmetic wraps at 2^32, which the generator relies on. The first step turns
        // 12345 into 3554416254.
        semilla = semilla * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat after a few
        // steps. For the first value, 3554416254 >> 16 is 54236, and 54236 % 34 is 6: the letter
        // 'g'.
        largo.append(letras[(semilla >> 16) % letras.size()]);
    }
    // The order matters, as each upload meets what the earlier ones stored. The third is also
    // 10,000 long, and its '!' is not in letras, so it is sure to differ from the first.
    const struct {
        QString texto;
        QVariant nuevos;
    } subidas[] = {
        {largo, 1},
        {largo, 0},                         // the same long text again is absorbed
        {largo.chopped(1) + QChar('!'), 1}, // differing in its last character: another comment
    };
    for (const auto& subida : subidas) {
        const Desenlace d = subir({{7, "Ana", subida.texto}});
        ASSERT_EQ(d.resultados, 1) << d.falta.faultDetail.toStdString();
        EXPECT_EQ(d.resultado, subida.nuevos);
    }
    const ListaComentariosGenerales via7 = deVia(7, QString());
    ASSERT_EQ(via7.size(), 2);
    // Compared whole, so a text cut short by the store would show.
    EXPECT_EQ(via7[0]->comentario(), largo);
}

TEST_P(ServicioReferenciaTest, ConFechaSoloLosGuardadosEseDiaODespues) {
    // The comment on route 8 gets a date inside the ranges asked for below, so it would turn up if
    // the date filter let go of the route.
    ASSERT_EQ(subir({{7, "Ana", "uno"}, {7, "Ana", "dos"}, {7, "Ana", "tres"}, {8, "Ana", "otra"}})
                  .resultados,
              1);
    // The service stamps each comment with the time it stored it; move them into the past.
    for (const char* cambio :
         {"UPDATE comentarios SET fecha = '2024-03-04 23:59:59' WHERE comentario = 'uno'",
          "UPDATE comentarios SET fecha = '2024-03-05 00:00:00' WHERE comentario = 'dos'",
          "UPDATE comentarios SET fecha = '2024-03-06 12:00:00' WHERE comentario = 'tres'",
          "UPDATE comentarios SET fecha = '2024-03-05 12:00:00' WHERE comentario = 'otra'"})
        ASSERT_TRUE(servicio_->ejecutarSql(QString::fromLatin1(cambio))) << cambio;
    // 'uno' and 'dos' lie one second apart on either side of midnight: asking from 05-03-2024 must
    // drop 23:59:59 of the 4th and keep 00:00:00 of the 5th. An empty date means no filter.
    const struct {
        const char* fecha;
        QStringList esperados;
    } casos[] = {
        {"", {"Ana: uno", "Ana: dos", "Ana: tres"}},
        {"05-03-2024", {"Ana: dos", "Ana: tres"}},
        {"06-03-2024", {"Ana: tres"}},
        {"07-03-2024", {}},
        {"01-01-2000", {"Ana: uno", "Ana: dos", "Ana: tres"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fecha);
        EXPECT_EQ(textos(deVia(7, QString::fromLatin1(caso.fecha))), caso.esperados);
    }
}

TEST_P(ServicioReferenciaTest, LasLlamadasMalasSonFaltasYNoGuardanNada) {
    // Takes raw AMF values rather than typed fields, so a case can put a null or a text where the
    // service expects something else.
    auto registro = [](AmfValue idObjeto, AmfValue nombre, AmfValue comentario) {
        auto o = AmfObject::anonymous();
        o->set("idObjeto", idObjeto);
        o->set("nombre", nombre);
        o->set("comentario", comentario);
        return AmfValue(o);
    };
    // A record with nothing wrong in it. It travels beside a bad one in two of the cases, to show
    // that a refused call does not store even its good part.
    const AmfValue bueno =
        registro(AmfValue::integer(7), AmfValue::string("Ana"), AmfValue::string("no debe quedar"));
    const auto lista = [](QList<AmfValue> l) { return AmfValue(AmfArray::create(l)); };
    // Each case departs from a good call in one respect, so the expected code can be tied to it.
    // "31-02-2024" has the right form but is no real day, and 10001 characters is one over the
    // default limit.
    const struct {
        const char* nombre;
        const char* destino;
        const char* operacion;
        QList<AmfValue> argumentos;
        const char* codigo;
    } casos[] = {
        {"unknown destination",
         "OtroServicio",
         "getComentarios",
         {AmfValue::integer(7), AmfValue::string("")},
         "Server.Destination.Unknown"},
        {"unknown operation",
         "VertiloNorvariaServices",
         "borrarTodo",
         {},
         "Server.Operation.Unknown"},
        {"id as text",
         "VertiloNorvariaServices",
         "getComentarios",
         {AmfValue::string("7"), AmfValue::string("")},
         "Server.Arguments.Invalid"},
        {"date year first",
         "VertiloNorvariaServices",
         "getComentarios",
         {AmfValue::integer(7), AmfValue::string("2024-03-05")},
         "Server.Arguments.Invalid"},
        {"no such day",
         "VertiloNorvariaServices",
         "getComentarios",
         {AmfValue::integer(7), AmfValue::string("31-02-2024")},
         "Server.Arguments.Invalid"},
        {"missing date",
         "VertiloNorvariaServices",
         "getComentarios",
         {AmfValue::integer(7)},
         "Server.Arguments.Invalid"},
        {"not a list",
         "VertiloNorvariaServices",
         "agregarComentarios",
         {bueno},
         "Server.Arguments.Invalid"},
        {"one record without text",
         "VertiloNorvariaServices",
         "agregarComentarios",
         {lista(
             {bueno, registro(AmfValue::integer(7), AmfValue::string("Ana"), AmfValue::null())})},
         "Server.Arguments.Invalid"},
        {"one record with a text id",
         "VertiloNorvariaServices",
         "agregarComentarios",
         {lista({bueno,
                 registro(AmfValue::string("7"), AmfValue::string("Ana"), AmfValue::string("x"))})},
         "Server.Arguments.Invalid"},
        {"text with U+0000",
         "VertiloNorvariaServices",
         "agregarComentarios",
         {lista({registro(AmfValue::integer(7), AmfValue::string("Ana"),
                          AmfValue::string(QStringLiteral("antes") + QChar(0) + "después"))})},
         "Server.Arguments.Invalid"},
        {"text too long",
         "VertiloNorvariaServices",
         "agregarComentarios",
         {lista({registro(AmfValue::integer(7), AmfValue::string("Ana"),
                          AmfValue::string(QString(10001, 'a')))})},
         "Server.Arguments.Invalid"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The calls are sent through a bare RemoteObject, which takes any destination, operation
        // and arguments. A new one per case makes connected() below speak of that case alone.
        RemoteObject ro(&red_);
        ro.setEndpoint(cliente_->serviceControl()->endpoint());
        ro.setDestination(caso.destino);
        ro.setSource(caso.destino);
        ro.addOperation(Operation{caso.operacion, nullptr});
        const Desenlace d = esperar(ro.send(caso.operacion, caso.argumentos));
        ASSERT_EQ(d.faltas, 1);
        EXPECT_EQ(d.falta.faultCode, caso.codigo) << d.falta.faultString.toStdString();
        EXPECT_TRUE(ro.connected()) << "the ping must have gone through";
    }
    // The good records were all for route 7, so an empty list here shows that none was kept.
    EXPECT_TRUE(deVia(7, QString()).isEmpty());
}

// The default setting names the host "localhost", which resolves to IPv6 as well as IPv4.
TEST_P(ServicioReferenciaTest, ElNombreLocalhostLlegaAlServicio) {
    // Differs from the fixture's client only in naming the host instead of using the service's own
    // base address.
    VertiloNorvariaServices cliente(
        nullptr, &red_, 5000, 1 << 20,
        QUrl(QStringLiteral("http://localhost:%1").arg(servicio_->puerto())));
    const Desenlace d = esperar(cliente.autorizar());
    ASSERT_EQ(d.resultados, 1) << d.falta.faultDetail.toStdString();
    EXPECT_EQ(d.resultado, QVariant(true));
}

// Below the gateway, HTTP itself: what the service refuses and that it keeps serving after.
TEST_P(ServicioReferenciaTest, RechazaPeticionesHttpMalasYSigueSirviendo) {
    const QByteArray amf = "Content-Type: application/x-amf\r\n";
    const struct {
        const char* nombre;
        // The garbage body contains zero bytes, so it is built with an explicit length of 5; as a
        // C string it would end at the first one. The oversized case sends only headers: the
        // refusal has to come from the announced 2,000,000 bytes, without waiting for them.
        QByteArray peticion;
        const char* estado;
    } casos[] = {
        {"GET", "GET /backend/gateway.php HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405"},
        {"other path",
         "POST /gateway.php HTTP/1.1\r\nHost: x\r\n" + amf + "Content-Length: 0\r\n\r\n",
         "HTTP/1.1 404"},
        {"not AMF",
         "POST /backend/gateway.php HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
         "Content-Length: 2\r\n\r\nhi",
         "HTTP/1.1 415"},
        {"garbage body",
         "POST /backend/gateway.php HTTP/1.1\r\nHost: x\r\n" + amf + "Content-Length: 5\r\n\r\n" +
             QByteArray("\x00\x03\x00\x00\x00", 5),
         "HTTP/1.1 400"},
        {"over the size limit",
         "POST /backend/gateway.php HTTP/1.1\r\nHost: x\r\n" + amf +
             "Content-Length: 2000000\r\n\r\n",
         "HTTP/1.1 413"},
        {"chunked",
         "POST /backend/gateway.php HTTP/1.1\r\nHost: x\r\n" + amf +
             "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "HTTP/1.1 501"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, servicio_->puerto());
        ASSERT_TRUE(s.waitForConnected(5000));
        s.write(caso.peticion);
        QByteArray respuesta;
        // The answer may arrive in pieces, so they are gathered until the blank line that ends the
        // headers. The result of the wait is not looked at: after a timeout the status check below
        // fails and prints what came.
        espera::hasta(
            [&] {
                respuesta += s.readAll();
                return respuesta.contains("\r\n\r\n");
            },
            5000);
        EXPECT_TRUE(respuesta.startsWith(caso.estado)) << respuesta.left(80).toStdString();
    }
    // After all the refusals an ordinary client call must still succeed.
    EXPECT_EQ(esperar(cliente_->autorizar()).resultado, QVariant(true));
}

// The database ends the service's connection (a restart, a failover, an administrator): the
// next call connects again and is served, and no comment is lost or doubled by the retry.
TEST(ServicioPostgres, TrasPerderLaConexionLaSiguienteLlamadaSeSirve) {
    QString motivo;
    const std::optional<QString> base = nuevaBase(Almacenaje::Postgres, motivo);
    if (!base)
        GTEST_SKIP() << motivo.toStdString();
    ServicioReferencia servicio({}, *base);
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    // Every call uses a new HTTP connection, so the only thing carried from one to the next is the
    // service's own link to the database.
    const auto llamar = [&](const QByteArray& amf) {
        ConexionCruda c(servicio.puerto());
        c.enviar(http::post(amf));
        EXPECT_TRUE(c.esperarRespuesta());
        return c.cuerpo();
    };
    // Ends every session on this database except the one running the query, and counts them. The
    // expected "1" shows that the service held a single connection and that it was the one cut.
    const char* cortar = "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                         " WHERE datname = current_database() AND pid <> pg_backend_pid()";
    ASSERT_EQ(ClusterPostgres::consultar(*base, cortar), QStringList{"1"});
    EXPECT_EQ(http::guardados(llamar(http::agregar(7, "Ana", "Tras el corte"))), 1);
    // Cut again before the read, so both a write and a read are tried on a lost connection. The
    // count is "1" once more because the write above had reconnected.
    ASSERT_EQ(ClusterPostgres::consultar(*base, cortar), QStringList{"1"});
    const std::optional<QStringList> lista = http::comentarios(llamar(http::consulta(7)));
    ASSERT_TRUE(lista);
    // Exactly one: none would mean the write was lost, two that the retry stored it twice.
    ASSERT_EQ(lista->size(), 1);
    EXPECT_TRUE(lista->first().endsWith("Ana: Tras el corte"));
}

// Runs each TEST_P above once per store. The lost connection test is a plain TEST because it
// concerns PostgreSQL alone.
INSTANTIATE_TEST_SUITE_P(Almacenes, ServicioReferenciaTest,
                         ::testing::Values(Almacenaje::Sqlite, Almacenaje::Postgres),
                         nombreAlmacenaje);

} // namespace
