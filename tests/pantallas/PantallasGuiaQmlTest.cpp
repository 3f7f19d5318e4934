/*
 * Walks the guide tab's screens (schools list, school, sector and route) by tapping items in a
 * window, and checks the model objects, the navigator's active view and the QML items against each
 * other. Model objects come from the Guia singleton. filaDe() finds the row that shows an object,
 * llamado() finds an item by its name, and tocar() taps it. Work started by a tap or a call is
 * awaited with espera::hastaBarreraLibre() before its result is read, and rows are polled with
 * espera::hasta(). The grade slot test stands apart and needs no window.
 */
#include "VentanaDeGuia.h"

#include "app/AplicacionVertilo.h"
#include "app/DatosView.h"
#include "geo/LocalizadorGPS.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "views/EscuelaView.h"
#include "views/EscuelasView.h"
#include "views/QmlScreenBuilder.h"
#include "views/SectorView.h"
#include "views/ViaView.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <functional>

// Links in the statically built QML module, which nothing else here refers to by symbol. It stands
// outside the unnamed namespace because it declares a function that the plugin defines globally.
Q_IMPORT_QML_PLUGIN(VertiloPlugin)

namespace {

// The guide tab in a real window, so that taps go through the scene as a finger's would.
class PantallasGuiaQmlTest : public VentanaDeGuia {
protected:
    // The photos are on disk before the app is made ready and the window is opened.
    // aplicacion.arrancar() is left to the tests, which call it themselves or through
    // arrancarConLosSectores().
    void SetUp() override {
        // Landscape photo 0, portrait photo 1, and photo 3 after a gap that ends the set.
        QDir(carpetas.guia()).mkpath(QStringLiteral("fotos"));
        // The file name carries the sector's id and the photo's number, so foto(3, ...) writes
        // fotos/10_3.jpg for sector 10. The assertion inside ends the lambda, not SetUp().
        const auto foto = [this](int n, int ancho, int alto) {
            QImage imagen(ancho, alto, QImage::Format_RGB32);
            imagen.fill(Qt::darkGreen);
            ASSERT_TRUE(imagen.save(
                QDir(carpetas.guia()).filePath(QStringLiteral("fotos/10_%1.jpg").arg(n))));
        };
        foto(0, 300, 200);
        foto(1, 200, 300);
        foto(3, 300, 200);
        ASSERT_TRUE(fixture::arrancarHastaReady());
        Usuario::getInstance()->setUsuarioNuevo(false);

        // A fatal assertion returns only from the function it stands in; this wrapper makes a
        // failure inside abrirVentana() end SetUp() as well.
        ASSERT_NO_FATAL_FAILURE(abrirVentana());
    }

    // The app started with no comment service, and Peña Alta's sectors read.
    void arrancarConLosSectores() {
        ASSERT_NO_FATAL_FAILURE(sinServicioDeComentarios());
        aplicacion.arrancar();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        // School 1 is looked up after the first wait and its sector 10 after the second, because
        // each lookup needs the reading requested just before it to have ended.
        penaAlta = Guia::getInstance()->getEscuela(1);
        ASSERT_NE(penaAlta, nullptr);
        penaAlta->addSectores();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        proa = penaAlta->getSector(10);
    }

