// Favourite schools, sectors and routes: stored rows, the flags of the guide's own objects and
// the composed favourites list.
#include "LibroDePrueba.h"
#include "support/GuiaAbierta.h"

#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/ScreenDataHold.h"
#include "storage/DAO.h"
#include "support/Espera.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using fixture::consultar;

TEST(Favoritos, LaListaComponeEscuelasSectoresYViasUnaSolaVez) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    ASSERT_TRUE(fixture::abrirSector(1, 11));
    Usuario* u = Usuario::getInstance();
    QAbstractItemModelTester tester(u->listaEscuelasFavoritas(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy compuesta(u, &Usuario::listaFavoritosChanged);

    // Every change reloads the favourites; while the statements follow one another the list is
    // composed once, after the last of them.
    u->addEscuelaFavorita(2);
    u->addEscuelaFavorita(1);
    u->addSectorFavorito(10);
    u->addViaFavorita(102);
    u->addViaFavorita(100);
    u->addViaFavorita(101);
    u->addViaFavorita(100);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(compuesta.count(), 1);

    const QStringList escuelas = libro::claseEId(*u->listaEscuelasFavoritas());
    const QStringList sectores = libro::claseEId(*u->listaSectoresFavoritos());
    const QStringList vias = libro::claseEId(*u->listaViasFavoritas());
    QStringList ordenadas = escuelas;
    ordenadas.sort();
    EXPECT_EQ(ordenadas, (QStringList{"escuela:1", "escuela:2"}));
    EXPECT_EQ(sectores, QStringList{"sector:10"});
    ordenadas = vias;
    ordenadas.sort();
    EXPECT_EQ(ordenadas, (QStringList{"via:100", "via:101", "via:102"}));
    EXPECT_EQ(libro::claseEId(*u->listaFavoritos()), escuelas + sectores + vias);
    EXPECT_EQ(u->listaEscuelasFavoritas()->size(), 2);

    // The guide's own objects carry the flags; the list records are records of their own.
    for (qint64 id : {1, 2})
        EXPECT_TRUE(Guia::getInstance()->getEscuela(id)->favorito()) << id;
    EXPECT_TRUE(Guia::getInstance()->getEscuela(1)->getSector(10)->favorito());
    EXPECT_FALSE(Guia::getInstance()->getEscuela(1)->getSector(11)->favorito());
    for (qint64 id : {100, 101})
        EXPECT_TRUE(fixture::viaDeLaGuia(1, 10, id)->favorito()) << id;
    EXPECT_TRUE(fixture::viaDeLaGuia(1, 11, 102)->favorito());
    EXPECT_EQ(u->listaFavoritos()->indexOf(Guia::getInstance()->getEscuela(1)), -1);

    EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                        "SELECT idVia, idUsuario, favorito FROM viasFavoritas ORDER BY idVia"),
              (QStringList{"100|1|1", "101|1|1", "102|1|1"}));
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM escuelas"), QStringList{"2"});
}

// A pair already stored, with or without its mark: adding keeps one row and sets the mark;
// deleting removes the row whatever the mark held.
TEST(Favoritos, AnadirGuardaUnaFilaYBorrarLaQuitaSeaCualSeaLaMarca) {
    struct Caso {
        const char* nombre;
        const char* filaPrevia;
        std::function<void()> anadir;
        std::function<void()> eliminar;
        const char* tabla;
        std::function<bool()> marca;
    };
    const Caso casos[] = {
        {"escuela", "INSERT INTO escuelas (idEscuela, idUsuario, favorito) VALUES (1, 1, 0);",
         [] { Guia::getInstance()->getEscuela(1)->addEscuelaAFavoritas(); },
         [] { Usuario::getInstance()->eliminarEscuelaDeFavoritas(1); }, "escuelas",
         [] { return Guia::getInstance()->getEscuela(1)->favorito(); }},
        {"sector", "INSERT INTO sectores (idSector, idUsuario, favorito) VALUES (10, 1, 0);",
         [] { Guia::getInstance()->getEscuela(1)->getSector(10)->addSectorAFavoritos(); },
         [] { Usuario::getInstance()->eliminaSectorDeFavoritos(10); }, "sectores",
         [] { return Guia::getInstance()->getEscuela(1)->getSector(10)->favorito(); }},
        {"via", "INSERT INTO viasFavoritas (idVia, idUsuario, favorito) VALUES (100, 1, 0);",
         [] { Usuario::getInstance()->addViaFavorita(100); },
         [] { Usuario::getInstance()->eliminarViaDeFavoritas(100); }, "viasFavoritas",
         [] { return fixture::viaDeLaGuia(1, 10, 100)->favorito(); }},
    };
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(), libro::usuarioPreparado());
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString tabla = QString::fromLatin1(c.tabla);
        for (bool conFilaPrevia : {false, true}) {
            SCOPED_TRACE(conFilaPrevia ? "with a stored unmarked pair" : "first time");
            if (conFilaPrevia)
                fixture::crearBaseDeDatos(carpetas.rutaUsuario(),
                                          QString::fromLatin1(c.filaPrevia));
            c.anadir();
            c.anadir();
            ASSERT_TRUE(espera::hastaBarreraLibre());
            EXPECT_TRUE(c.marca());
            EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT idUsuario, favorito FROM " + tabla),
                      QStringList{"1|1"});
            EXPECT_EQ(Usuario::getInstance()->listaFavoritos()->size(), 1);

            fixture::crearBaseDeDatos(carpetas.rutaUsuario(),
                                      "UPDATE " + tabla + " SET favorito = 0");
            c.eliminar();
            ASSERT_TRUE(espera::hastaBarreraLibre());
            EXPECT_FALSE(c.marca());
            EXPECT_TRUE(consultar(carpetas.rutaUsuario(), "SELECT * FROM " + tabla).isEmpty());
            EXPECT_TRUE(Usuario::getInstance()->listaFavoritos()->isEmpty());
        }
    }
}

