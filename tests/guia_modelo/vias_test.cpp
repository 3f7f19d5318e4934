// Routes: grade notation, the merge of joined rows into route records, and a sector's routes.
#include "GuiaDePrueba.h"

#include "app/DatosView.h"
#include "model/Comentario.h"
#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Grado.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "storage/Semaforo.h"
#include "support/Espera.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks how stored grades are shown and valued, how rows become Via records, and how a sector
// fills its list from the database. The merge tests build FilasSQL by hand and pass them to
// Via::completaDatosVias, whose second argument switches from one record per route to one per row.
// The sector tests start the application on a guide made from kFilas and wait with
// espera::hastaBarreraLibre after each read, because the lists fill only later. Both groups
// compare whole records through descripcion, which flattens a route and its ascents into one text.
TEST(Grados, FormaDeMostrarYValor) {
    struct Romano {
        QString guardado;
        QString mostrado;
    };
    // Only a first character from 1 to 5 becomes a numeral and the rest is copied: 2b gives IIb
    // and 10 gives I0, while 0, 6a and a1 come back as stored.
    const Romano romanos[] = {
        {"1", "I"},   {"2b", "IIb"}, {"3+", "III+"}, {"4", "IV"},  {"4+", "IV+"},
        {"5+", "V+"}, {"6a", "6a"},  {"6a+", "6a+"}, {"9c", "9c"}, {"?", "?"},
        {"0", "0"},   {"a1", "a1"},  {"10", "I0"},   {"", ""},
    };
    for (const Romano& c : romanos)
        EXPECT_EQ(Via::convierteGradoARomano(c.guardado), c.mostrado) << c.guardado.toStdString();
    // A null QString compares equal to an empty one, so the table cannot tell them apart and
    // isNull has to be asked separately.
    EXPECT_TRUE(Via::convierteGradoARomano(QString()).isNull()); // no grade shows nothing

    struct Valor {
        QString texto;
        int valor;
    };
    // A numeral counts only as the whole text and in capitals, so IV+ and iv give 0. Other text
    // must be a complete number, spaces around it allowed, and is cut toward zero: 6.9 gives 6 and
    // -3.7 gives -3. A number too large for an int, such as 1e99, gives 0.
    const Valor valores[] = {{"I", 1}, {"II", 2},  {"III", 3}, {"IV", 4},    {"V", 5},
                             {"7", 7}, {"6.9", 6}, {" 8 ", 8}, {"-3.7", -3}, {"?", 0},
                             {"", 0},  {"6a", 0},  {"IV+", 0}, {"iv", 0},    {"1e99", 0}};
    for (const Valor& c : valores)
        EXPECT_EQ(Grado::valor(c.texto), c.valor) << c.texto.toStdString();
}

TEST(Grados, EscribirElNivelGuardaElTextoSalvoSiEsLaFormaMostrada) {
    Via via(1, QStringLiteral("x"), QStringLiteral("4+"));
    QSignalSpy cambios(&via, &Via::nivelChanged);
    EXPECT_EQ(via.nivel(), QStringLiteral("IV+"));

    // IV+ is what nivel() already returns for the stored 4+, so writing it back keeps the code and
    // emits nothing. Storing it would replace the digit form with the numeral.
    via.setNivel(QStringLiteral("IV+"));
    EXPECT_EQ(via.nivelGuardado(), QStringLiteral("4+"));
    EXPECT_EQ(cambios.count(), 0);

    via.setNivel(QStringLiteral("6a"));
    ASSERT_EQ(cambios.count(), 1);
    // The signal carries the old and new grades as shown: the first argument is IV+ although 4+
    // was stored.
    EXPECT_EQ(cambios.at(0).at(0).toString(), QStringLiteral("IV+"));
    EXPECT_EQ(cambios.at(0).at(1).toString(), QStringLiteral("6a"));

    // Digits are accepted as input too: 5 differs from the shown 6a, so it is stored and then read
    // back as V.
    via.setNivel(QStringLiteral("5"));
    EXPECT_EQ(via.nivel(), QStringLiteral("V"));
    EXPECT_EQ(cambios.count(), 2);
}

