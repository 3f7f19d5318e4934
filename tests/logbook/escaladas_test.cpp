// Logged ascents: the stored date and type, the completed list, and deleting an ascent.
#include "LibroDePrueba.h"
#include "support/GuiaAbierta.h"

#include "app/DatosView.h"
#include "model/Comentario.h"
#include "model/Escalada.h"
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
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using fixture::consultar;

// Gives one line per entry, such as "100 vista 07-03-2024", from the entry's id and the one ascent
// that escalada() returns. The cast and the two calls need a list of Via whose escalada() is not
// null. Type and date go into a single arg() call, so a type that itself contains "%3" is left as
// it is instead of being filled with the date.
QStringList entradas(const ListaObjetos& lista) {
    return libro::textos(lista, [](QObject* o) {
        auto* via = static_cast<Via*>(o);
        return QStringLiteral("%1 %2 %3")
            .arg(via->id())
            .arg(via->escalada()->tipoEscalada(), via->escalada()->fechaEscalada());
    });
}

// Follows one ascent from the call to its row, to the guide's record with its signal, and to the
// completed list.
TEST(Escaladas, LaFechaSeGuardaComoDiaJulianoYSeLeeDiaMesAno) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    Via* via = fixture::viaDeLaGuia(1, 10, 100);
    // Both spies are attached before the call, since a QSignalSpy counts only what is emitted
    // after it is built.
    QSignalSpy completada(via, &Via::completadaChanged);
    QSignalSpy lista(Usuario::getInstance(), &Usuario::listaViasCompletadasChanged);

    DAO::getInstance()->addEscaladaAVia(via, QStringLiteral("vista"), QStringLiteral("2024-03-07"));
    // Nothing is read until this wait has succeeded. A failure ends the test here, so the checks
    // below never judge a half-done write.
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // The date is read twice from the same column: raw, to pin the stored form, and through
    // strftime, to prove that SQLite understands it. Julian days begin at noon, so midnight of
    // 2024-03-07 falls on a half, 2460376.5.
    EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                        "SELECT idVia, idUsuario, completado, tipoEscalada, fecha, "
                        "strftime('%d-%m-%Y', fecha) FROM viasCompletadas"),
              QStringList{"100|1|1|vista|2460376.5|07-03-2024"});
    EXPECT_TRUE(via->completada());
    EXPECT_EQ(completada.count(), 1);
    ASSERT_EQ(via->escaladas()->size(), 1);
    // The database gives out this id, so the test cannot know it beforehand. It is read back and
    // compared with the record's, because deleting an ascent goes by that id.
    const qint64 idGuardado =
        consultar(carpetas.rutaUsuario(), "SELECT id FROM viasCompletadas").first().toLongLong();
    EXPECT_EQ(via->escaladas()->en<Escalada>(0)->id(), idGuardado);
    // Until the route is read again its new ascent carries the date as it was chosen.
    EXPECT_EQ(via->escaladas()->en<Escalada>(0)->fechaEscalada(), QStringLiteral("2024-03-07"));

    // One logged ascent announces the list once. Its entry already shows 07-03-2024, while the
    // route's own record still holds 2024-03-07.
    EXPECT_EQ(lista.count(), 1);
    EXPECT_EQ(entradas(*Usuario::getInstance()->listaViasCompletadas()),
              QStringList{"100 vista 07-03-2024"});
    // The entry in the list and the ascent in the route's record must agree on the id of the one
    // stored row.
    EXPECT_EQ(Usuario::getInstance()->listaViasCompletadas()->en<Via>(0)->escalada()->id(),
              idGuardado);
}