    // Both stay null until arrancarConLosSectores() has run. Tests that call arrancar() themselves
    // declare locals with these names, which hide the members.
    Escuela* penaAlta = nullptr;
    Sector* proa = nullptr;
};

// One continuous walk: every block starts from the screen and the state left by the block before
// it, so blocks can't be reordered or removed on their own.
TEST_F(PantallasGuiaQmlTest, FromTheSchoolsListThroughASchoolToASectorAndItsPhotos) {
    ViewNavigator* guia = aplicacion.guia();
    aplicacion.arrancar();
    // Checked before any wait: the first screen has to be up as soon as arrancar() returns, while
    // its rows may come later.
    ASSERT_NE(qobject_cast<EscuelasView*>(guia->activeView()), nullptr)
        << qPrintable(guia->lastError());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    // A free barrier says that the data is read, not that the list has created its rows, so the
    // row is polled for separately.
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), penaAlta) != nullptr; }, 5000));

    tocar(filaDe(pagina(), penaAlta));
    // There is no wait between the tap and this cast, so the new screen must already be active
    // when tocar() returns. The wait that follows is for the school's data.
    auto* escuela = qobject_cast<EscuelaView*>(guia->activeView());
    ASSERT_NE(escuela, nullptr) << qPrintable(guia->lastError());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(llamado(pagina(), QStringLiteral("busy"))->isVisible());
    Sector* proa = penaAlta->getSector(10);
    ASSERT_NE(proa, nullptr);
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), proa) != nullptr; }, 5000));
    // The school's count for grade slot 6. It is the slot that SectorView::ranuraDeNivel() gives
    // to grades such as 6a and 6b+.
    QQuickItem* nivel6 = llamado(pagina(), QStringLiteral("numViasNivel6"));
    ASSERT_NE(nivel6, nullptr);
    EXPECT_EQ(nivel6->property("text").toString(), QStringLiteral("1"));

    // The star of the row marks the sector and leaves the school screen where it is.
    QQuickItem* fila = filaDe(pagina(), proa);
    tocar(llamado(fila, QStringLiteral("iconoFavorita")));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(proa->favorito());
    EXPECT_EQ(guia->activeView(), escuela);
    // The row is looked up again instead of reusing fila, so the check also holds if the change of
    // favourite rebuilt the row.
    EXPECT_TRUE(llamado(filaDe(pagina(), proa), QStringLiteral("iconoFavorita"))
                    ->property("checked")
                    .toBool());

    // The same row, tapped at a point of its own instead of on its star, must open the sector.
    tocar(filaDe(pagina(), proa), QPointF(80, 20));
    auto* sector = qobject_cast<SectorView*>(guia->activeView());
    ASSERT_NE(sector, nullptr) << qPrintable(guia->lastError());
    // Schools list, school and sector: one entry for each screen opened so far.
    EXPECT_EQ(guia->length(), 3);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(llamado(pagina(), QStringLiteral("botonParking"))->isVisible());
    QQuickItem* tira = llamado(pagina(), QStringLiteral("contenedorImagenes"));
    ASSERT_NE(tira, nullptr);
    EXPECT_EQ(tira->property("count").toInt(), 2) << "the gap before photo 3 ends the set";
    ASSERT_TRUE(
        espera::hasta([&] { return filaDe(pagina(), proa->vias()->at(0)) != nullptr; }, 5000));

    // A thumbnail and the turn its enlarged photo should get. Photo 0 is 300 by 200 and is turned
    // by 90 degrees; photo 1 is 200 by 300 and stays upright.
    struct Caso {
        const char* miniatura;
        int rotacion;
    };
    for (const Caso& caso : {Caso{"miniatura0", 90}, Caso{"miniatura1", 0}}) {
        QQuickItem* miniatura = llamado(pagina(), QString::fromLatin1(caso.miniatura));
        ASSERT_NE(miniatura, nullptr) << caso.miniatura;
        tocar(miniatura);
        QQuickItem* grande = llamado(pagina(), QStringLiteral("contenedorMain"));
        ASSERT_TRUE(grande && grande->isVisible()) << caso.miniatura;
        // Rotation and size are awaited together. Read straight after the tap, the second case
        // could still see the 90 left by the first.
        ASSERT_TRUE(espera::hasta(
            [&] { return sector->rotacionAmpliada() == caso.rotacion && grande->width() > 0; },
            5000))
            << caso.miniatura;
        EXPECT_EQ(grande->rotation(), caso.rotacion);
        EXPECT_FALSE(llamado(pagina(), QStringLiteral("LISTADO"))->isVisible());
        // A photo on its side says so; the numbers on it are the route list's.
        EXPECT_EQ(llamado(pagina(), QStringLiteral("avisoGirada"))->isVisible(),
                  caso.rotacion == 90)
            << caso.miniatura;
        QQuickItem* leyenda = nullptr;
        // The predicate stores what it finds, so leyenda is set once the wait succeeds.
        ASSERT_TRUE(espera::hasta(
            [&] { return (leyenda = llamado(pagina(), QStringLiteral("leyenda1"))) != nullptr; },
            5000));
        const QString primeraVia = proa->vias()->en<Via>(0)->nombre();
        // Matching the start of the text leaves open what the legend writes after the route's
        // name.
        EXPECT_TRUE(buscar(leyenda, [&](QQuickItem* i) {
            return i->property("text").toString().startsWith(primeraVia);
        })) << caso.miniatura;
        // The two cases share out the two ways of closing: the turned photo goes by its button,
        // the upright one by a tap on itself.
        if (caso.rotacion == 0) {
            tocar(grande);
        } else {
            // The close button, in the screen's corner, closes it too.
            QQuickItem* cerrar = llamado(pagina(), QStringLiteral("cerrarFoto"));
            ASSERT_TRUE(cerrar && cerrar->isVisible());
            EXPECT_GE(cerrar->width(), 48);
            tocar(cerrar);
        }
        EXPECT_FALSE(grande->isVisible()) << "the first tap closes it";
        EXPECT_TRUE(llamado(pagina(), QStringLiteral("LISTADO"))->isVisible());
    }
    // Two photos do not fill the strip: they stand in its middle.
    const double centroTira = tira->mapToScene(QPointF(tira->width() / 2, 0)).x();
    // This gives the next check its meaning: a strip as wide as the page would be centred whatever
    // its thumbnails did. Both centres are compared in scene coordinates, with one unit of
    // tolerance for rounding.
    EXPECT_LT(tira->width(), pagina()->width());
    EXPECT_NEAR(centroTira, pagina()->mapToScene(QPointF(pagina()->width() / 2, 0)).x(), 1);
    // The back action closes an enlarged photo and stays on the sector.
    tocar(llamado(pagina(), QStringLiteral("miniatura0")));
    ASSERT_TRUE(llamado(pagina(), QStringLiteral("contenedorMain"))->isVisible());
    // A true result means that the back action was used up. The length of 3 below shows that it
    // closed the photo and took no screen off the stack.
    EXPECT_TRUE(aplicacion.tabs()->back());
    EXPECT_EQ(guia->activeView(), sector);
    EXPECT_EQ(guia->length(), 3);
    EXPECT_FALSE(llamado(pagina(), QStringLiteral("contenedorMain"))->isVisible());

    // A long name is cut short before the grade rather than running under it.
    auto* ultima = proa->vias()->en<Via>(1);
    // The name changes while the row is on screen, so the label has to follow the model object
    // without the list being read again.
    ultima->setNombre(QStringLiteral("Una vía con un nombre larguísimo que no cabe en la fila"));
    QQuickItem* filaLarga = filaDe(pagina(), ultima);
    QQuickItem* nombreLargo = llamado(filaLarga, QStringLiteral("nombre"));
    QQuickItem* grado = llamado(filaLarga, QStringLiteral("nivel"));
    ASSERT_TRUE(nombreLargo && grado);
    // The property is the QML Text item's own and is true when the text was cut. The next check
    // compares the name's right edge with the grade's left edge in scene coordinates, which holds
    // whatever parents the two items have.
    EXPECT_TRUE(nombreLargo->property("truncated").toBool());
    EXPECT_LE(nombreLargo->mapToScene(QPointF(nombreLargo->width(), 0)).x(),
              grado->mapToScene(QPointF(0, 0)).x());

    // A completed route shows its mark before the name.
    auto* primera = proa->vias()->en<Via>(0);
    QQuickItem* nombre = llamado(filaDe(pagina(), primera), QStringLiteral("contenedorNombre"));
    ASSERT_NE(nombre, nullptr);
    // The name starts at 42 and moves to 84 when the route is completed, which leaves 42 for the
    // mark. No wait separates the change from the second reading, so the position must follow the
    // setter at once.
    EXPECT_EQ(nombre->x(), 42);
    primera->setCompletada(true);
    EXPECT_EQ(nombre->x(), 84);

    tocar(llamado(filaDe(pagina(), primera), QStringLiteral("iconoFavorita")));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(primera->favorito());
    // The second tap on the star undoes the first. Both taps must leave the sector screen active.
    tocar(llamado(filaDe(pagina(), primera), QStringLiteral("iconoFavorita")));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(primera->favorito());
    EXPECT_EQ(guia->activeView(), sector);

    tocar(filaDe(pagina(), primera), QPointF(100, 20));
    EXPECT_EQ(guia->topKind(), QStringLiteral("ViaView"));
    // Compared by address: the route screen gets the very object held in the sector's list, not a
    // copy with the same id.
    EXPECT_EQ(guia->topData(), primera);
}