// Rows built with these names must give their values in this order. Here longitud is the GPS
// longitude, while longitudVia is the length of the route in metres.
const QStringList kColumnas{"id",       "nombre",       "nivel",      "longitud",     "latitud",
                            "altitud",  "precisionHor", "idSector",   "idEscuela",    "longitudVia",
                            "favorito", "completado",   "idEscalada", "tipoEscalada", "fecha"};

// Four rows for three routes, 7, 9 and 8. Their ids do not ascend, so order of appearance can be
// told from order by id.
FilasSQL filasDeDosVias() {
    const QVariant nulo;
    return guia::filas(
        kColumnas,
        {{7, "Siete", "4+", -6.3, 39.4, 450, 3, 10, 1, 25, 1, 1, 41, "A vista", "07-03-2024"},
         // Only the ascent of a later row of the same route is used.
         {7, "Otro nombre", "9", 0, 0, 0, 0, 0, 0, 0, nulo, nulo, 42, "Top rope", "01-04-2024"},
         {9, "Nueve", nulo, -6.1, 39.1, 400, 2, 10, 1, nulo, nulo, nulo, nulo, nulo, nulo},
         // An empty climbing type is no ascent.
         {8, "Ocho", "?", 0, 0, 0, 0, 10, 1, 12, 0, 0, nulo, "", nulo}});
}

// The engine gives the ascents of one route in no fixed order; a read from the database sorts them.
QString descripcion(const Via& v, bool ordenarEscaladas = false) {
    QStringList escaladas;
    for (QObject* o : v.escaladas()->objetos()) {
        auto* e = static_cast<Escalada*>(o);
        escaladas
            << QStringLiteral("%1 %2 %3").arg(e->id()).arg(e->tipoEscalada(), e->fechaEscalada());
    }
    // Each arg call fills the lowest-numbered markers still open, so the calls must keep the order
    // of the template. The optional sort works on the local list and compares text: an ascent with
    // id 10 would come before one with id 2.
    return QStringLiteral("%1 %2 [%3] %4,%5,%6,%7 s%8 e%9 %10m fav%11 comp%12 {%13}")
        .arg(v.id())
        .arg(v.nombre(), v.nivel())
        .arg(v.puntoGPS.longitud)
        .arg(v.puntoGPS.latitud)
        .arg(v.puntoGPS.altitud)
        .arg(v.puntoGPS.precision)
        .arg(v.idSector())
        .arg(v.idEscuela())
        .arg(v.longitudVia())
        .arg(v.favorito())
        .arg(v.completada())
        .arg((ordenarEscaladas ? (escaladas.sort(), escaladas) : escaladas)
                 .join(QStringLiteral("; ")));
}

TEST(CompletaDatosVias, AlFusionarUnaViaPorIdConSusEscaladasEnOrdenDeAparicion) {
    const Via::Lista vias = Via::completaDatosVias(filasDeDosVias());
    ASSERT_EQ(vias.size(), 3u);
    EXPECT_EQ(descripcion(*vias[0]), "7 Siete [IV+] -6.3,39.4,450,3 s10 e1 25m fav1 comp1 "
                                     "{41 A vista 07-03-2024; 42 Top rope 01-04-2024}");
    // The nulls in this row become an empty grade, a length of 0 and two false flags.
    EXPECT_EQ(descripcion(*vias[1]), "9 Nueve [] -6.1,39.1,400,2 s10 e1 0m fav0 comp0 {}");
    EXPECT_EQ(descripcion(*vias[2]), "8 Ocho [?] 0,0,0,0 s10 e1 12m fav0 comp0 {}");
    // In the merged form the ascents are in escaladas(), so the single escalada() stays null even
    // for route 7, which has two.
    for (const auto& v : vias)
        EXPECT_EQ(v->escalada(), nullptr);
}