// Four calls leave three rows: the second repeats route, type and date of the first and is
// dropped, the third differs in type and the fourth in date.
TEST(Escaladas, UnaViaEscaladaDosVecesDaDosEntradasYRepetirElDiaNoGuardaOtra) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    Usuario* u = Usuario::getInstance();
    u->addViaCompletada(101, QStringLiteral("vista"), QStringLiteral("2024-03-07"));
    u->addViaCompletada(101, QStringLiteral("vista"), QStringLiteral("2024-03-07"));
    u->addViaCompletada(101, QStringLiteral("topRope"), QStringLiteral("2024-03-07"));
    u->addViaCompletada(101, QStringLiteral("vista"), QStringLiteral("2023-12-31"));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM viasCompletadas"),
              QStringList{"3"});
    // The tester checks the model's structure as soon as it is built, here over a list already
    // filled with three entries. Fatal mode ends the process at the first broken rule instead of
    // logging a warning.
    QAbstractItemModelTester tester(u->listaViasCompletadas(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Sorting takes the list's own order out of the comparison. As text, "topRope" comes before
    // "vista", and 07-03-2024 before 31-12-2023.
    QStringList vistas = entradas(*u->listaViasCompletadas());
    vistas.sort();
    EXPECT_EQ(vistas, (QStringList{"101 topRope 07-03-2024", "101 vista 07-03-2024",
                                   "101 vista 31-12-2023"}));
    // All three entries are of route 101, so their Via ids cannot tell them apart and the ascent
    // ids must. Two entries sharing an ascent id would shrink the set to 2.
    QSet<qint64> ids;
    for (QObject* o : u->listaViasCompletadas()->objetos())
        ids.insert(static_cast<Via*>(o)->escalada()->id());
    EXPECT_EQ(ids.size(), 3);
    // The ascents were logged by id alone, yet the guide's record of the route has to carry the
    // mark.
    EXPECT_TRUE(fixture::viaDeLaGuia(1, 10, 101)->completada());
}

// The engine reads "2024-02-31" as the 2nd of March; stored so, it would hide the real ascent
// of that day behind the unique key. Both ways of logging an ascent refuse such a date.
TEST(Escaladas, UnaFechaQueNoExisteNoSeGuardaNiCambiaNada) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    // The row is in place before the application starts. It has the type and the profile used in
    // the loop, so an ascent stored for 2024-02-31 would meet it on the unique key.
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral(
            "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) "
            "VALUES (100, 1, 1, 'RP', julianday('2024-03-02'));")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    Usuario* u = Usuario::getInstance();
    // The list is requested before the loop, so the sizes taken before and after each attempt
    // compare a list that has already been read.
    u->getViasCompletadas();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Via* escalada = fixture::viaDeLaGuia(1, 10, 100); // climbed on the 2nd of March 2024
    Via* limpia = fixture::viaDeLaGuia(1, 10, 101);   // never climbed
    ASSERT_TRUE(escalada->completada());
    ASSERT_FALSE(limpia->completada());
    // Expected rows in id order. The list grows with each accepted date and is carried from one
    // round to the next, so a refused date has to leave every earlier row as it was. It ends with
    // three rows: the stored one and 2024-02-29 for routes 100 and 101.
    QStringList guardadas{"100|1|RP|2024-03-02"};

    struct Caso {
        const char* fecha;
        bool existe;
    };
    // The accepted date comes last, so the six refusals run while the table still holds just the
    // prepared row.
    const Caso casos[] = {
        {"2024-02-31", false}, // would be the 2nd of March, the day of the stored ascent
        {"2023-02-29", false}, // a common year
        {"2024-04-31", false}, // a 30-day month
        {"2024-02-29", true},  // a leap year
    };
    for (const Caso& c : casos) {
        // Each date is tried twice: through the record of route 100, which has an ascent, and by
        // id for route 101, which has none. A refusal must therefore neither add to a completed
        // route nor mark a clean one.
        for (const bool desdeLaVia : {true, false}) {
            SCOPED_TRACE(std::string(c.fecha) + (desdeLaVia ? " from the route" : " by id"));
            Via* via = desdeLaVia ? escalada : limpia;
            const QString fecha = QString::fromLatin1(c.fecha);
            // Sizes are taken afresh in each round, because the ascents accepted in earlier rounds
            // stay.
            const int escaladasAntes = via->escaladas()->size();
            const int entradasAntes = u->listaViasCompletadas()->size();
            // Cleared so that a message left by the previous refusal cannot pass for this round's,
            // nor spoil the check that an accepted date leaves no error.
            DatosView::getInstance()->setTextoError(QString());
            QSignalSpy completada(via, &Via::completadaChanged);
            QSignalSpy lista(u, &Usuario::listaViasCompletadasChanged);

            if (desdeLaVia)
                DAO::getInstance()->addEscaladaAVia(via, QStringLiteral("RP"), fecha);
            else
                u->addViaCompletada(via->id(), QStringLiteral("RP"), fecha);
            ASSERT_TRUE(espera::hastaBarreraLibre());

            // The new row is expected at the end, which fits the query's order by id because a
            // later insert gets a higher id here.
            if (c.existe)
                guardadas << QString::number(via->id()) + QStringLiteral("|1|RP|") + fecha;
            EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                                "SELECT idVia, idUsuario, tipoEscalada, date(fecha) FROM "
                                "viasCompletadas ORDER BY id"),
                      guardadas);
            EXPECT_EQ(via->escaladas()->size(), escaladasAntes + (c.existe ? 1 : 0));
            EXPECT_EQ(u->listaViasCompletadas()->size(), entradasAntes + (c.existe ? 1 : 0));
            // A refusal must not even announce the list: equal sizes alone would not reveal a
            // needless reload.
            EXPECT_EQ(lista.count(), c.existe ? 1 : 0) << "the completed list is not replaced";
            if (c.existe) {
                EXPECT_TRUE(via->completada());
                EXPECT_TRUE(DatosView::getInstance()->textoError().isEmpty());
            } else {
                // The mark's signal is counted for refusals alone. With the accepted date the two
                // routes start from different marks, 100 completed and 101 not, so the final mark
                // is checked instead.
                EXPECT_EQ(completada.count(), 0);
                EXPECT_EQ(DatosView::getInstance()->textoError(),
                          QStringLiteral("error: la fecha ") + fecha +
                              QStringLiteral(" no existe; no se ha guardado nada"));
            }
        }
    }
}

