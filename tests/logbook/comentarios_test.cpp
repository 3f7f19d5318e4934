// Own and shared comments of a route, the pending own comments and their deletion.
#include "LibroDePrueba.h"
#include "support/GuiaAbierta.h"

#include "model/Comentario.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "storage/DAO.h"
#include "support/Espera.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

using fixture::consultar;

// Renders each comment as "author: text" in list order, so one comparison covers authors, texts
// and sequence.
QStringList vistos(const Via& via) {
    return libro::textos(*via.comentarios(), [](QObject* o) {
        auto* c = static_cast<Comentario*>(o);
        return c->nombre() + QStringLiteral(": ") + c->comentario();
    });
}

// Opening a sector must fill each route's list with the stored comments of both profiles first and
// the shared ones after them, without repeating a text.
TEST(Comentarios, AlAbrirUnSectorCadaViaTraeLosPropiosYLuegoLosCompartidos) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral(
            "INSERT INTO comentariosGenerales (idVia, nombre, comentario, fechaActualizacion) "
            "VALUES "
            "(100, 'Luis', 'Compartido', '2024-05-06 07:08:09'), (100, 'Eva', 'Igual', '2024-05-06 "
            "07:08:09');"
            "INSERT INTO comentariosVias (idVia, idUsuario, comentario, fecha) VALUES "
            "(100, 1, 'Propio', '2024-03-07 10:11:12'), (100, 2, 'Igual', '2024-03-07 10:11:12'),"
            "(101, 1, 'De la otra', '2024-03-07 10:11:12');")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    // The routes' comments are read when their sector is opened, so this must come before any look
    // at the lists.
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    Via* via = fixture::viaDeLaGuia(1, 10, 100);
    // The same text by two authors is shown once, the first one read.
    EXPECT_EQ(vistos(*via), (QStringList{"Rocas: Propio", "Ana: Igual", "Luis: Compartido"}));
    // An own comment carries its moment in fecha and hora, and the stored "2024-03-07 10:11:12" is
    // split into a day-month-year date and a time. A shared one fills fechaActualizacion and
    // horaActualizacion instead, and the pair that does not apply stays null.
    auto* propio = via->comentarios()->en<Comentario>(0);
    EXPECT_EQ(propio->fecha(), QStringLiteral("07-03-2024"));
    EXPECT_EQ(propio->hora(), QStringLiteral("10:11:12"));
    EXPECT_EQ(propio->idObjeto(), 100);
    EXPECT_TRUE(propio->fechaActualizacion().isNull());
    auto* compartido = via->comentarios()->en<Comentario>(2);
    EXPECT_TRUE(compartido->fecha().isNull());
    EXPECT_TRUE(compartido->hora().isNull());
    EXPECT_EQ(compartido->fechaActualizacion(), QStringLiteral("06-05-2024"));
    EXPECT_EQ(compartido->horaActualizacion(), QStringLiteral("07:08:09"));
    EXPECT_EQ(vistos(*fixture::viaDeLaGuia(1, 10, 101)), QStringList{"Rocas: De la otra"});

    // Asking again adds nothing that is already shown.
    via->getComentarios();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Still the same three: the second reading finds its texts already in the list and skips them.
    EXPECT_EQ(via->comentarios()->size(), 3);
}

// Typed comments, names and comments from the service reach the engine as bound values: they
// are stored and shown as typed and change no other row.
TEST(Comentarios, LosTextosDeFueraSeGuardanYSeMuestranTalCual) {
    // The comment and the ascent on route 102 are bystanders: no text below is aimed at them, so
    // any change there would mean that a text had been run as SQL.
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral(
            "INSERT INTO comentariosVias (idVia, idUsuario, comentario) VALUES (102, 2, 'Intacto');"
            "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) "
            "VALUES "
            "(102, 1, 1, 'vista', julianday('2024-03-07'));")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    Via* propia = fixture::viaDeLaGuia(1, 10, 100);
    Via* compartida = fixture::viaDeLaGuia(1, 10, 101);
    // Watches the list from before the first comment is added, so each single insertion is
    // checked.
    QAbstractItemModelTester tester(propia->comentarios(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

    QStringList esperadosPropios;
    QStringList esperadosCompartidos;
    // Each text takes three roles: own comment on one route, and both author and comment of a
    // shared one on the other. The two routes are kept apart so that their lists can be compared
    // separately.
    for (const QString& texto : libro::textosHostiles()) {
        propia->addComentario(texto);
        esperadosPropios << QStringLiteral("Rocas: ") + texto;
        Usuario::getInstance()->addComentarioGeneral(texto, compartida, texto);
        esperadosCompartidos << texto + QStringLiteral(": ") + texto;
    }
    // This comment appears under the profile's name, "Rocas". Its author and text differ, so the
    // count of shared rows with nombre equal to comentario leaves it out.
    DAO::getInstance()->addComentarioAVia(compartida, QStringLiteral("O'Brien dijo \"sí\""));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    // Own comments must appear in the order they were typed; the shared ones are sorted on both
    // sides, so their order is not checked.
    EXPECT_EQ(vistos(*propia), esperadosPropios);
    QStringList compartidos = vistos(*compartida);
    compartidos.sort();
    esperadosCompartidos << QStringLiteral("Rocas: O'Brien dijo \"sí\"");
    esperadosCompartidos.sort();
    EXPECT_EQ(compartidos, esperadosCompartidos);

    // The shown lists could be right while the stored text is not, so the file is read as well.
    QStringList guardados = consultar(carpetas.rutaUsuario(),
                                      "SELECT comentario FROM comentariosVias WHERE idVia = 100");
    QStringList hostiles = libro::textosHostiles();
    guardados.sort();
    hostiles.sort();
    EXPECT_EQ(guardados, hostiles);
    EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                        "SELECT count(*) FROM comentariosGenerales WHERE nombre = comentario"),
              QStringList{QString::number(libro::textosHostiles().size())});
    EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                        "SELECT idUsuario, comentario FROM comentariosVias WHERE idVia = 102"),
              QStringList{"2|Intacto"});
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM viasCompletadas"),
              QStringList{"1"});
    // The profile names must also survive, as the texts pass through the same database.
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT usuario FROM usuarios ORDER BY id"),
              (QStringList{"Rocas", "Ana"}));
}

