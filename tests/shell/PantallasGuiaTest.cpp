/*
 * Drives the school, sector and row screens of the guide tab against a small guide whose schools
 * are already loaded. A screen is made by crear; hastaBarreraLibre then lets its loading end, so
 * checks before that wait see the busy state and checks after it see the result. Pushes are read
 * back as the navigator's length, top kind and top data. Screens, rows and checks share the Guia
 * and DatosView singletons. The last case builds a whole application instead of using the fixture.
 */
#include "support/Espera.h"

#include "PantallasDePrueba.h"

#include "app/Ajustes.h"
#include "app/AplicacionVertilo.h"
#include "app/DatosView.h"
#include "model/Escuela.h"
#include "model/Fotos.h"
#include "model/Guia.h"
#include "model/Parking.h"
#include "model/Recorrido.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "platform/Browser.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/EscuelaView.h"
#include "views/EscuelasView.h"
#include "views/FilaEscuela.h"
#include "views/FilaSector.h"
#include "views/FilaVia.h"
#include "views/SectorView.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The small guide, started up to the point where the schools are loaded. Screens are attached
// to a navigator that builds nothing, so a push shows only as a new top entry.
class PantallasGuiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture::arrancarHastaReady());
        ASSERT_EQ(Guia::getInstance()->escuelas()->size(), 2);
    }
    void TearDown() override {
        EXPECT_TRUE(espera::hastaBarreraLibre());
        Browser::setOpener({});
    }

    // A screen of the guide tab as the navigator would build it: attached, then created.
    template <class T> std::unique_ptr<T> crear(QObject* data) {
        return crearPantalla<T>(navegador, data);
    }

    static Escuela* escuela(qint64 id) { return Guia::getInstance()->getEscuela(id); }

    // Declaration order matters: members are destroyed in reverse, so the navigator goes first,
    // then the builder it points to, and the folders last.
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    PantallasDePrueba registro;
    ViewNavigator navegador{QStringLiteral("EscuelasView"), &registro};
};

TEST_F(PantallasGuiaTest, ASchoolOpenedTwiceKeepsItsSectorObjectsAndTheirMarks) {
    DatosView* datos = DatosView::getInstance();
    auto primera = crear<EscuelaView>(escuela(1));
    EXPECT_EQ(datos->viewActual, primera.get());
    EXPECT_TRUE(primera->busy());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(primera->busy());
    ListaObjetos* sectores = escuela(1)->sectores();
    ASSERT_EQ(sectores->size(), 2);
    // Kept as a bare pointer to compare identity later: the second visit must find this very
    // object at index 0, not an equal one.
    QObject* proa = sectores->at(0);
    EXPECT_EQ(escuela(1)->getSector(10)->numVias(), 2) << "route counts follow the sectors";
    EXPECT_EQ(datos->updateDistanciaSectorID, 1);
    EXPECT_EQ(datos->updateOrientacionSectoresEscuelaID, 1);

    // Leaving the screen puts the distance id back to 0 but leaves the orientation id at 1, so the
    // two are not reset together.
    primera->deactivate();
    EXPECT_EQ(datos->updateDistanciaSectorID, 0);
    EXPECT_EQ(datos->updateOrientacionSectoresEscuelaID, 1) << "the arrows keep turning";
    // Marked between the two visits, so a second reading that replaced the sector or overwrote the
    // mark would show at the end.
    escuela(1)->getSector(11)->setFavorito(true);

    // Pushed again with an object that only carries the id, as a favourites entry would be.
    Escuela soloId(1, QStringLiteral("Peña Alta"));
    // The copy is declared before the screen and so outlives it. The screen looks up the guide's
    // school by id 1 and works on that one.
    auto segunda = crear<EscuelaView>(&soloId);
    EXPECT_EQ(segunda->escuela(), escuela(1));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(segunda->busy());
    EXPECT_EQ(soloId.sectores()->size(), 0) << "the copy is never loaded";
    ASSERT_EQ(sectores->size(), 2);
    EXPECT_EQ(sectores->at(0), proa);
    EXPECT_TRUE(escuela(1)->getSector(11)->favorito());
    EXPECT_EQ(datos->updateDistanciaSectorID, 1);
}