// The unique key ignores an ascent that repeats a stored one. The route's latest ascent is then
// another one (here of another profile): an entry carrying its id would show the repeated ascent
// while its delete button deleted that other one. Each way of logging leaves a record that holds
// the repeated ascent as it is and gives one that lacks it the id of the stored row.
TEST(Escaladas, RepetirUnaEscaladaNoDaLaIdDeOtra) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    // The ids are written out so the test can name them. Row 1 is the ascent that will be
    // repeated. Row 3 has the latest date and the highest id but belongs to profile 2, so taking
    // the route's newest ascent would yield 3 where 1 is right.
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(),
                              libro::usuarioPreparado(QStringLiteral(
                                  "INSERT INTO viasCompletadas (id, idVia, idUsuario, completado, "
                                  "tipoEscalada, fecha) VALUES "
                                  "(1, 100, 1, 1, 'RP', julianday('2024-03-07')),"
                                  "(2, 100, 1, 1, 'TR', julianday('2024-03-08')),"
                                  "(3, 100, 2, 1, 'RP', julianday('2024-03-09'));")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    Via* deLaGuia = fixture::viaDeLaGuia(1, 10, 100);
    ASSERT_NE(deLaGuia, nullptr);
    // The ids are sorted as text, which agrees with their numeric order only while they have one
    // digit: "10" would sort before "2".
    const auto ids = [](const Via& via) {
        QStringList vistas = libro::textos(*via.escaladas(), [](QObject* o) {
            return QString::number(static_cast<Escalada*>(o)->id());
        });
        vistas.sort();
        return vistas;
    };
    // The guide's record lists the ascents of both profiles, which is why id 3 is among them.
    ASSERT_EQ(ids(*deLaGuia), (QStringList{"1", "2", "3"}));
    const QStringList filas{"1|1|RP|2024-03-07", "2|1|TR|2024-03-08", "3|2|RP|2024-03-09"};
    const auto guardadas = [&] {
        return consultar(carpetas.rutaUsuario(), "SELECT id, idUsuario, tipoEscalada, "
                                                 "date(fecha) FROM viasCompletadas ORDER BY id");
    };

    // The database is the same in both rounds. This works because a repeated ascent adds no row,
    // so the second round finds what the first one found.
    for (const bool desdeLaVia : {true, false}) {
        SCOPED_TRACE(desdeLaVia ? "through a record" : "by id");
        // Built anew in each round, so it starts without ascents both times and any id it ends up
        // with comes from the call under test.
        Via fuera(100, QStringLiteral("Fisura")); // a search result, say, without ascents
        fuera.setIdSector(10);
        fuera.setIdEscuela(1);
        // Both calls repeat row 1 exactly: route 100, type RP, 2024-03-07. The second is not given
        // the record at all, yet the checks below expect it to be updated, as it stands for a
        // route that is in memory.
        if (desdeLaVia)
            DAO::getInstance()->addEscaladaAVia(&fuera, QStringLiteral("RP"),
                                                QStringLiteral("2024-03-07"));
        else
            Usuario::getInstance()->addViaCompletada(100, QStringLiteral("RP"),
                                                     QStringLiteral("2024-03-07"));
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(guardadas(), filas);
        // Only the repeated ascent is added, with the id of its row. The record does not take over
        // ids 2 and 3 from the guide's.
        EXPECT_EQ(ids(fuera), QStringList{"1"});
        EXPECT_EQ(ids(*deLaGuia), (QStringList{"1", "2", "3"})) << "no entry twice";
        EXPECT_TRUE(fuera.completada());

        // Done in the last round alone. With row 1 deleted earlier, the next call would store a
        // new ascent instead of repeating one.
        if (!desdeLaVia) {
            // The delete button of the entry deletes the ascent it shows, and only that one.
            Usuario::getInstance()->eliminarEscalada(fuera.escaladas()->en<Escalada>(0)->id());
            ASSERT_TRUE(espera::hastaBarreraLibre());
            // Dropping the first expected row leaves 2 and 3, so the other type and the other
            // profile's ascent must both survive.
            EXPECT_EQ(guardadas(), filas.mid(1));
            EXPECT_TRUE(fuera.escaladas()->isEmpty());
        }
    }
}

