// Route search: the criteria turned into one query, the merge of its rows, the distance limit
// applied to them, and the option lists of the list picker.
#include "LibroDePrueba.h"

#include "geo/MapaUtilidades.h"
#include "model/Busqueda.h"
#include "model/DatosCombo.h"
#include "model/Escalada.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "support/Espera.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Routes chosen so that every criterion has a route just inside and one just outside it: a
// grade-1 route in the other school (an OR group without parentheses would let it through), a
// route without grade, without length and without name, names with "%", "_" and apostrophes.
QString guiaDeBusqueda() {
    // Only route 106 hangs from school 2, through sector 20, so a search limited to school 1 finds
    // nine of the ten routes. Lengths 24.5 and 25 sit on both sides of a limit of 25, and the NULL
    // length of 104 shows how a missing value behaves under a limit. The expected id lists in the
    // tests below are worked out from these rows, so a new or changed route means going through
    // all of them again.
    return fixture::esquemaGuia() + QStringLiteral(R"sql(
INSERT INTO escuelas VALUES (1, 'Norte', ''), (2, 'Sur', '');
INSERT INTO parkings VALUES (1, 1, 'P1', -6.30, 39.40, 400, 5, 5), (2, 2, 'P2', -6.20, 39.30, 400, 5, 5);
INSERT INTO sectores VALUES (10, 1, 'Proa', -6.301, 39.401, 450, 4, 6),
  (20, 2, 'Muro', -6.201, 39.301, 450, 4, 6);
INSERT INTO vias (id, idSector, nombre, nivel, longitudVia, numero, longitud, latitud) VALUES
  (100, 10, 'Fisura', '6a', 25, 1, -6.301, 39.401),
  (101, 10, 'L''Arista', '3+', 30, 2, -6.301, 39.401),
  (102, 10, 'Diedro', '1', 24.5, 3, -6.301, 39.401),
  (103, 10, 'Duda', '?', 40, 4, -6.301, 39.401),
  (104, 10, 'Sin grado', NULL, NULL, 5, -6.301, 39.401),
  (105, 10, NULL, '2', 12, 6, -6.301, 39.401),
  (106, 20, 'Espolón', '1', 50, 1, -6.201, 39.301),
  (107, 10, '100% roca', '2b', 25, 7, -6.301, 39.401),
  (108, 10, 'Placa_x', '5', 26, 8, -6.301, 39.401),
  (109, 10, 'PlacaYx', '5+', 26, 9, -6.301, 39.401);
)sql");
}

// Route 101: two ascents and three own comments, six rows before merging; route 100: one shared
// comment; route 102 is a favourite of the other profile only.
QString logbookDeBusqueda() {
    // Each ascent of 101 pairs with each of its comments, 2 x 3 = 6 rows. Route 106 carries a
    // "vista" ascent of profile 2, so the search by climbing type must return 101 alone, and
    // favourite 102 must stay unmarked for profile 1.
    return libro::usuarioPreparado(QStringLiteral(
        "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) VALUES "
        "(101, 1, 1, 'vista', julianday('2024-03-07')), (101, 1, 1, 'flash', "
        "julianday('2024-03-08')),"
        "(106, 2, 1, 'vista', julianday('2024-03-07'));"
        "INSERT INTO comentariosVias (idVia, idUsuario, comentario) VALUES "
        "(101, 1, 'a'), (101, 1, 'b'), (101, 2, 'c');"
        "INSERT INTO comentariosGenerales (idVia, nombre, comentario) VALUES (100, 'Eva', 'Bien');"
        "INSERT INTO viasFavoritas (idVia, idUsuario, favorito) VALUES (100, 1, 1), (102, 2, 1);"));
}

// Ids come in the order of the result list, unsorted, which lets a caller check the order or sort
// it away. The cast is unchecked, so the list must hold nothing but Via objects.
QList<qint64> idsEncontrados(const Busqueda& busqueda) {
    QList<qint64> ids;
    for (QObject* o : busqueda.resultadosBusqueda()->objetos())
        ids << static_cast<Via*>(o)->id();
    return ids;
}