// The pending list holds the comments of the profile in use across all routes, here 100 and 102,
// and deleting them must leave the other profile's comment on route 100.
TEST(Comentarios, LosPendientesSonLosDelPerfilYTrasBorrarlosNoQuedaNinguno) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral(
            "INSERT INTO comentariosVias (idVia, idUsuario, comentario, fecha) VALUES "
            "(100, 1, 'Uno', '2024-03-07 10:11:12'), (102, 1, 'Dos', '2024-03-08 10:11:12'),"
            "(100, 2, 'De Ana', '2024-03-09 10:11:12');")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Usuario* u = Usuario::getInstance();
    u->getComentariosViasUsuario();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ListaObjetos* pendientes = u->listaComentariosDelUsuario();
    QStringList vistos = libro::textos(*pendientes, [](QObject* o) {
        auto* c = static_cast<Comentario*>(o);
        // In this list fecha keeps the stored text whole, date and time together, and hora is
        // null, unlike in the comments of an opened route. idObjeto is the id of the commented
        // route.
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(c->nombre(), c->comentario(), c->fecha(), QString::number(c->idObjeto()),
                 c->hora().isNull() ? "none" : c->hora());
    });
    vistos.sort();
    EXPECT_EQ(vistos, (QStringList{"Rocas|Dos|2024-03-08 10:11:12|102|none",
                                   "Rocas|Uno|2024-03-07 10:11:12|100|none"}));
    EXPECT_EQ(pendientes->en<Comentario>(0)->fechaActualizacion(), QStringLiteral(""));

    // Deletion and new reading are issued back to back with a single wait after both. The list is
    // empty only if the reading sees the result of the deletion, so their order matters.
    u->eliminarComentariosUsuario();
    u->getComentariosViasUsuario();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(u->listaComentariosDelUsuario()->isEmpty());
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT comentario FROM comentariosVias"),
              QStringList{"De Ana"});
}

// What an accepted upload deletes is named by row id: the profile's other own comments, those
// of another profile and those on the same route stay.
TEST(Comentarios, BorrarPorIdQuitaSoloEsasFilasDelPerfil) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral(
            "INSERT INTO comentariosVias (id, idVia, idUsuario, comentario) VALUES "
            "(11, 100, 1, 'Uno'), (12, 100, 1, 'Dos'), (13, 102, 1, 'Tres'), (14, 100, 2, "
            "'De Ana');")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Usuario* u = Usuario::getInstance();
    u->getComentariosViasUsuario();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // The pending comments must carry their row ids, because those ids are what the deletion below
    // is given.
    QStringList ids = libro::textos(*u->listaComentariosDelUsuario(), [](QObject* o) {
        auto* c = static_cast<Comentario*>(o);
        return QString::number(c->idComentario()) + u'|' + c->comentario();
    });
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"11|Uno", "12|Dos", "13|Tres"}));

    // The cases run in order on one database and each starts from what the last one left. An empty
    // list deletes nothing, unlike the call without arguments, which deletes all the profile's
    // comments. Row 14 belongs to profile 2 and stays even when named. After 11 and 13 are gone,
    // asking for 11 and 12 still removes 12.
    const struct {
        const char* nombre;
        QList<qint64> ids;
        QStringList quedan;
    } casos[] = {
        {"none", {}, {"11|Uno", "12|Dos", "13|Tres", "14|De Ana"}},
        {"another profile's row", {14}, {"11|Uno", "12|Dos", "13|Tres", "14|De Ana"}},
        {"two of three", {11, 13}, {"12|Dos", "14|De Ana"}},
        {"one already gone", {11, 12}, {"14|De Ana"}},
    };
    for (const auto& caso : casos) {
        u->eliminarComentariosUsuario(caso.ids);
        // Waiting inside the loop makes each check see its own deletion and not a later one.
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                            "SELECT id, comentario FROM comentariosVias ORDER BY id"),
                  caso.quedan)
            << caso.nombre;
    }
}

} // namespace