TEST_F(PantallasGuiaTest, ASchoolWithoutSectorsStillHidesItsBusyIndicator) {
    auto vista = crear<EscuelaView>(escuela(2));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(escuela(2)->sectores()->size(), 0);
    EXPECT_FALSE(vista->busy());
    EXPECT_EQ(DatosView::getInstance()->updateDistanciaSectorID, 2);
}

TEST_F(PantallasGuiaTest, NavigationButtonsShowBusyAndPushWithoutPopping) {
    struct Caso {
        const char* nombre;
        std::function<ScreenController*()> pulsar;
        QString kind;
        QObject* data;
    };
    std::unique_ptr<EscuelasView> escuelas;
    std::unique_ptr<EscuelaView> deEscuela;
    std::unique_ptr<SectorView> deSector;
    // Builds the wanted screen into the holder passed in and waits for it to settle. The screen
    // type comes from the holder, so a holder of SectorView makes a SectorView. Without the wait,
    // busy could still be on from the loading and the check after the click would prove nothing.
    const auto soloEnPila = [this](auto& vista, auto... args) {
        vista = crear<std::remove_reference_t<decltype(*vista)>>(args...);
        EXPECT_TRUE(espera::hastaBarreraLibre());
        return vista.get();
    };
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Sector* proa = nullptr;
    {
        // This visit exists only to load the sectors of school 1; they stay in the guide after the
        // screen is destroyed at the end of the block.
        auto carga = crear<EscuelaView>(escuela(1));
        ASSERT_TRUE(espera::hastaBarreraLibre());
        proa = escuela(1)->getSector(10);
        ASSERT_NE(proa, nullptr);
    }
    const Caso casos[] = {
        {"schools map",
         [&] {
             soloEnPila(escuelas, nullptr)->botonMapaClickHandler();
             return escuelas.get();
         },
         QStringLiteral("EscuelasMapaView"), nullptr},
        {"school: up a level",
         [&] {
             soloEnPila(deEscuela, escuela(1))->botonSubirNivelClickHandler();
             return deEscuela.get();
         },
         QStringLiteral("EscuelasView"), nullptr},
        {"school map",
         [&] {
             soloEnPila(deEscuela, escuela(1))->botonMapaClickHandler();
             return deEscuela.get();
         },
         QStringLiteral("EscuelaMapaView"), escuela(1)},
        {"sector: up a level",
         [&] {
             soloEnPila(deSector, proa)->botonSubirNivelClickHandler();
             return deSector.get();
         },
         QStringLiteral("EscuelaView"), escuela(1)},
        {"sector map",
         [&] {
             soloEnPila(deSector, proa)->botonMapaClickHandler();
             return deSector.get();
         },
         QStringLiteral("SectorMapaView"), proa},
    };
    for (const Caso& caso : casos) {
        // Taken afresh for each case because no case pops: the stack starts at 1 entry and ends at
        // 6 after the five buttons.
        const int antes = navegador.length();
        ScreenController* vista = caso.pulsar();
        EXPECT_TRUE(vista->busy()) << caso.nombre;
        EXPECT_EQ(navegador.length(), antes + 1) << caso.nombre;
        EXPECT_EQ(navegador.topKind(), caso.kind) << caso.nombre;
        EXPECT_EQ(navegador.topData(), caso.data) << caso.nombre;
    }
}

TEST_F(PantallasGuiaTest, AFavouriteTapOnASectorRowOnlyTogglesTheMark) {
    auto vista = crear<EscuelaView>(escuela(1));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Sector* proa = escuela(1)->getSector(10);
    ASSERT_NE(proa, nullptr);
    // Set by hand so that both outcomes show: the favourite taps must leave it true, the opening
    // tap must turn it false.
    DatosView::getInstance()->updateDistanciaEscuela = true;
    FilaSector fila;
    fila.setSector(proa);

    // The argument tells the tap on the mark, true, from the tap that opens the sector, false. Two
    // taps on the mark bring it back to where it began.
    fila.sectorItemrendererClickHandler(true);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(proa->favorito());
    fila.sectorItemrendererClickHandler(true);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(proa->favorito());
    EXPECT_EQ(navegador.length(), 1) << "the sector did not open";
    EXPECT_FALSE(vista->busy());
    EXPECT_TRUE(DatosView::getInstance()->updateDistanciaEscuela);

    fila.sectorItemrendererClickHandler(false);
    EXPECT_TRUE(vista->busy());
    EXPECT_FALSE(DatosView::getInstance()->updateDistanciaEscuela);
    EXPECT_EQ(navegador.topKind(), QStringLiteral("SectorView"));
    EXPECT_EQ(navegador.topData(), proa);
}