// Up a level from a route reads the sector's routes again; the back action then returns to a
// route screen that still shows its route.
TEST_F(PantallasGuiaQmlTest, BackFromTheSectorAboveARouteFindsTheRouteStillThere) {
    ASSERT_NO_FATAL_FAILURE(arrancarConLosSectores());
    ViewNavigator* guia = aplicacion.guia();
    // The sector is pushed straight onto the schools list, skipping the school screen, since its
    // object is already at hand.
    guia->push(QStringLiteral("SectorView"), proa);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Via* fisura = Via::getViaDeUnArrayCollection(*proa->vias(), 100);
    ASSERT_NE(fisura, nullptr);
    guia->push(QStringLiteral("ViaView"), fisura);
    ASSERT_TRUE(espera::hastaBarreraLibre());

    tocar(llamado(pagina(), QStringLiteral("botonSubirNivel")));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_NE(qobject_cast<SectorView*>(guia->activeView()), nullptr);
    // fisura is still in use by the route screen, so a new record for id 100 can't have been given
    // its address. Different pointers therefore do mean that the routes were read again.
    EXPECT_NE(Via::getViaDeUnArrayCollection(*proa->vias(), 100), fisura) << "routes read again";

    // Going up placed a sector screen above the route instead of removing the route, so one step
    // back uncovers the route screen.
    EXPECT_TRUE(aplicacion.tabs()->back());
    auto* vista = qobject_cast<ViaView*>(guia->activeView());
    ASSERT_NE(vista, nullptr);
    // The screen still holds the record from before the second reading. That record has to outlive
    // its place in the sector's list, or reading its name below would touch a destroyed object.
    ASSERT_EQ(vista->via(), fisura);
    EXPECT_EQ(fisura->nombre(), QStringLiteral("Fisura"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
}

// A screen is laid out as soon as it is built: its content starts under its title and action
// bars before the first frame is drawn, so a tap in that moment meets what will be drawn there.
TEST_F(PantallasGuiaQmlTest, AScreenJustBuiltHasItsContentUnderItsBars) {
    ASSERT_NO_FATAL_FAILURE(arrancarConLosSectores());
    ViewNavigator* guia = aplicacion.guia();
    // No sector screen has been opened here to read the routes, so they are requested directly;
    // the ViaView case needs one of them.
    proa->addVias();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Via* fisura = Via::getViaDeUnArrayCollection(*proa->vias(), 100);
    ASSERT_NE(fisura, nullptr);

    // Each screen with the object it shows, or null for the two that show the schools as a whole.
    // They are pushed on top of one another, so the stack grows through the loop.
    const struct {
        const char* pantalla;
        QObject* datos;
    } casos[] = {
        {"EscuelasView", nullptr},     {"EscuelasMapaView", nullptr}, {"EscuelaView", penaAlta},
        {"EscuelaMapaView", penaAlta}, {"SectorView", proa},          {"SectorMapaView", proa},
        {"ViaView", fisura},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pantalla);
        guia->push(QString::fromLatin1(caso.pantalla), caso.datos);
        // Taken right after the push, with no wait before the measurements: a layout that settled
        // only with later events would fail here.
        QQuickItem* pantalla = pagina();
        ASSERT_NE(pantalla, nullptr) << qPrintable(guia->lastError());
        // header and contentItem are properties of the QML page. Reading them by name keeps the
        // check independent of the items each screen puts inside.
        auto* cabecera = pantalla->property("header").value<QQuickItem*>();
        auto* contenido = pantalla->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(cabecera, nullptr);
        ASSERT_NE(contenido, nullptr);
        EXPECT_EQ(cabecera->height(), 2 * 52);
        // The top of the content must meet the bottom of the header exactly. With two bars of 52
        // that is 104 below the header's own top.
        EXPECT_EQ(contenido->mapToScene(QPointF(0, 0)).y(),
                  cabecera->mapToScene(QPointF(0, cabecera->height())).y());
        // Waiting comes last, so that the work this screen started is over before the next one is
        // pushed.
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
}

// The chips narrow the route list to the chosen grades and widen it again; the rows keep the
// numbers drawn on the photos.
TEST_F(PantallasGuiaQmlTest, GradeChipsNarrowTheSectorsRoutesWithoutLeavingIt) {
    ASSERT_NO_FATAL_FAILURE(arrancarConLosSectores());
    ViewNavigator* guia = aplicacion.guia();
    guia->push(QStringLiteral("SectorView"), proa);
    auto* sector = qobject_cast<SectorView*>(guia->activeView());
    ASSERT_NE(sector, nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Via* fisura = Via::getViaDeUnArrayCollection(*proa->vias(), 100);
    // Route 101 has no grade and falls in slot 10, the one behind chipGrado10; Fisura, route 100,
    // falls in slot 6.
    Via* sinGrado = Via::getViaDeUnArrayCollection(*proa->vias(), 101);
    ASSERT_TRUE(fisura && sinGrado);
    QQuickItem* chip6 = nullptr;
    QQuickItem* chipSinGrado = nullptr;
    // The chips are looked up once and tapped repeatedly below, so filtering must not rebuild
    // them.
    ASSERT_TRUE(espera::hasta(
        [&] {
            chip6 = llamado(pagina(), QStringLiteral("chipGrado6"));
            chipSinGrado = llamado(pagina(), QStringLiteral("chipGrado10"));
            return chip6 && chipSinGrado && filaDe(pagina(), fisura) && filaDe(pagina(), sinGrado);
        },
        5000));
    EXPECT_GE(chip6->height(), 48);
    // Returns the number written on each shown row, Fisura's first. A filtered row may be missing,
    // invisible or of zero height, and all three count as not shown. Reading the label instead of
    // counting rows proves that the second route keeps its "2" when it stands alone.
    const auto mostradas = [&] {
        QStringList numeros;
        for (Via* via : {fisura, sinGrado}) {
            QQuickItem* fila = filaDe(pagina(), via);
            if (fila && fila->isVisible() && fila->height() > 0)
                numeros << llamado(fila, QStringLiteral("numero"))->property("text").toString();
        }
        return numeros;
    };
    EXPECT_EQ(mostradas(), (QStringList{"1", "2"}));

    struct Paso {
        QQuickItem* chip;
        QStringList esperadas;
    };
    // Chips add up, and choosing none means no filter. Choosing 6 leaves "1"; adding the ungraded
    // slot gives both; tapping 6 again leaves only the ungraded route, "2"; tapping the last
    // chosen chip clears the filter and both return.
    for (const Paso& paso : {Paso{chip6, {"1"}}, Paso{chipSinGrado, {"1", "2"}}, Paso{chip6, {"2"}},
                             Paso{chipSinGrado, {"1", "2"}}}) {
        tocar(paso.chip);
        EXPECT_TRUE(espera::hasta([&] { return mostradas() == paso.esperadas; }, 5000))
            << qPrintable(paso.chip->objectName()) << " -> " << qPrintable(mostradas().join(u','));
        EXPECT_EQ(guia->activeView(), sector);
    }
}

TEST(RanuraDeGrado, EachShownGradeFallsInTheSlotTheSchoolCountsItIn) {
    const std::pair<const char*, int> casos[] = {
        {"I", 1},  {"II+", 2}, {"III", 3}, {"IV", 4}, {"IV+", 4}, {"V", 5}, {"V+", 5},
        {"6a", 6}, {"6b+", 6}, {"7c", 7},  {"9b", 9}, {"?", 10},  {"", 10}, {"A1", 10}};
    for (const auto& [nivel, ranura] : casos)
        EXPECT_EQ(SectorView::ranuraDeNivel(QString::fromUtf8(nivel)), ranura) << nivel;
    // The way back from a slot gives the bare grade: "IV+" goes to slot 4, which is named "IV",
    // and "7c" to slot 7, named "7".
    EXPECT_EQ(SectorView::nombreDeRanura(4), QStringLiteral("IV"));
    EXPECT_EQ(SectorView::nombreDeRanura(7), QStringLiteral("7"));
    EXPECT_EQ(SectorView::nombreDeRanura(10), QStringLiteral("?"));
}

// Before the first fix a distance would be measured from latitude 0, longitude 0: the rows show
// neither distance nor arrow until the locator has a position.
TEST_F(PantallasGuiaQmlTest, RowsShowNoDistanceOrArrowUntilTheFirstFix) {
    ViewNavigator* guia = aplicacion.guia();
    aplicacion.arrancar();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), penaAlta) != nullptr; }, 5000));
    // Finds the row again at each call, so it reads what is on screen now and can be used after
    // leaving the list and returning to it.
    const auto distanciaDe = [this](const QObject* objeto) {
        return llamado(filaDe(pagina(), objeto), QStringLiteral("distancia"))
            ->property("text")
            .toString();
    };
    // A null QString equals an empty one, so this asks for a label without text, not for a missing
    // label.
    EXPECT_EQ(distanciaDe(penaAlta), QString());
    const auto avisoGps = [this] {
        return llamado(pagina(), QStringLiteral("textoGpsWarning"))->property("text").toString();
    };
    EXPECT_TRUE(avisoGps().startsWith(QStringLiteral("Aún no hay posición GPS")))
        << qPrintable(avisoGps());

    tocar(filaDe(pagina(), penaAlta));
    ASSERT_NE(qobject_cast<EscuelaView*>(guia->activeView()), nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Sector* proa = penaAlta->getSector(10);
    ASSERT_NE(proa, nullptr);
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), proa) != nullptr; }, 5000));
    QQuickItem* flecha = llamado(filaDe(pagina(), proa), QStringLiteral("flechaOrientacion"));
    EXPECT_EQ(distanciaDe(proa), QString());
    // The arrow is hidden through its opacity, which isVisible() would not reveal.
    EXPECT_EQ(flecha->opacity(), 0);

    // Longitude comes first, then latitude. The position is a hundredth of a degree east of the
    // sector, so the distance is not zero. The row is read with no wait, so it must be updated
    // within this call.
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(proa->puntoGPS.longitud + 0.01,
                                                            proa->puntoGPS.latitud, 600, 5, 5);
    EXPECT_EQ(distanciaDe(proa), proa->distanciaFormateada());
    // Without this, the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(distanciaDe(proa).isEmpty());
    EXPECT_EQ(flecha->opacity(), 1);
    ASSERT_TRUE(aplicacion.tabs()->back());
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), penaAlta) != nullptr; }, 5000));
    // The schools list was not the screen shown when the position arrived; it must show the
    // distance all the same when back brings it up.
    EXPECT_EQ(distanciaDe(penaAlta), penaAlta->distanciaFormateada());
    EXPECT_FALSE(distanciaDe(penaAlta).isEmpty());
    EXPECT_TRUE(avisoGps().startsWith(QStringLiteral("Posición GPS encontrada")))
        << qPrintable(avisoGps());
}