// One route can be held as several records at once: the guide's, a search result, a completed
// entry, a favourites entry that a screen keeps after its list was reloaded. The mark belongs to
// the logbook, so every record of the route follows it whichever record was tapped, and two
// toggles give back the starting state, stored and shown.
TEST(Favoritos, CadaRegistroDeLaViaSigueASuMarcaEnAmbosSentidos) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Via* deLaGuia = fixture::abrirVia(1, 10, 100);
    ASSERT_NE(deLaGuia, nullptr);
    Via* otraDeLaGuia = fixture::viaDeLaGuia(1, 10, 101);
    ASSERT_NE(otraDeLaGuia, nullptr);
    Usuario* u = Usuario::getInstance();
    u->addViaCompletada(100, QStringLiteral("RP"), QStringLiteral("2024-03-07"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(u->listaViasCompletadas()->size(), 1);
    Via* completada = u->listaViasCompletadas()->en<Via>(0);
    Via resultado(100, QStringLiteral("Fisura"));
    resultado.setIdSector(10);
    resultado.setIdEscuela(1);
    // The favourites entry a route screen was opened with, kept after the list let it go.
    QPointer<Via> deLaLista;

    struct Paso {
        const char* que;
        std::function<void()> accion;
        bool favorita;
    };
    const Paso pasos[] = {
        {"added through a record outside the guide",
         [&] { DAO::getInstance()->addFavoritoAVia(&resultado); }, true},
        {"removed by id", [&] { u->eliminarViaDeFavoritas(100); }, false},
        {"added through the completed entry",
         [&] { DAO::getInstance()->addFavoritoAVia(completada); }, true},
        {"removed through the kept favourites entry",
         [&] { u->eliminarViaDeFavoritas(deLaLista->id()); }, false},
        {"added through the kept favourites entry",
         [&] { DAO::getInstance()->addFavoritoAVia(deLaLista); }, true},
        {"added again by id", [&] { u->addViaFavorita(100); }, true},
        {"removed once more", [&] { u->eliminarViaDeFavoritas(100); }, false},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        p.accion();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT idVia, favorito FROM viasFavoritas"),
                  p.favorita ? QStringList{"100|1"} : QStringList{});
        EXPECT_EQ(libro::claseEId(*u->listaViasFavoritas()),
                  p.favorita ? QStringList{"via:100"} : QStringList{});
        EXPECT_EQ(deLaGuia->favorito(), p.favorita);
        EXPECT_EQ(resultado.favorito(), p.favorita);
        EXPECT_EQ(completada->favorito(), p.favorita);
        if (!deLaLista && p.favorita) {
            deLaLista = u->listaViasFavoritas()->en<Via>(0);
            ScreenDataHold::hold(deLaLista);
        }
        ASSERT_FALSE(deLaLista.isNull());
        EXPECT_EQ(deLaLista->favorito(), p.favorita);
        // Another route of the same sector keeps its own mark.
        EXPECT_FALSE(otraDeLaGuia->favorito());
    }
    // Kept through every reload of the list, still the entry taken at first.
    EXPECT_EQ(u->listaViasFavoritas()->indexOf(deLaLista), -1);
    ScreenDataHold::release(deLaLista);
}

// Favourite schools stored in an earlier run are marked when the start-up has loaded the guide,
// and sectors and routes of another profile do not reach this one's lists where they are kept
// per profile.
TEST(Favoritos, LasEscuelasFavoritasSeMarcanAlCargarLaGuia) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral(
            "INSERT INTO escuelas (idEscuela, idUsuario, favorito) VALUES (2, 1, 1), (1, 1, 0);"
            "INSERT INTO viasFavoritas (idVia, idUsuario, favorito) VALUES (100, 2, 1), (101, 1, "
            "1);"
            "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) "
            "VALUES "
            "(101, 2, 1, 'vista', julianday('2024-01-02'));")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_TRUE(Guia::getInstance()->getEscuela(2)->favorito());
    EXPECT_FALSE(Guia::getInstance()->getEscuela(1)->favorito());
    EXPECT_EQ(libro::claseEId(*Usuario::getInstance()->listaEscuelasFavoritas()),
              QStringList{"escuela:2"});

    Usuario::getInstance()->getFavoritos();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ListaObjetos* vias = Usuario::getInstance()->listaViasFavoritas();
    ASSERT_EQ(libro::claseEId(*vias), QStringList{"via:101"});
    // Another profile's ascent does not make the route climbed for this one.
    EXPECT_FALSE(vias->en<Via>(0)->completada());
    EXPECT_EQ(vias->en<Via>(0)->escaladas()->size(), 0);
}

} // namespace