// Rows of one merge need not share their columns' order: each is read by its own names.
TEST(CompletaDatosVias, FilasConLasColumnasEnOtroOrdenSeLeenPorSusNombres) {
    QStringList alReves = kColumnas;
    std::reverse(alReves.begin(), alReves.end());
    const QVariant nulo;
    // One merge receives a row in the usual order and two in reverse. If column positions were
    // taken from the first row alone, the id 7 at the end of the second would be read as a date.
    FilasSQL filas = guia::filas(kColumnas, {{7, "Siete", "4+", -6.3, 39.4, 450, 3, 10, 1, 25, 1, 1,
                                              41, "A vista", "07-03-2024"}});
    filas += guia::filas(
        alReves,
        {{"01-04-2024", "Top rope", 42, nulo, nulo, 0, 0, 0, 0, 0, 0, 0, "9", "Otro nombre", 7},
         {nulo, nulo, nulo, 0, 1, 12, 1, 10, 2, 400, 39.1, -6.1, nulo, "Nueve", 9}});
    const Via::Lista vias = Via::completaDatosVias(filas);
    ASSERT_EQ(vias.size(), 2u);
    EXPECT_EQ(descripcion(*vias[0]), "7 Siete [IV+] -6.3,39.4,450,3 s10 e1 25m fav1 comp1 "
                                     "{41 A vista 07-03-2024; 42 Top rope 01-04-2024}");
    EXPECT_EQ(descripcion(*vias[1]), "9 Nueve [] -6.1,39.1,400,2 s10 e1 12m fav1 comp0 {}");
    // A route without ascents still offers its lists, the same ones at every read.
    EXPECT_EQ(vias[1]->escaladas(), vias[1]->escaladas());
    EXPECT_EQ(vias[1]->comentarios(), vias[1]->comentarios());
    // The list is a QObject child of its route and is destroyed with it, so a pointer to it must
    // not outlive the Via.
    EXPECT_EQ(vias[1]->escaladas()->parent(), vias[1].get());
    EXPECT_FALSE(vias[1]->existeComentario(QString(), QStringLiteral("x")));
}

// Rows of one route need not follow each other, nor come by id: each row joins the route of
// its id wherever that route first appeared, in order of first appearance.
TEST(CompletaDatosVias, LasFilasDeUnaViaSeFundenEstenDondeEsten) {
    struct Caso {
        QList<int> ids; // one row each; its ascent's id is its position
        QStringList esperadas;
    };
    const Caso casos[] = {
        {{1, 1, 2, 2, 3}, {"1:0,1", "2:2,3", "3:4"}},
        {{3, 1, 3, 2, 1}, {"3:0,2", "1:1,4", "2:3"}},
        {{1, 2, 3, 2, 1, 4, 4, 3}, {"1:0,4", "2:1,3", "3:2,7", "4:5,6"}},
        {{2, 2, 1, 2}, {"2:0,1,3", "1:2"}},
        {{5}, {"5:0"}},
    };
    for (const Caso& caso : casos) {
        QList<QVariantList> valores;
        // The ascent id is 100 plus the row's position, which keeps row 0 apart from id 0, the
        // value of an ascent without an id. The 100 is taken off again below, so 3:0,2 means that
        // route 3 was built from rows 0 and 2.
        for (int i = 0; i < caso.ids.size(); ++i)
            valores.append({caso.ids[i], 100 + i, "vista"});
        // The rows carry three columns only, so the merge also has to work when the other route
        // data is absent.
        const Via::Lista vias =
            Via::completaDatosVias(guia::filas({"id", "idEscalada", "tipoEscalada"}, valores));
        QStringList vistas;
        for (const auto& v : vias) {
            QStringList escaladas;
            for (QObject* o : v->escaladas()->objetos())
                escaladas << QString::number(static_cast<Escalada*>(o)->id() - 100);
            vistas << QStringLiteral("%1:%2").arg(v->id()).arg(escaladas.join(u','));
        }
        EXPECT_EQ(vistas, caso.esperadas) << caso.ids.size();
    }
}