// A position that arrived while another tab was shown is no reason for "0 Km": the schools list
// measures every school from it as soon as it is built, in a tablet's window as in a phone's. A
// school without a parking has no position, and its row shows no distance.
TEST_F(PantallasGuiaQmlTest, ASchoolsListBuiltAfterAFixElsewhereShowsItsDistancesAtOnce) {
    aplicacion.arrancar();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Leaves the guide tab before the position arrives, so that the schools list can't learn of it
    // as an update to rows already on screen.
    aplicacion.tabs()->setSelectedIndex(1);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // About 5.6 km north of Peña Alta's parking.
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(-6.30, 39.45, 600, 5, 5);
    // Resized while the other tab is shown, so the list is built at this size instead of being
    // adapted to it.
    ventana.resize(800, 1280);
    contenedor.setSize(QSizeF(800, 1280));

    aplicacion.tabs()->setSelectedIndex(0);
    ASSERT_NE(qobject_cast<EscuelasView*>(aplicacion.guia()->activeView()), nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    Escuela* risco = Guia::getInstance()->getEscuela(2);
    ASSERT_TRUE(risco->parkings()->isEmpty());
    ASSERT_TRUE(
        espera::hasta([&] { return filaDe(pagina(), penaAlta) && filaDe(pagina(), risco); }, 5000));
    const auto distanciaDe = [this](const QObject* escuela) {
        return llamado(filaDe(pagina(), escuela), QStringLiteral("distancia"))
            ->property("text")
            .toString();
    };
    // The position is 0.05 degrees of latitude from the parking, about 5.56 km, shown rounded to
    // whole kilometres.
    EXPECT_EQ(distanciaDe(penaAlta), QStringLiteral("6 Km"));
    EXPECT_EQ(distanciaDe(risco), QString());

    // The next fix, with the list shown, moves the one school that has a position.
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(-6.30, 39.401, 600, 5, 5);
    // Now 0.001 degrees of latitude away, about 111 m: below a kilometre the text changes to
    // metres. The row is read straight after the fix.
    EXPECT_EQ(distanciaDe(penaAlta), QStringLiteral("111 m"));
    EXPECT_EQ(distanciaDe(risco), QString());
}

// Names from the guide can be long: in the rows and the title bars they are cut with an ellipsis
// and never run into the distance, grade, counts or star beside them.
TEST_F(PantallasGuiaQmlTest, LongNamesAreElidedAndOverlapNothing) {
    aplicacion.arrancar();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // A position is needed first: without one the rows show no distance, and the overlap check
    // would have nothing there for a long name to run into.
    LocalizadorGPS::getInstance()->geolocationUpdateHandler(-6.25, 39.36, 600, 5, 5);
    const QString largo =
        QStringLiteral("Espolón de las Golondrinas del Barranco Hondo de la Cara Norte");
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    penaAlta->setNombre(largo);

    // The named parts of a row that are shown, and pairs of them that overlap on the screen.
    const auto solapes = [](QQuickItem* fila) {
        QList<QQuickItem*> partes;
        // A std::function, because the lambda has to call itself to go down the item tree.
        std::function<void(QQuickItem*)> juntar = [&](QQuickItem* i) {
            for (QQuickItem* hijo : i->childItems()) {
                // Skips the item with everything under it, since children of an invisible or fully
                // transparent item are not seen either.
                if (!hijo->isVisible() || hijo->opacity() == 0)
                    continue;
                // Unnamed items are not compared, but the walk still goes through them, so named
                // parts inside plain containers are found.
                if (!hijo->objectName().isEmpty() && hijo->width() > 0)
                    partes << hijo;
                juntar(hijo);
            }
        };
        juntar(fila);
        QStringList resultado;
        for (int a = 0; a < partes.size(); ++a)
            for (int b = a + 1; b < partes.size(); ++b) {
                // A container always covers its own contents; that is nesting, not an overlap.
                if (partes[a]->isAncestorOf(partes[b]) || partes[b]->isAncestorOf(partes[a]))
                    continue;
                const QRectF ra = partes[a]->mapRectToScene(partes[a]->boundingRect());
                const QRectF rb = partes[b]->mapRectToScene(partes[b]->boundingRect());
                // Rectangles that merely touch do not intersect: a name ending at x 200 beside a
                // grade starting at 200 is accepted.
                if (ra.intersects(rb))
                    resultado << partes[a]->objectName() + QStringLiteral(" / ") +
                                     partes[b]->objectName();
            }
        return resultado;
    };
    // A missing label gives false, so the expectation fails instead of reading a null item.
    const auto recortado = [](QQuickItem* raiz, const char* nombre) {
        QQuickItem* etiqueta = llamado(raiz, QString::fromLatin1(nombre));
        return etiqueta && etiqueta->property("truncated").toBool();
    };

    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), penaAlta) != nullptr; }, 5000));
    EXPECT_TRUE(recortado(filaDe(pagina(), penaAlta), "nombre"));
    EXPECT_EQ(solapes(filaDe(pagina(), penaAlta)), QStringList());

    tocar(filaDe(pagina(), penaAlta));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(recortado(pagina(), "titulo"));
    Sector* proa = penaAlta->getSector(10);
    ASSERT_NE(proa, nullptr);
    // Renamed with the school screen already open; the title of the sector screen opened next must
    // be cut as well.
    proa->setNombre(largo);
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), proa) != nullptr; }, 5000));
    EXPECT_TRUE(recortado(filaDe(pagina(), proa), "nombre"));
    EXPECT_EQ(solapes(filaDe(pagina(), proa)), QStringList());

    tocar(filaDe(pagina(), proa), QPointF(80, 20));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(recortado(pagina(), "titulo"));
    Via* primera = qobject_cast<Via*>(proa->vias()->at(0));
    ASSERT_NE(primera, nullptr);
    // The route is renamed on the open sector screen, so its row has to take the new name in place
    // before it is measured.
    primera->setNombre(largo);
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), primera) != nullptr; }, 5000));
    EXPECT_TRUE(recortado(filaDe(pagina(), primera), "nombre"));
    EXPECT_EQ(solapes(filaDe(pagina(), primera)), QStringList());

    tocar(filaDe(pagina(), primera), QPointF(100, 20));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(recortado(pagina(), "titulo"));
}

} // namespace