// Uses texts that would upset a statement put together by joining strings, and checks both that
// they come back unchanged and that the rows around them stay as they were.
TEST(Escaladas, ElTipoEsUnValorLigadoYNoTocaOtrasFilas) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    // These rows are bystanders: an ascent and a comment of profile 2, in tables that a type read
    // as SQL could change.
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral("INSERT INTO viasCompletadas (idVia, idUsuario, "
                                               "completado, tipoEscalada, fecha) VALUES "
                                               "(102, 2, 1, 'flash', julianday('2020-05-05'));"
                                               "INSERT INTO comentariosVias (idVia, idUsuario, "
                                               "comentario) VALUES (100, 2, 'Buena');")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    // Taken after the start, so the later comparison shows what the logging did and not what
    // starting up may have done.
    const QString antes =
        consultar(carpetas.rutaUsuario(), "SELECT group_concat(comentario) FROM comentariosVias")
            .join(QString());
    // Route and day are the same for every text, so the type alone keeps the rows apart. The texts
    // have to differ from one another, or the unique key would merge two of them and the expected
    // list would be too long.
    for (const QString& tipo : libro::textosHostiles())
        Usuario::getInstance()->addViaCompletada(100, tipo, QStringLiteral("2024-03-07"));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    QStringList esperados;
    // The line is joined with + and not with arg(), so percent signs inside a text are not taken
    // for place markers.
    for (const QString& tipo : libro::textosHostiles())
        esperados << QStringLiteral("100 ") + tipo + QStringLiteral(" 07-03-2024");
    esperados.sort();
    QStringList vistas = entradas(*Usuario::getInstance()->listaViasCompletadas());
    vistas.sort();
    EXPECT_EQ(vistas, esperados);
    // The other profile still has its single row with its type intact, so no text widened the
    // write to rows of another user.
    EXPECT_EQ(consultar(carpetas.rutaUsuario(),
                        "SELECT tipoEscalada FROM viasCompletadas WHERE idUsuario = 2"),
              QStringList{"flash"});
    EXPECT_EQ(
        consultar(carpetas.rutaUsuario(), "SELECT group_concat(comentario) FROM comentariosVias")
            .join(QString()),
        antes);
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM usuarios"), QStringList{"2"});
}

