/*
 * Searches the guide for routes by grade and checks the map drawn from the results: its labels,
 * markers and extent, the sector a tap opens, and the two ways back to the list. SetUp extends the
 * guide file, starts the app on it and selects the search tab. Both tests then call buscarGrado6,
 * because the MAPA button is looked up on the results page. Waits for the barrier separate the
 * navigation steps, so that a tap does not arrive during the previous change of screen.
 */
#include "VentanaDeGuia.h"

#include "model/Busqueda.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/MapItem.h"
#include "platform/MapView.h"
#include "platform/TabbedShell.h"
#include "platform/TextSymbol.h"
#include "platform/ViewNavigator.h"
#include "views/ResultadosBuscarView.h"
#include "views/ResultadosMapaView.h"
#include "views/SectorView.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// The search tab of the small guide with a second school that has sectors too, so that a
// search can find routes in both; neither school has been opened, so neither has its sectors
// loaded when the map of the results is drawn.
class ResultadosMapaQmlTest : public VentanaDeGuia {
protected:
    static constexpr int kPestanaBuscar = 4;

    void SetUp() override {
        // Added to the guide file before the app opens it.
        ASSERT_NO_FATAL_FAILURE(fixture::crearBaseDeDatos(carpetas.rutaGuia(), QStringLiteral(R"sql(
INSERT INTO sectores VALUES (20, 2, 'El Espolón', -6.25, 39.45, 600, 4, 6),
  (21, 2, 'La Umbría', -6.251, 39.451, 610, 4, 6);
INSERT INTO vias VALUES (200, 20, 'Diedro', '6a', 30, 1, -6.25, 39.45, 600, 3, 5),
  (201, 20, 'Espolón', '6b+', 35, 2, -6.25, 39.45, 600, 3, 5),
  (210, 21, 'Techo', '7a', 15, 1, -6.251, 39.451, 610, 3, 5);
)sql")));
        // Three routes inserted above plus the three the small guide already has make six, so a
        // failed insert shows up here and not as a puzzling search result.
        ASSERT_EQ(
            fixture::consultar(carpetas.rutaGuia(), QStringLiteral("SELECT count(*) FROM vias")),
            QStringList{"6"});
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
        aplicacion.tabs()->setSelectedIndex(kPestanaBuscar);
        ASSERT_NE(buscarTab()->activeView(), nullptr) << qPrintable(buscarTab()->lastError());
    }
    void TearDown() override {
        buscarTab()->deactivate();
        VentanaDeGuia::TearDown();
    }

    ViewNavigator* buscarTab() { return aplicacion.tabs()->navigator(kPestanaBuscar); }
    QQuickItem* paginaBuscar() { return qobject_cast<QQuickItem*>(buscarTab()->activeItem()); }
    // Looks in the page shown at the moment of the call. After a navigation the same name is
    // searched in the new page, so a pointer obtained earlier should not be reused.
    QQuickItem* control(const char* nombre) {
        return llamado(paginaBuscar(), QString::fromLatin1(nombre));
    }

    // Grade 6 finds Fisura in Peña Alta, and Diedro and Espolón in El Risco.
    void buscarGrado6() {
        tocar(control("grado6"));
        tocar(control("botonBuscar"));
        ASSERT_NE(qobject_cast<ResultadosBuscarView*>(buscarTab()->activeView()), nullptr)
            << qPrintable(buscarTab()->lastError());
        ListaObjetos* vias = Guia::getInstance()->busqueda()->resultadosBusqueda();
        // The list may fill after the results screen is already up, hence the wait. Techo is
        // graded 7a and stays out, which leaves three of the six routes.
        ASSERT_TRUE(espera::hasta([&] { return vias->size() == 3; }));
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
};

TEST_F(ResultadosMapaQmlTest, TheMapShowsEachSectorOfTheResultsWithItsCountAndATapOpensIt) {
    ASSERT_NO_FATAL_FAILURE(buscarGrado6());
    QQuickItem* botonMapa = control("MAPA");
    ASSERT_NE(botonMapa, nullptr) << "the results screen has a MAPA button";
    EXPECT_EQ(botonMapa->property("text").toString(), QStringLiteral("MAPA"));
    tocar(botonMapa);
    auto* vista = qobject_cast<ResultadosMapaView*>(buscarTab()->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(buscarTab()->lastError());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(control("busy")->isVisible());

    // One marker and one label per sector holding found routes; La Umbría holds none.
    Escuela* risco = Guia::getInstance()->getEscuela(2);
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    // No screen of this school was opened, so finding the sector shows that the results map had
    // its sectors loaded.
    ASSERT_NE(risco->getSector(20), nullptr) << "the second school's sectors were loaded";
    QMap<QString, const Graphic*> etiquetas;
    QList<const Graphic*> marcadores;
    // Graphics without attributes stand for no sector and are skipped. The rest are told apart by
    // symbol: a TextSymbol makes a label, anything else a marker.
    for (const Graphic* g : vista->myGraphicsLayer()->graphics()) {
        if (!g->attributes())
            continue;
        if (const auto* texto = qobject_cast<TextSymbol*>(g->symbol()))
            etiquetas.insert(texto->text(), g);
        else
            marcadores << g;
    }
    // QMap returns its keys sorted, so this list must be in that order too. The number is the
    // count of found routes: Diedro and Espolón give El Espolón 2, Fisura gives La Proa 1. A
    // repeated label would collapse into one key, but its marker would still raise the count
    // checked below.
    const QStringList esperadas = {QStringLiteral("El Espolón (2)"), QStringLiteral("La Proa (1)")};
    EXPECT_EQ(etiquetas.keys(), esperadas);
    ASSERT_EQ(marcadores.size(), 2);
    // Compares pointers: the graphic must carry the very Sector object the model holds, not an
    // equal one.
    EXPECT_EQ(etiquetas.value(esperadas[0])->attributes(), risco->getSector(20));
    EXPECT_EQ(etiquetas.value(esperadas[1])->attributes(), penaAlta->getSector(10));

    // The fitted extent holds every marker, in two schools some kilometres apart.
    const Extent visto = vista->map()->extent();
    for (const Graphic* g : marcadores)
        EXPECT_TRUE(visto.contains(g->point())) << g->point().x() << ", " << g->point().y();

    // A tapped sector opens alone on the guide tab, which is shown.
    auto* mapa = qobject_cast<MapItem*>(llamado(paginaBuscar(), QStringLiteral("mapa")));
    ASSERT_NE(mapa, nullptr);
    // The height expected is 640 - 104 = 536. The tap position below is computed from the
    // viewport, so tapping before the layout settles could miss the marker.
    ASSERT_TRUE(espera::hasta([&] { return mapa->height() == 640 - 2 * 52; }, 5000));
    const Graphic* espolon = nullptr;
    for (const Graphic* g : marcadores)
        if (g->attributes() == risco->getSector(20))
            espolon = g;
    ASSERT_NE(espolon, nullptr);
    tocar(mapa, mapa->viewport().toScreen(espolon->point()));
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), 0);
    ViewNavigator* guia = aplicacion.guia();
    // A length of 1 means the sector replaced whatever the guide tab held, with no screen beneath
    // it to go back to.
    EXPECT_EQ(guia->length(), 1);
    auto* sector = qobject_cast<SectorView*>(guia->activeView());
    ASSERT_NE(sector, nullptr) << qPrintable(guia->lastError());
    EXPECT_EQ(sector->data(), risco->getSector(20));
    ASSERT_TRUE(espera::hastaBarreraLibre());
}

TEST_F(ResultadosMapaQmlTest, TheListButtonAndTheUpButtonGoBackToTheResults) {
    ASSERT_NO_FATAL_FAILURE(buscarGrado6());
    for (const char* boton : {"LISTADO", "botonSubirNivel"}) {
        SCOPED_TRACE(boton);
        // The depth is taken before the map is pushed. Finding the same depth afterwards proves
        // that the button removed the map and did not stack a second results screen on top. The
        // second round also relies on the first having ended on the results.
        const int pila = buscarTab()->length();
        tocar(control("MAPA"));
        ASSERT_NE(qobject_cast<ResultadosMapaView*>(buscarTab()->activeView()), nullptr);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        tocar(control(boton));
        ASSERT_NE(qobject_cast<ResultadosBuscarView*>(buscarTab()->activeView()), nullptr);
        EXPECT_EQ(buscarTab()->length(), pila);
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
}

} // namespace