TEST_F(PantallasGuiaTest, ASchoolRowStopsTheSchoolDistancesAndOpensItsSchool) {
    auto vista = crear<EscuelasView>(nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_TRUE(DatosView::getInstance()->updateDistanciaEscuela);
    FilaEscuela fila;
    fila.setEscuela(escuela(2));
    fila.escuelaClickHandler();
    EXPECT_FALSE(DatosView::getInstance()->updateDistanciaEscuela);
    EXPECT_TRUE(vista->busy());
    EXPECT_EQ(navegador.topKind(), QStringLiteral("EscuelaView"));
    EXPECT_EQ(navegador.topData(), escuela(2));
}

TEST_F(PantallasGuiaTest, TheParkingButtonOpensTheWebMapAtTheParking) {
    Ajustes ajustes = Ajustes::actuales();
    ajustes.mapaWeb = QUrl(QStringLiteral("https://mapa.example/buscar/"));
    Ajustes::instalar(ajustes);
    QList<QUrl> abiertas;
    // The opener captures a local list by reference, so it must not be used once this body ends;
    // TearDown puts an empty one in its place.
    Browser::setOpener([&abiertas](const QUrl& url) {
        abiertas << url;
        return true;
    });
    {
        auto carga = crear<EscuelaView>(escuela(1));
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
    Sector* proa = escuela(1)->getSector(10);
    ASSERT_NE(proa, nullptr);
    auto vista = crear<SectorView>(proa);
    EXPECT_FALSE(vista->botonParking());
    vista->botonParkingClickHandler();
    EXPECT_TRUE(abiertas.isEmpty()) << "no link before the parking is known";
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_TRUE(vista->botonParking());
    EXPECT_FALSE(vista->busy());
    ASSERT_NE(vista->parking(), nullptr);
    EXPECT_EQ(vista->parking()->id(), 1);
    EXPECT_EQ(proa->vias()->size(), 2);

    struct Caso {
        QString nombre;
        QByteArray consulta;
    };
    // Names with characters that would change the meaning of a query: a bare & would begin another
    // item, # would begin the fragment, and + is often read as a space. Accented letters go out as
    // UTF-8 bytes, so ó becomes %C3%B3. The @ and the comma around the latitude are expected
    // unescaped.
    const Caso casos[] = {
        {QStringLiteral("La Proa"), "La%20Proa"},
        {QStringLiteral("Sol & Sombra #2"), "Sol%20%26%20Sombra%20%232"},
        {QStringLiteral("L'Esperó"), "L%27Esper%C3%B3"},
        {QStringLiteral("Ñandú 100%"), "%C3%91and%C3%BA%20100%25"},
        {QStringLiteral("a+b=c?"), "a%2Bb%3Dc%3F"},
    };
    for (const Caso& caso : casos) {
        proa->setNombre(caso.nombre);
        abiertas.clear();
        vista->botonParkingClickHandler();
        ASSERT_EQ(abiertas.size(), 1);
        EXPECT_EQ(abiertas.first().toEncoded(),
                  "https://mapa.example/buscar/?q=" + caso.consulta + "@39.4,-6.3")
            << qPrintable(caso.nombre);
        // Decoding must give back the name exactly, which shows that the escaping lost nothing and
        // was not applied twice.
        EXPECT_EQ(abiertas.first().query(QUrl::FullyDecoded),
                  QStringLiteral("q=") + caso.nombre + QStringLiteral("@39.4,-6.3"));
    }
}

TEST_F(PantallasGuiaTest, BackAtASectorItsKnownTrackShowsTheParkingAndItsRoutesAreReadAgain) {
    {
        auto carga = crear<EscuelaView>(escuela(1));
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
    Sector* proa = escuela(1)->getSector(10);
    ASSERT_NE(proa, nullptr);
    {
        auto primera = crear<SectorView>(proa);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        ASSERT_TRUE(primera->botonParking());
    }
    ASSERT_NE(proa->recorrido(), nullptr);
    Recorrido* recorrido = proa->recorrido();
    // A QPointer turns null when the old route is deleted. The comparison at the end then holds
    // even if a new route happens to get the same address.
    QPointer<QObject> viaAnterior = proa->vias()->at(0);

    auto segunda = crear<SectorView>(proa);
    // The button is off at first even though the track is already known; it appears only once the
    // wait is over.
    EXPECT_FALSE(segunda->botonParking());
    EXPECT_TRUE(proa->vias()->isEmpty()) << "emptied before they are read again";
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(segunda->botonParking());
    EXPECT_EQ(proa->recorrido(), recorrido) << "the track is not built again";
    ASSERT_EQ(proa->vias()->size(), 2);
    EXPECT_NE(proa->vias()->at(0), viaAnterior.data());
}

TEST_F(PantallasGuiaTest, ASectorWhoseTrackStartsAtASectorFindsItsParkingThroughTheChain) {
    {
        auto carga = crear<EscuelaView>(escuela(1));
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
    auto vista = crear<SectorView>(escuela(1)->getSector(11));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(vista->busy());
    EXPECT_TRUE(vista->botonParking());
}

TEST_F(PantallasGuiaTest, ASectorWithoutTrackHidesItsBusyIndicatorAndOffersNoParking) {
    // This sector is not part of the guide and must outlive the screen that shows it, hence its
    // place before the screen.
    Sector suelto(99, 1, QStringLiteral("Sin acceso"));
    auto vista = crear<SectorView>(&suelto);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(vista->busy());
    EXPECT_FALSE(vista->botonParking());
    vista->obtenerParking(); // as a late track completion would, with nothing to find
    EXPECT_FALSE(vista->botonParking());
    ASSERT_NE(vista->fotos(), nullptr);
    EXPECT_TRUE(vista->fotos()->listadoFotos().isEmpty());
}

// A route row in a list of another tab: the guide tab's whole stack gives way to the route.
TEST(FilaViaFueraDeLaGuia, ARouteTappedInAnotherTabReplacesTheGuideStackAndShowsTheGuideTab) {
    PantallasDePrueba registro;
    AplicacionVertilo aplicacion(&registro, 160);
    TabbedShell* tabs = aplicacion.tabs();
    ViewNavigator* guia = aplicacion.guia();
    tabs->setSelectedIndex(0);
    // Two more screens on the guide's stack, so that a length of 1 at the end can only mean it was
    // replaced.
    guia->push(QStringLiteral("EscuelaView"));
    guia->push(QStringLiteral("SectorView"));
    tabs->setSelectedIndex(3);
    ScreenController* favoritos = tabs->navigator(3)->activeView();
    ASSERT_NE(favoritos, nullptr);
    favoritos->setBusy(false);
    // A Pantalla does not register itself as the current screen, so it has to be named here for
    // the row to find it.
    DatosView::getInstance()->viewActual = favoritos;
    QSignalSpy busy(favoritos, &ScreenController::busyChanged);

    Via via(500, QStringLiteral("Fisura"));
    // The builder's events show objectName, not the name given to the route, hence 'fisura' in the
    // expected line.
    via.setObjectName(QStringLiteral("fisura"));
    FilaVia fila;
    fila.setVia(&via);
    fila.viaItemRendererClickHandler(false);
    EXPECT_EQ(busy.count(), 1) << "the busy indicator of the list's own screen goes on";
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(guia->length(), 1);
    EXPECT_EQ(guia->topKind(), QStringLiteral("ViaView"));
    EXPECT_EQ(guia->topData(), &via);
    EXPECT_TRUE(registro.eventos.contains(QStringLiteral("crear ViaView fisura")))
        << qPrintable(registro.eventos.join(u'\n'));
    // DatosView lives on after the application here, so it must not keep a pointer to one of its
    // screens.
    DatosView::getInstance()->viewActual = nullptr;
}

} // namespace