TEST(Escaladas, BorrarUnaEscaladaMantieneCompletadaSoloSiQuedanOtras) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    fixture::crearBaseDeDatos(carpetas.rutaUsuario(),
                              libro::usuarioPreparado(QStringLiteral(
                                  "INSERT INTO viasCompletadas (id, idVia, idUsuario, completado, "
                                  "tipoEscalada, fecha) VALUES "
                                  "(1, 100, 1, 1, 'vista', julianday('2024-03-07')),"
                                  "(2, 101, 1, 1, 'vista', julianday('2024-03-08')),"
                                  "(3, 101, 1, 1, 'flash', julianday('2024-03-09')),"
                                  "(4, 102, 1, 1, 'vista', julianday('2024-03-10'));")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    ASSERT_TRUE(fixture::abrirSector(1, 10)); // sector 11, with route 102, stays unloaded
    Usuario* u = Usuario::getInstance();
    // Loads the four stored ascents into the list, so each deletion can be seen to shorten it.
    u->getViasCompletadas();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(u->listaViasCompletadas()->size(), 4);

    // One deletion and the state it must leave behind.
    struct Caso {
        const char* nombre;
        // The only value handed to eliminarEscalada, which has to find the route by itself.
        qint64 idEscalada;
        // Used by the test to fetch the guide's record afterwards; it plays no part in the
        // deletion.
        qint64 idVia;
        bool completadaDespues;
        // Compared only when the guide has the route loaded, as is completadaDespues.
        int escaladasDespues;
        // Ids left in the table after this case and all the earlier ones.
        QStringList filasDespues;
    };
    // The cases share one database and must run in this order: 1, 2, 3, 4 becomes 2, 3, 4, then 3,
    // 4, then 3, and deleting the unknown id 99 leaves 3. The last case expects for route 101 what
    // the second one left, one ascent and the mark.
    const Caso casos[] = {
        {"the only ascent of a loaded route", 1, 100, false, 0, {"2", "3", "4"}},
        {"one of two ascents", 2, 101, true, 1, {"3", "4"}},
        {"a route the guide has not loaded", 4, 102, false, 0, {"3"}},
        {"an ascent that does not exist", 99, 101, true, 1, {"3"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        u->eliminarEscalada(c.idEscalada);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT id FROM viasCompletadas ORDER BY id"),
                  c.filasDespues);
        // All the rows belong to profile 1, so the list must have as many entries as the table has
        // rows.
        EXPECT_EQ(u->listaViasCompletadas()->size(), c.filasDespues.size());
        // Route 102 has no record in the opened sector and its lookup gives null. The other branch
        // makes sure it is the only one, so a loaded route that went missing cannot skip its
        // checks unnoticed.
        if (Via* via = fixture::viaDeLaGuia(1, 10, c.idVia)) {
            EXPECT_EQ(via->completada(), c.completadaDespues);
            EXPECT_EQ(via->escaladas()->size(), c.escaladasDespues);
        } else {
            EXPECT_EQ(c.idVia, 102);
        }
    }
}

// One route is held as several records at once: the guide's, a search result, a favourites
// entry, a completed entry that a route screen keeps after the list was read again. Its ascents
// are the logbook's, so every record of the route takes an ascent logged through any of them or
// by id, and forgets a deleted one, with the completed mark; another route keeps its own.
TEST(Escaladas, CadaRegistroDeLaViaSigueASusEscaladas) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Via* deLaGuia = fixture::abrirVia(1, 10, 100);
    ASSERT_NE(deLaGuia, nullptr);
    Via* otraDeLaGuia = fixture::viaDeLaGuia(1, 10, 101);
    ASSERT_NE(otraDeLaGuia, nullptr);
    Usuario* u = Usuario::getInstance();
    // The favourites list gives a further record of route 100, apart from the guide's and from the
    // one built below.
    u->addViaFavorita(100);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(u->listaViasFavoritas()->size(), 1);
    Via* favorita = u->listaViasFavoritas()->en<Via>(0);
    Via resultado(100, QStringLiteral("Fisura"));
    resultado.setIdSector(10);
    resultado.setIdEscuela(1);
    // The completed entry of the first ascent, taken once it is listed and kept from then on.
    QPointer<Via> completada;
    // Finds the id of the row by its type, as each type is logged once here. It is called inside
    // the steps because the rows do not exist yet when the table of steps is built. Without a
    // match value(0) gives an empty text and the result is 0.
    const auto idDe = [&](const char* tipo) {
        return consultar(carpetas.rutaUsuario(),
                         QStringLiteral("SELECT id FROM viasCompletadas WHERE tipoEscalada = '%1'")
                             .arg(QLatin1String(tipo)))
            .value(0)
            .toLongLong();
    };
    // Types in the order the record holds them, left unsorted, so {"RP", "TR"} also demands that
    // the later ascent comes after the earlier one.
    const auto tipos = [](const Via& via) {
        return libro::textos(*via.escaladas(),
                             [](QObject* o) { return static_cast<Escalada*>(o)->tipoEscalada(); });
    };

    // One action and what the records of the route must show once it has finished.
    struct Paso {
        const char* que;
        // Stored as a function so that it runs when its step is reached. It captures by reference,
        // which is sound because the records and helpers it uses are declared before the table and
        // outlive it.
        std::function<void()> accion;
        QStringList escaladas;
        // The completed entry was taken after the first ascent, and lists what came later.
        QStringList escaladasDeLaEntrada;
        // The same for every record of the route, the kept entry included.
        bool completadaDespues;
    };
    // Each step builds on the one before: the route goes from RP to RP and TR, then to TR alone,
    // then to nothing. The mark has to outlast the first deletion and fall with the second.
    const Paso pasos[] = {
        {"logged through a record outside the guide",
         [&] { DAO::getInstance()->addEscaladaAVia(&resultado, "RP", "2024-03-07"); },
         {"RP"},
         {},
         true},
        {"logged by id",
         [&] { u->addViaCompletada(100, "TR", "2024-03-08"); },
         {"RP", "TR"},
         {"TR"},
         true},
        {"one of two deleted", [&] { u->eliminarEscalada(idDe("RP")); }, {"TR"}, {"TR"}, true},
        {"the last one deleted", [&] { u->eliminarEscalada(idDe("TR")); }, {}, {}, false},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        p.accion();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(tipos(*deLaGuia), p.escaladas);
        EXPECT_EQ(tipos(resultado), p.escaladas);
        EXPECT_EQ(tipos(*favorita), p.escaladas);
        EXPECT_EQ(deLaGuia->completada(), p.completadaDespues);
        EXPECT_EQ(resultado.completada(), p.completadaDespues);
        EXPECT_EQ(favorita->completada(), p.completadaDespues);
        // Still null in the first step, which takes the other branch to pick the entry up. From
        // the second step on the same object is checked, although the list has been read again
        // since.
        if (completada) {
            EXPECT_EQ(tipos(*completada), p.escaladasDeLaEntrada);
            EXPECT_EQ(completada->completada(), p.completadaDespues);
            // Its own ascent is gone with the first deletion.
            EXPECT_EQ(completada->escalada() != nullptr, p.escaladas.contains("RP"));
        } else {
            ASSERT_EQ(u->listaViasCompletadas()->size(), 1);
            completada = u->listaViasCompletadas()->en<Via>(0);
            // Keeps the entry alive once the list replaces its contents. The matching release
            // comes at the end of the test.
            ScreenDataHold::hold(completada);
        }
        // Route 101 lies in the same sector and is never climbed, so it would show an update that
        // reached too far.
        EXPECT_FALSE(otraDeLaGuia->completada());
        EXPECT_TRUE(otraDeLaGuia->escaladas()->isEmpty());
    }
    EXPECT_TRUE(u->listaViasCompletadas()->isEmpty());
    // The kept entry still exists as an object but has to be out of the list, since its ascent was
    // deleted.
    EXPECT_EQ(u->listaViasCompletadas()->indexOf(completada), -1);
    ScreenDataHold::release(completada);
}

TEST(Escaladas, CadaEntradaDeLasCompletadasTraeLosComentariosDeSuVia) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    // Two ascents of route 102 give two entries, and the comments come from two tables: the
    // profile's own and the general ones. The sector of the route is never opened, so the entries
    // cannot owe their comments to a loaded guide record.
    fixture::crearBaseDeDatos(
        carpetas.rutaUsuario(),
        libro::usuarioPreparado(QStringLiteral(
            "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) "
            "VALUES "
            "(102, 1, 1, 'vista', julianday('2024-03-07')), (102, 1, 1, 'flash', "
            "julianday('2024-03-08'));"
            "INSERT INTO comentariosVias (idVia, idUsuario, comentario) VALUES (102, 1, 'Propio');"
            "INSERT INTO comentariosGenerales (idVia, nombre, comentario) VALUES (102, 'Ana', "
            "'Ajeno');")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Usuario::getInstance()->getViasCompletadas();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ListaObjetos* lista = Usuario::getInstance()->listaViasCompletadas();
    ASSERT_EQ(lista->size(), 2);
    // Both entries have to carry both comments, the own one first, because the lists are compared
    // in order.
    for (QObject* o : lista->objetos()) {
        EXPECT_EQ(
            libro::textos(*static_cast<Via*>(o)->comentarios(),
                          [](QObject* c) { return static_cast<Comentario*>(c)->comentario(); }),
            (QStringList{"Propio", "Ajeno"}));
    }
}

// The first run of the restart test, in a child process on folders the parent names.
TEST(Escaladas, PrimeraSesionEnCarpetasDadas) {
    // Skipping keeps an ordinary run of the whole suite from failing here, where no parent has
    // handed over any folders.
    if (!fixture::usarCarpetasDelPadre())
        GTEST_SKIP() << "runs only as the child of ElLibroSobreviveAUnReinicio";
    ASSERT_TRUE(fixture::arrancarHastaReady());
    Usuario* u = Usuario::getInstance();
    // A leap day, so the date that has to survive the restart is also one that careless checking
    // would refuse.
    u->addViaCompletada(102, QStringLiteral("flash"), QStringLiteral("2024-02-29"));
    u->addViaFavorita(100);
    // The quotes would end an SQL text early if the comment were pasted into a statement; the
    // parent compares the whole text.
    u->addComentario(100, QStringLiteral("Roca 'buena'"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Makes the child fail by itself when nothing was logged, so the parent stops there and not at
    // a puzzling check later on.
    ASSERT_EQ(u->listaViasCompletadas()->size(), 1);
}

TEST(Escaladas, ElLibroSobreviveAUnReinicio) {
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    // The first session runs in a process of its own, so nothing held in memory, such as the
    // instance behind Usuario::getInstance(), can answer for the stored data. The child is chosen
    // by the suite and test name in this string, which has to follow any renaming.
    ASSERT_TRUE(fixture::primeraEjecucionEnHijo(
        carpetas, QStringLiteral("Escaladas.PrimeraSesionEnCarpetasDadas")));

    ASSERT_TRUE(fixture::arrancarHastaReady());
    // The second start has to recognise the stored profile and not set up a new one.
    EXPECT_FALSE(Usuario::getInstance()->usuarioNuevo());
    Usuario* u = Usuario::getInstance();
    u->getViasCompletadas();
    u->getFavoritos();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(entradas(*u->listaViasCompletadas()), QStringList{"102 flash 29-02-2024"});
    EXPECT_EQ(libro::claseEId(*u->listaFavoritos()), QStringList{"via:100"});
    // Opened last, to show that the comment and the favourite mark also reach the guide's record
    // of the route, and not just the lists.
    ASSERT_TRUE(fixture::abrirSector(1, 10));
    Via* via = fixture::viaDeLaGuia(1, 10, 100);
    ASSERT_EQ(via->comentarios()->size(), 1);
    EXPECT_EQ(via->comentarios()->en<Comentario>(0)->comentario(), QStringLiteral("Roca 'buena'"));
    EXPECT_TRUE(via->favorito());
}

} // namespace