// Gives every test its own guide and logbook and a started application. The guide is written when
// the member is constructed, before SetUp runs, so both databases are on disk by the time the
// application starts.
class BusquedaDeVias : public ::testing::Test {
protected:
    // The logbook goes in before the start, so the start finds it in place. A failed assertion
    // here keeps the test body from running against an application that is not ready.
    void SetUp() override {
        fixture::crearBaseDeDatos(carpetas.rutaUsuario(), logbookDeBusqueda());
        ASSERT_TRUE(fixture::arrancarHastaReady());
    }
    // Runs a search from the defaults and waits for its rows.
    QList<qint64> buscar(const std::function<void(Busqueda&)>& criterios) {
        // This is the shared search object: tests fetch it again with the same call and read the
        // results this helper produced. Criteria therefore survive from one search to the next
        // unless they are reset.
        Busqueda* b = Busqueda::deLaGuia();
        // Without the reset a case would inherit the criteria of the previous one, and the case
        // table would depend on its order.
        b->inicializarVariables();
        criterios(*b);
        b->realizarBusqueda();
        // The rows arrive after realizarBusqueda has returned, so reading the results before this
        // wait would miss them. EXPECT is used because the ASSERT macros cannot appear in a
        // function that returns a value.
        EXPECT_TRUE(espera::hastaBarreraLibre());
        QList<qint64> ids = idsEncontrados(*b);
        // Sorting lets the expected lists be written by ascending id, whatever order the rows came
        // in.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    fixture::Carpetas carpetas{guiaDeBusqueda()};
};

// Runs each criterion alone and then combined, always from the defaults, and compares the complete
// set of ids, so a route too many fails as surely as one missing.
TEST_F(BusquedaDeVias, CadaCriterioYSuCombinacion) {
    const QList<qint64> todas = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    struct Caso {
        const char* nombre;
        std::function<void(Busqueda&)> criterios;
        QList<qint64> esperadas;
    };
    // An untouched name and an empty one differ: the first applies no filter and returns all ten
    // routes, the second filters by an empty text and loses 105, whose name is NULL. The minimum
    // length is inclusive, since a limit of 25 keeps 100 and 107 at exactly 25 and drops 102 at
    // 24.5. Any limit above 0 also drops 104, which has no length, while a limit of 0 keeps it.
    const Caso casos[] = {
        {"no criterion", [](Busqueda&) {}, todas},
        {"grades 1, 2, 3 in school 1",
         [](Busqueda& b) {
             // A plain number takes in its finer grades: 3 finds "3+" (101) and 2 finds both "2"
             // (105) and "2b" (107). Route 106 has grade 1 too, but the school must still exclude
             // it.
             b.setNiveles({1, 2, 3});
             b.setIdEscuela(1);
         },
         {101, 102, 105, 107}},
        {"unknown grade", [](Busqueda& b) { b.setNiveles({QStringLiteral("?")}); }, {103}},
        {"a grade and a finer text",
         [](Busqueda& b) { b.setNiveles({QStringLiteral("5+")}); },
         {109}},
        {"grade entries -1 are ignored",
         [](Busqueda& b) {
             // Both forms of -1, text and number, are left out of the query. With no other entry
             // the grade filter vanishes, and even 104, without a grade, comes back.
             b.setNiveles({QStringLiteral("-1"), -1});
         },
         todas},
        {"name with an apostrophe",
         [](Busqueda& b) { b.setNombreVia(QStringLiteral("L'Ar")); },
         {101}},
        {"name in other case",
         [](Busqueda& b) { b.setNombreVia(QStringLiteral("ARISTA")); },
         {101}},
        {"empty name: every named route",
         [](Busqueda& b) { b.setNombreVia(QString()); },
         {100, 101, 102, 103, 104, 106, 107, 108, 109}},
        {"percent in the name", [](Busqueda& b) { b.setNombreVia(QStringLiteral("0% r")); }, {107}},
        {"underscore is the engine's wildcard",
         [](Busqueda& b) { b.setNombreVia(QStringLiteral("a_x")); },
         {108, 109}},
        {"SQL in the name",
         [](Busqueda& b) { b.setNombreVia(QStringLiteral("x' OR '1'='1")); },
         {}},
        {"a statement after a semicolon",
         [](Busqueda& b) { b.setNombreVia(QStringLiteral("a'; DROP TABLE vias; --")); },
         {}},
        {"only commented routes", [](Busqueda& b) { b.setViasComentadas(true); }, {100, 101}},
        {"minimum length 25",
         [](Busqueda& b) { b.setLongitudMinima(25); },
         {100, 101, 103, 106, 107, 108, 109}},
        {"minimum length 24.5",
         [](Busqueda& b) { b.setLongitudMinima(24.5); },
         {100, 101, 102, 103, 106, 107, 108, 109}},
        {"minimum length 0", [](Busqueda& b) { b.setLongitudMinima(0); }, todas},
        {"climbing type of this profile",
         [](Busqueda& b) { b.setTipoEscalada(QStringLiteral("vista")); },
         {101}},
        {"SQL as climbing type",
         [](Busqueda& b) { b.setTipoEscalada(QStringLiteral("' OR 1=1; --")); },
         {}},
        {"school, grades, name and length together",
         [](Busqueda& b) {
             // Grades 2 and 5 in school 1 leave 105, 107, 108 and 109. Route 105 then falls for
             // having no name and also for its length of 12, while the other three contain an "a"
             // and measure 25 or 26.
             b.setIdEscuela(1);
             b.setNiveles({2, 5});
             b.setNombreVia(QStringLiteral("a"));
             b.setLongitudMinima(20);
         },
         {107, 108, 109}},
        {"commented routes of school 2",
         [](Busqueda& b) {
             // Both commented routes, 100 and 101, are in school 1, so the two criteria together
             // must give nothing; joined by OR they would give three routes.
             b.setIdEscuela(2);
             b.setViasComentadas(true);
         },
         {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(buscar(c.criterios), c.esperadas) << c.nombre;
    // Nothing typed changed the guide.
    EXPECT_EQ(fixture::consultar(carpetas.rutaGuia(), "SELECT count(*) FROM vias"),
              QStringList{"10"});
}

TEST_F(BusquedaDeVias, LasFilasSeFundenEnUnaViaConSusEscaladasYLasMarcasDelPerfil) {
    Busqueda* b = Busqueda::deLaGuia();
    // Attached before the search so that it watches the model while the rows go in, not just the
    // finished list. In Fatal mode a broken model rule aborts the run at the change that caused
    // it.
    QAbstractItemModelTester tester(b->resultadosBusqueda(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Ten results prove the merge: the six rows of 101 have become one route.
    ASSERT_EQ(buscar([](Busqueda&) {}).size(), 10);
    ListaObjetos* resultados = b->resultadosBusqueda();
    Via* climbed = Via::getViaDeUnArrayCollection(*resultados, 101);
    ASSERT_TRUE(climbed);
    EXPECT_TRUE(climbed->completada());
    // Each ascent occurs in three of the six rows, once per comment, yet must be listed once. The
    // date stored as a Julian day is read back as day-month-year.
    QStringList escaladas = libro::textos(*climbed->escaladas(), [](QObject* o) {
        auto* e = static_cast<Escalada*>(o);
        return e->tipoEscalada() + QLatin1Char(' ') + e->fechaEscalada();
    });
    escaladas.sort();
    EXPECT_EQ(escaladas, (QStringList{"flash 08-03-2024", "vista 07-03-2024"}));
    EXPECT_TRUE(Via::getViaDeUnArrayCollection(*resultados, 100)->favorito());
    // The other profile's favourite and ascent do not show.
    EXPECT_FALSE(Via::getViaDeUnArrayCollection(*resultados, 102)->favorito());
    EXPECT_FALSE(Via::getViaDeUnArrayCollection(*resultados, 106)->completada());
    // A NULL length in the guide reads as 0 on the route.
    EXPECT_EQ(Via::getViaDeUnArrayCollection(*resultados, 104)->longitudVia(), 0);
}

// Screens showing the results relayout once for a whole search, not once per route.
TEST_F(BusquedaDeVias, LosResultadosEntranEnLaListaDeUnaVez) {
    // The first search fills the list, so the second has something to remove, and the spies are
    // attached between the two to record the second alone.
    Busqueda* b = Busqueda::deLaGuia();
    ASSERT_EQ(buscar([](Busqueda&) {}).size(), 10);
    QSignalSpy insertadas(b->resultadosBusqueda(), &QAbstractItemModel::rowsInserted);
    QSignalSpy cuenta(b->resultadosBusqueda(), &ListaObjetos::countChanged);
    ASSERT_EQ(buscar([](Busqueda& c) { c.setIdEscuela(1); }).size(), 9);
    ASSERT_EQ(insertadas.count(), 1);
    // The arguments of rowsInserted are parent, first and last, so 0 and 8 are one block with the
    // nine routes of school 1.
    EXPECT_EQ(insertadas.at(0).at(1).toInt(), 0);
    EXPECT_EQ(insertadas.at(0).at(2).toInt(), 8);
    // Emptied once, filled once.
    EXPECT_EQ(cuenta.count(), 2);
}

// A result's ascents are the ones its route screen lists, each with a delete button: each
// carries the id of its stored row, so deleting it deletes that ascent and no other.
TEST_F(BusquedaDeVias, LasEscaladasDeUnResultadoLlevanSuIdYSeBorran) {
    Busqueda* b = Busqueda::deLaGuia();
    ASSERT_EQ(buscar([](Busqueda&) {}).size(), 10);
    Via* climbed = Via::getViaDeUnArrayCollection(*b->resultadosBusqueda(), 101);
    ASSERT_TRUE(climbed);
    // Reads the route's live list on each call, so the same lambda serves before and after the
    // deletion. It sorts as text while the stored rows are ordered by numeric id; the two orders
    // agree as long as the ids have the same number of digits.
    const auto deLaVia = [&] {
        QStringList vistas = libro::textos(*climbed->escaladas(), [](QObject* o) {
            auto* e = static_cast<Escalada*>(o);
            return QString::number(e->id()) + QLatin1Char('|') + e->tipoEscalada();
        });
        vistas.sort();
        return vistas;
    };
    // Queries the logbook file itself, independently of the objects in memory, to show that the
    // deletion reached the disk.
    const auto guardadas = [&] {
        return fixture::consultar(carpetas.rutaUsuario(),
                                  "SELECT id || '|' || tipoEscalada FROM viasCompletadas "
                                  "WHERE idVia = 101 ORDER BY id");
    };
    ASSERT_EQ(guardadas().size(), 2);
    EXPECT_EQ(deLaVia(), guardadas());

    const QStringList antes = guardadas();
    Escalada* mostrada = nullptr;
    for (QObject* o : climbed->escaladas()->objetos()) {
        if (static_cast<Escalada*>(o)->tipoEscalada() == QLatin1String("flash"))
            mostrada = static_cast<Escalada*>(o);
    }
    ASSERT_TRUE(mostrada);
    // The id is copied first because the deletion takes this ascent out of the route's list; the
    // pointer is not used again afterwards.
    const qint64 idMostrada = mostrada->id();
    Usuario::getInstance()->eliminarEscalada(idMostrada);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    QStringList sinLaBorrada = antes;
    // The expected remainder is built from the stored rows and the shown id. If that id were not
    // the one of the stored "flash" row, nothing would be removed and the size check below would
    // stop the test.
    sinLaBorrada.removeAll(QString::number(idMostrada) + QStringLiteral("|flash"));
    ASSERT_EQ(sinLaBorrada.size(), 1) << "the shown ascent is one of the stored ones";
    EXPECT_EQ(guardadas(), sinLaBorrada);
    EXPECT_EQ(deLaVia(), guardadas());
    // The "vista" ascent remains, so the route still counts as completed.
    EXPECT_TRUE(climbed->completada());
}

// Covers what a search does to its own criteria and what a reset changes: every criterion returns
// to its default, while the results already found stay.
TEST_F(BusquedaDeVias, LosCriteriosTrasBuscarYAlReiniciarlos) {
    Busqueda* b = Busqueda::deLaGuia();
    b->setLongitudMinima(-1);
    b->realizarBusqueda();
    // Checked before the wait: realizarBusqueda itself turns a minimum of -1 into 0, without
    // needing the answer. A real limit such as the 25 below is left as it was.
    EXPECT_EQ(b->longitudMinima(), 0);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    b->setLongitudMinima(25);
    b->realizarBusqueda();
    EXPECT_EQ(b->longitudMinima(), 25);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    const int encontradas = b->resultadosBusqueda()->size();
    ASSERT_EQ(encontradas, 7);

    // From here every criterion gets a value other than its default, so one forgotten by the reset
    // would show up below. No search is run with them.
    b->setIdEscuela(2);
    b->setNombreVia(QStringLiteral("x"));
    b->addNivel(6);
    b->setTipoEscalada(QStringLiteral("vista"));
    b->setViasComentadas(true);
    b->setDistanciaMaximaDesdeUsuario(200);
    // Created after addNivel, so the single signal counted is the one from the reset.
    QSignalSpy niveles(b, &Busqueda::nivelesChanged);
    b->inicializarVariables();
    EXPECT_EQ(niveles.count(), 1);
    EXPECT_EQ(b->idEscuela(), -1);
    EXPECT_EQ(b->nombreVia(), QStringLiteral("-1"));
    EXPECT_TRUE(b->niveles().isEmpty());
    // The reset goes back to -1, not to the 0 that a search without a limit leaves behind.
    EXPECT_EQ(b->longitudMinima(), -1);
    EXPECT_EQ(b->tipoEscalada(), QStringLiteral("-1"));
    EXPECT_FALSE(b->viasComentadas());
    EXPECT_EQ(b->distanciaMaximaDesdeUsuario(), -1);
    EXPECT_EQ(b->resultadosBusqueda()->size(), encontradas);
}

// Two searches issued before either answer: the results hold the routes of both answers.
TEST_F(BusquedaDeVias, UnaSegundaBusquedaAntesDeLaRespuestaSumaAmbas) {
    // The name is changed while the first search is still pending, and 100 is found all the same,
    // so each search keeps the criteria it was issued with. The second answer is added after the
    // first without clearing it, and the unsorted comparison checks that order too.
    Busqueda* b = Busqueda::deLaGuia();
    b->setNombreVia(QStringLiteral("Fisura"));
    b->realizarBusqueda();
    b->setNombreVia(QStringLiteral("Duda"));
    b->realizarBusqueda();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(idsEncontrados(*b), (QList<qint64>{100, 103}));
}

// The distance limit works on the merged rows; the device position is given.
TEST(BusquedaDistancia, SoloLasViasEstrictamenteMasCercaQueElLimite) {
    // Longitude goes first, here and in the distance call below.
    const PuntoGPS movil(-6.3, 39.4);
    auto columnas = std::make_shared<const QStringList>(
        QStringList{"id", "nombre", "longitud", "latitud", "tipoEscalada"});
    FilasSQL filas;
    // Three points due north of the device, 0.0001 degrees or about 11 metres apart, so that a
    // limit can fall exactly on the middle one.
    const double latitudes[] = {39.4017, 39.4018, 39.4019};
    qint64 id = 1;
    for (double latitud : latitudes)
        filas << FilaSQL(columnas, {id++, QStringLiteral("v"), -6.3, latitud, QVariant()});
    // Computed with the application's own function so that the limit can equal the route's
    // distance to the last bit; a rounded literal would fall to one side of it.
    const double enElLimite =
        MapaUtilidades::calcularDistanciaEntre2Puntos(-6.3, 39.4, -6.3, latitudes[1]);

    struct Caso {
        const char* nombre;
        double limite;
        QList<qint64> esperadas;
    };
    // Nearer means strictly less: a route at the limit is left out, and the next representable
    // double above lets it in. Nothing is less than 0, and every comparison with a NaN is false,
    // so both give an empty list, whereas -1 switches the limit off.
    const Caso casos[] = {
        {"no limit", -1, {1, 2, 3}},
        {"exactly the distance of the second route", enElLimite, {1}},
        {"just above it", std::nextafter(enElLimite, 1e9), {1, 2}},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), {}},
        {"zero", 0, {}},
    };
    for (const Caso& c : casos) {
        // A new object per case keeps the routes of one case out of the next. The rows are handed
        // straight to the merging step, which finishes before it returns, so there is no wait and
        // no database.
        Busqueda b;
        b.setDistanciaMaximaDesdeUsuario(c.limite);
        b.realizarBusquedaAux(filas, movil);
        EXPECT_EQ(idsEncontrados(b), c.esperadas) << c.nombre;
    }
}

TEST(ListasDeOpciones, TitulosCamposYOpciones) {
    // The owning pointer makes a case impossible to copy, so the loop below takes each one by
    // reference.
    struct Caso {
        std::unique_ptr<DatosCombo> datos;
        const char* titulo;
        const char* tipo;
        int cuantas;
        QVariant primera;
        QVariant novena;
        QVariant decima;
        QVariant ultima;
    };
    // Days and months are two-digit texts up to "09" and numbers from 10 on, which is why the
    // ninth and tenth entries are both checked. The years are consecutive: 50 entries from 1987
    // end at 1987 + 49 = 2036.
    Caso casos[] = {
        {DatosCombo::diasDeEscalada(), "Elige un día", "diaSeleccionado", 31, "01", "09", 10, 31},
        {DatosCombo::mesesDeEscalada(), "Elige un Mes", "mesSeleccionado", 12, "01", "09", 10, 12},
        {DatosCombo::anosDeEscalada(), "Elige año", "anoSeleccionado", 50, 1987, 1995, 1996, 2036},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(c.datos->titulo(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(c.datos->tipo(), QString::fromLatin1(c.tipo));
        EXPECT_TRUE(c.datos->label().isNull());
        const QVariantList listado = c.datos->listado();
        // Must be fatal, since the checks below read index 9 and need at least ten entries.
        ASSERT_EQ(listado.size(), c.cuantas);
        EXPECT_EQ(listado.first(), c.primera);
        EXPECT_EQ(listado.at(9), c.decima);
        EXPECT_EQ(listado.last(), c.ultima);
        EXPECT_EQ(listado.at(8), c.novena);
    }
}

TEST(ListasDeOpciones, EscuelasConTodasPrimeroYLuegoLasDeLaGuia) {
    fixture::Carpetas carpetas{guiaDeBusqueda()};
    ASSERT_TRUE(fixture::arrancarHastaReady());
    auto datos = DatosCombo::escuelasDeBusqueda();
    EXPECT_EQ(datos->titulo(), QStringLiteral("Elige un escuela..."));
    EXPECT_EQ(datos->tipo(), QStringLiteral("escuelaSeleccionada"));
    EXPECT_EQ(datos->label(), QStringLiteral("nombre"));
    const QVariantList listado = datos->listado();
    ASSERT_EQ(listado.size(), 3);
    // The first entry is a plain map and the rest are the guide's own school objects, compared by
    // pointer. All of them offer "nombre", the field that label() names, so the picker can show
    // both kinds alike.
    EXPECT_EQ(listado.at(0).toMap().value(QStringLiteral("nombre")), QStringLiteral("Todas"));
    EXPECT_EQ(listado.at(1).value<QObject*>(), Guia::getInstance()->escuelas()->at(0));
    EXPECT_EQ(listado.at(2).value<QObject*>(), Guia::getInstance()->escuelas()->at(1));
    EXPECT_EQ(listado.at(2).value<QObject*>()->property("nombre").toString(),
              QStringLiteral("Sur"));
}

} // namespace