// Every record of a route is found by its id, newest first, while it lives.
TEST(CompletaDatosVias, LosRegistrosDeUnaViaSeHallanDelMasNuevoAlMasViejo) {
    // The guarded pointers are unwrapped for comparison. An entry left behind by a destroyed
    // record would appear as a null and break the match.
    const auto ids = [](qint64 id) {
        QList<Via*> vias;
        for (const QPointer<Via>& v : Via::registrosDe(id))
            vias << v.data();
        return vias;
    };
    auto a = std::make_unique<Via>(61);
    auto otra = std::make_unique<Via>(62);
    auto b = std::make_unique<Via>(61);
    { const Via pasajera(61); } // gone before anyone asked
    auto c = std::make_unique<Via>(61);
    EXPECT_EQ(ids(61), (QList<Via*>{c.get(), b.get(), a.get()}));
    // A record leaves from the middle, then the newest one leaves, then another joins in front.
    // The order of those that remain must hold after each step.
    b.reset();
    EXPECT_EQ(ids(61), (QList<Via*>{c.get(), a.get()}));
    c.reset();
    EXPECT_EQ(ids(61), (QList<Via*>{a.get()}));
    auto d = std::make_unique<Via>(61);
    EXPECT_EQ(ids(61), (QList<Via*>{d.get(), a.get()}));
    a.reset();
    d.reset();
    EXPECT_TRUE(ids(61).isEmpty());
    EXPECT_EQ(ids(62), (QList<Via*>{otra.get()}));

    // Many made and most gone again before a look-up, as searches leave them: the ones that
    // stay are found, in order.
    std::vector<std::unique_ptr<Via>> muchas;
    // Even positions become records of route 63 and odd positions records of route 64.
    for (int i = 0; i < 5000; ++i)
        muchas.push_back(std::make_unique<Via>(63 + i % 2));
    QList<Via*> quedan;
    for (std::size_t i = 0; i < muchas.size(); ++i) {
        // Positions 0, 1000, 2000, 3000 and 4000 stay. They are all even, so five records of route
        // 63 remain and none of route 64. Prepending puts the expected list newest first.
        if (i % 1000 == 0)
            quedan.prepend(muchas[i].get());
        else
            muchas[i].reset();
    }
    EXPECT_EQ(ids(63), quedan);
    EXPECT_TRUE(ids(64).isEmpty());
}

TEST(CompletaDatosVias, PorEscaladaUnaEntradaPorFilaConSuEscalada) {
    const QStringList sinId{"id", "nombre", "nivel", "tipoEscalada", "fecha", "completado"};
    // With true as the second argument the two rows of route 7 are not merged: each gives its own
    // Via, with its ascent in escalada() and an empty escaladas().
    const Via::Lista vias = Via::completaDatosVias(
        guia::filas(sinId, {{7, "Siete", "6a", "A vista", "07-03-2024", 1},
                            {7, "Siete", "6a", "Top rope", "01-04-2024", 1}}),
        true);
    ASSERT_EQ(vias.size(), 2u);
    QStringList escaladas;
    for (const auto& v : vias) {
        EXPECT_EQ(v->id(), 7);
        EXPECT_TRUE(v->completada());
        EXPECT_TRUE(v->escaladas()->isEmpty());
        ASSERT_TRUE(v->escalada());
        escaladas << QStringLiteral("%1 %2 %3")
                         .arg(v->escalada()->id())
                         .arg(v->escalada()->tipoEscalada(), v->escalada()->fechaEscalada());
    }
    // Without idEscalada in the rows the ascents have id 0.
    EXPECT_EQ(escaladas, (QStringList{"0 A vista 07-03-2024", "0 Top rope 01-04-2024"}));
}

TEST(CompletaDatosVias, EliminarUnaEscaladaLaQuitaDeLaViaQueLaLleva) {
    Via::Lista fusionadas = Via::completaDatosVias(filasDeDosVias());
    Via& siete = *fusionadas[0];
    QSignalSpy quitadas(siete.escaladas(), &QAbstractItemModel::rowsRemoved);
    siete.eliminaEscalada(41);
    // No ascent has id 99, so this call removes nothing and the two calls together give a single
    // rowsRemoved.
    siete.eliminaEscalada(99);
    EXPECT_EQ(quitadas.count(), 1);
    ASSERT_EQ(siete.escaladas()->size(), 1);
    EXPECT_EQ(siete.escaladas()->en<Escalada>(0)->id(), 42);

    Via::Lista porEscalada = Via::completaDatosVias(filasDeDosVias(), true);
    // Here each row keeps its own entry, so index 1 is the second row of route 7, the one with
    // ascent 42.
    Via& entrada = *porEscalada[1];
    ASSERT_EQ(entrada.escalada()->id(), 42);
    QSignalSpy cambio(&entrada, &Via::escaladaChanged);
    // Ascent 41 belongs to the entry at index 0. Sharing the route is not enough: an entry drops
    // its ascent only when the id matches.
    entrada.eliminaEscalada(41);
    EXPECT_NE(entrada.escalada(), nullptr);
    entrada.eliminaEscalada(42);
    EXPECT_EQ(entrada.escalada(), nullptr);
    EXPECT_EQ(cambio.count(), 1);
    // No event loop runs in this test, so objects waiting for deleteLater are destroyed here,
    // before the lists go out of scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(CompletaDatosVias, ExisteComentarioComparaSoloElTexto) {
    Via via(1);
    via.comentarios()->append(
        std::make_unique<Comentario>(QStringLiteral("Ana"), QStringLiteral("Buena roca"),
                                     QStringLiteral("07-03-2024"), QStringLiteral("10:00:00"), 1));
    // Ana wrote the comment, yet asking for Luis finds it. With the right author but a small b it
    // is not found, so the text comparison is case-sensitive.
    EXPECT_TRUE(via.existeComentario(QStringLiteral("Luis"), QStringLiteral("Buena roca")));
    EXPECT_FALSE(via.existeComentario(QStringLiteral("Ana"), QStringLiteral("buena roca")));
}

TEST(CompletaDatosVias, BuscarUnaViaEnUnaListaDaLaPrimeraConEseId) {
    ListaObjetos lista;
    lista.append(std::make_unique<Comentario>("x", "y", "", "", 7)); // not a route
    lista.append(std::make_unique<Via>(7, "Primera"));
    lista.append(std::make_unique<Via>(7, "Segunda"));
    // The search passes over the comment at index 0, and the first of the two routes with id 7
    // wins. An id that is not in the list gives null.
    ASSERT_TRUE(Via::getViaDeUnArrayCollection(lista, 7));
    EXPECT_EQ(Via::getViaDeUnArrayCollection(lista, 7)->nombre(), QStringLiteral("Primera"));
    EXPECT_EQ(Via::getViaDeUnArrayCollection(lista, 8), nullptr);
}

// Sector 10's routes in an order different from their numbers, with the grades that matter.
const QString kFilas = QStringLiteral(R"sql(
INSERT INTO escuelas VALUES (1, 'Peña Alta', 'Caliza');
INSERT INTO parkings VALUES (7, 1, 'Puente', -6.30, 39.40, 420, 5, 8);
INSERT INTO sectores VALUES (10, 1, 'La Proa', -6.301, 39.401, 450, 4, 6),
  (11, 1, 'Otro', -6.302, 39.402, 470, 3, 6);
INSERT INTO vias VALUES
  (100, 10, 'Cuarta', '5+', 30, 4, -6.3, 39.4, 450, 3, 5),
  (101, 10, 'Primera', NULL, NULL, 1, -6.31, 39.41, 451, 2, 5),
  (102, 10, 'Tercera', '4', 20, 3, -6.32, 39.42, 452, 1, 5),
  (103, 10, 'Segunda', '?', 18.5, 2, -6.33, 39.43, 453, 4, 5),
  (104, 10, 'Quinta', '6a+', 40, 5, -6.34, 39.44, 454, 6, 5),
  (110, 11, 'Ajena', '7a', 35, 1, -6.3, 39.4, 450, 3, 5);
)sql");

TEST(ViasDeUnSector, EnOrdenDeNumeroConFavoritoYEscaladasDelPerfil) {
    fixture::Carpetas carpetas(guia::esquema() + kFilas);
    ASSERT_TRUE(fixture::arrancarHastaReady());
    // These rows go in after the start, which has created the tables and the profile with id 1
    // that they refer to.
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        QStringLiteral("INSERT INTO viasFavoritas (idVia, idUsuario, favorito) VALUES (102, 1, 1);"
                       "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, "
                       "fecha) VALUES "
                       "(102, 1, 1, 'Top rope', julianday('2024-03-07')), "
                       "(102, 1, 1, 'A vista', julianday('2024-11-21'));"));
    Escuela* e = Guia::getInstance()->getEscuela(1);
    e->addSectores();
    // The sectors arrive after addSectores returns, so getSector can find number 10 only once this
    // wait has ended.
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Sector* proa = e->getSector(10);
    ASSERT_TRUE(proa);
    // Attached before the first load, the tester follows every later change to the list. In Fatal
    // mode a breach of the item model rules aborts the run at once.
    QAbstractItemModelTester tester(proa->vias(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

    proa->addVias();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(DatosView::getInstance()->textoError(), QString());
    // The rows follow the route number, not the id: numbers 1 to 5 belong to 101, 103, 102, 100
    // and 104. Route 101 has a NULL grade and length, shown as empty and 0, and 18.5 keeps its
    // fraction.
    EXPECT_EQ(guia::textos(*proa->vias(),
                           [](QObject* o) { return descripcion(*static_cast<Via*>(o), true); }),
              (QStringList{
                  "101 Primera [] -6.31,39.41,451,2 s10 e1 0m fav0 comp0 {}",
                  "103 Segunda [?] -6.33,39.43,453,4 s10 e1 18.5m fav0 comp0 {}",
                  "102 Tercera [IV] -6.32,39.42,452,1 s10 e1 20m fav1 comp1 "
                  "{1 Top rope 07-03-2024; 2 A vista 21-11-2024}",
                  "100 Cuarta [V+] -6.3,39.4,450,3 s10 e1 30m fav0 comp0 {}",
                  "104 Quinta [6a+] -6.34,39.44,454,6 s10 e1 40m fav0 comp0 {}",
              }));
    EXPECT_EQ(proa->getVia(102)->nombre(), QStringLiteral("Tercera"));
    // Route 110 exists in the guide but belongs to sector 11. That sector's own list stays empty
    // because only sector 10 was asked to load.
    EXPECT_EQ(proa->getVia(110), nullptr);
    EXPECT_TRUE(e->getSector(11)->vias()->isEmpty());

    // A second read while the sector holds its routes adds nothing.
    const QList<QObject*> antes = proa->vias()->objetos();
    // Created after the first load, this spy counts only later insertions: 0 for the repeated read
    // and 5 once the list has been emptied.
    QSignalSpy insertadas(proa->vias(), &QAbstractItemModel::rowsInserted);
    proa->addVias();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Comparing pointers shows that the same objects are still there; equal texts would also match
    // a list that had been rebuilt.
    EXPECT_EQ(proa->vias()->objetos(), antes);
    EXPECT_EQ(insertadas.count(), 0);

    // The sector screen empties the list before reading, so each visit reloads.
    proa->vias()->clear();
    proa->addVias();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(proa->vias()->size(), 5);
    // The signal comes once per route, since the rows are inserted one at a time; a single
    // insertion of the whole batch would count 1.
    EXPECT_EQ(insertadas.count(), 5);
}

TEST(ViasDeUnSector, UnSectorSinViasNoRecibeNada) {
    fixture::Carpetas carpetas(guia::esquema() + kFilas +
                               "INSERT INTO sectores VALUES (12, 1, 'Vacío', 0, 0, 0, 0, 0);");
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Escuela* e = Guia::getInstance()->getEscuela(1);
    e->addSectores();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Sector* vacio = e->getSector(12);
    ASSERT_TRUE(vacio);
    QSignalSpy insertadas(vacio->vias(), &QAbstractItemModel::rowsInserted);
    vacio->addVias();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // An empty result must not announce an insertion, because rowsInserted has no valid range for
    // zero rows. It is not reported as an error either.
    EXPECT_EQ(insertadas.count(), 0);
    EXPECT_EQ(DatosView::getInstance()->textoError(), QString());
}

// The stored code stays what the logbook filters on; a row shows the climber's words, and a
// value it does not know as it is stored.
TEST(Escalada, ElTipoSeMuestraConLasPalabrasDelEscaladorYSeGuardaSuCodigo) {
    const std::pair<QString, QString> casos[] = {
        {"OS", "A vista"},  {"FL", "Flash"},    {"RP", "Punto rojo"},
        {"TR", "Top rope"}, {"vista", "vista"}, {"", ""},
    };
    for (const auto& [codigo, palabras] : casos) {
        // A new object for each case starts with an empty type, so its spy sees only the change
        // made by that case.
        Escalada escalada;
        QSignalSpy cambio(&escalada, &Escalada::tipoEscaladaChanged);
        escalada.setTipoEscalada(codigo);
        EXPECT_EQ(escalada.tipoEscalada(), codigo);
        EXPECT_EQ(escalada.nombreTipoEscalada(), palabras) << qPrintable(codigo);
        EXPECT_EQ(Escalada::nombreDelTipo(codigo), palabras) << qPrintable(codigo);
        // Setting the empty code on a new Escalada changes nothing and so emits no signal; each of
        // the other codes emits one.
        EXPECT_EQ(cambio.count(), codigo.isEmpty() ? 0 : 1);
    }
}

} // namespace
