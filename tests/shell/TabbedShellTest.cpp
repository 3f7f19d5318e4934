#include "PantallasDePrueba.h"

#include "app/AplicacionVertilo.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(TabbedShell, OnlyTheSelectedTabHasABuiltScreenAndEachFirstScreenWaitsForItsTab) {
    PantallasDePrueba pantallas;
    TabbedShell tabs;
    for (const char* kind : {"A", "B", "C"})
        tabs.addTab(QString::fromLatin1(kind), &pantallas);
    QSignalSpy seleccion(&tabs, &TabbedShell::selectedIndexChanged);

    EXPECT_EQ(tabs.selectedIndex(), -1);
    EXPECT_TRUE(pantallas.eventos.isEmpty());

    tabs.setSelectedIndex(0);
    EXPECT_EQ(pantallas.eventos, (QStringList{"crear A -"}));

    tabs.setSelectedIndex(2);
    EXPECT_EQ(pantallas.eventos, (QStringList{"crear A -", "dejar A", "destruir A", "crear C -"}));
    EXPECT_EQ(tabs.navigator(0)->activeView(), nullptr);
    EXPECT_EQ(pantallas.vivos, 1);
    EXPECT_EQ(seleccion.count(), 2);

    // Selecting the shown tab again, or a tab that does not exist, changes nothing.
    pantallas.eventos.clear();
    for (int indice : {2, -1, 3})
        tabs.setSelectedIndex(indice);
    EXPECT_TRUE(pantallas.eventos.isEmpty());
    EXPECT_EQ(tabs.selectedIndex(), 2);
    EXPECT_EQ(seleccion.count(), 2);
    EXPECT_EQ(tabs.navigator(3), nullptr);
}

TEST(TabbedShell, BackPopsTheShownTabUnlessItsScreenUsesItUp) {
    PantallasDePrueba pantallas;
    TabbedShell tabs;
    EXPECT_FALSE(tabs.back()) << "no tab shown yet";
    ViewNavigator* guia = tabs.addTab(QStringLiteral("A"), &pantallas);
    ViewNavigator* otra = tabs.addTab(QStringLiteral("B"), &pantallas);
    guia->push(QStringLiteral("A2"));
    otra->push(QStringLiteral("B2"));
    tabs.setSelectedIndex(1);

    EXPECT_TRUE(tabs.back());
    EXPECT_EQ(otra->topKind(), QStringLiteral("B"));
    EXPECT_EQ(guia->length(), 2) << "only the shown tab goes back";
    EXPECT_FALSE(tabs.back()) << "the first screen stays";
    EXPECT_EQ(otra->length(), 1);
}

TEST(TabbedShell, ATabComesBackWithItsTopScreenBuiltAfresh) {
    PantallasDePrueba pantallas;
    TabbedShell tabs;
    ViewNavigator* guia = tabs.addTab(QStringLiteral("EscuelasView"), &pantallas);
    tabs.addTab(QStringLiteral("FavoritosView"), &pantallas);
    QObject escuela;
    escuela.setObjectName(QStringLiteral("escuela"));

    tabs.setSelectedIndex(0);
    guia->push(QStringLiteral("EscuelaView"), &escuela);
    QPointer<ScreenController> antes = guia->activeView();
    tabs.setSelectedIndex(1);
    // Another tab opens a guide screen: empties the guide stack, pushes, selects the guide.
    guia->popAll();
    guia->push(QStringLiteral("SectorView"), &escuela);
    pantallas.eventos.clear();
    tabs.setSelectedIndex(0);

    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar FavoritosView", "destruir FavoritosView",
                                              "crear SectorView escuela"}));
    EXPECT_NE(guia->activeView(), nullptr);
    EXPECT_TRUE(antes.isNull()) << "the screen shown before was destroyed, not kept";
    EXPECT_EQ(guia->length(), 1);
}

TEST(TabbedShell, AWideWindowShowsTheSelectedTabsCoveredScreenBesideItsTop) {
    PantallasDePrueba pantallas;
    TabbedShell tabs;
    ViewNavigator* guia = tabs.addTab(QStringLiteral("EscuelasView"), &pantallas);
    tabs.addTab(QStringLiteral("FavoritosView"), &pantallas);
    QObject escuela, otra;
    tabs.setSelectedIndex(0);
    QSignalSpy lista(&tabs, &TabbedShell::listShownChanged);

    guia->push(QStringLiteral("EscuelaView"), &escuela);
    EXPECT_FALSE(tabs.listShown()) << "a narrow window covers, and keeps nothing to show";
    guia->pop();

    tabs.setTwoPanes(true);
    EXPECT_TRUE(guia->keepsCovered());
    guia->push(QStringLiteral("EscuelaView"), &escuela);
    EXPECT_TRUE(tabs.listShown());
    EXPECT_EQ(lista.count(), 1);

    // Whether a press fell on the list decides what the next push does.
    struct Caso {
        bool enLista;
        int longitud;
    };
    for (const Caso& caso : {Caso{false, 3}, Caso{true, 3}}) {
        tabs.pressed(caso.enLista);
        guia->push(QStringLiteral("EscuelaView"), &otra);
        EXPECT_EQ(guia->length(), caso.longitud) << caso.enLista;
    }
    ASSERT_TRUE(tabs.back());
    EXPECT_EQ(guia->length(), 2);
    EXPECT_TRUE(tabs.listShown());

    // Another tab, whose stack has nothing covered, shows one pane; and so does a narrow window.
    tabs.setSelectedIndex(1);
    EXPECT_FALSE(tabs.listShown());
    tabs.setSelectedIndex(0);
    EXPECT_TRUE(tabs.listShown());
    tabs.setTwoPanes(false);
    EXPECT_FALSE(tabs.listShown());
    EXPECT_FALSE(guia->keepsCovered());
}

// A row of another tab opens a guide screen by emptying the guide's stack, pushing and
// selecting the guide; on a wide window the list it was tapped in stays beside what it opened.
// What the handlers and the builder saw, without where kept screens were shown meanwhile.
QStringList sinColocar(const QStringList& eventos) {
    QStringList resto;
    for (const QString& e : eventos)
        if (!e.startsWith(QLatin1String("al lado ")) && !e.startsWith(QLatin1String("ocultar ")))
            resto << e;
    return resto;
}

TEST(TabbedShell, AListThatOpensAScreenOfTheGuideStaysBesideItOnAWideWindow) {
    PantallasDePrueba pantallas;
    TabbedShell tabs;
    ViewNavigator* guia = tabs.addTab(QStringLiteral("EscuelasView"), &pantallas);
    ViewNavigator* favoritos = tabs.addTab(QStringLiteral("FavoritosView"), &pantallas);
    tabs.addTab(QStringLiteral("ARView"), &pantallas)->setLendsTop(false);
    QObject via, otra, sector;
    via.setObjectName(QStringLiteral("via"));
    otra.setObjectName(QStringLiteral("otra"));
    sector.setObjectName(QStringLiteral("sector"));
    const auto abrirEnGuia = [&](QObject* data) {
        guia->popAll();
        guia->push(QStringLiteral("ViaView"), data);
        tabs.setSelectedIndex(0);
    };
    tabs.setTwoPanes(true);
    tabs.setSelectedIndex(1);
    ScreenController* lista = favoritos->activeView();
    pantallas.eventos.clear();

    abrirEnGuia(&via);
    EXPECT_EQ(sinColocar(pantallas.eventos),
              (QStringList{"dejar FavoritosView", "crear ViaView via"}));
    EXPECT_EQ(pantallas.eventos.last(), QStringLiteral("al lado FavoritosView"));
    EXPECT_TRUE(tabs.listShown());
    ASSERT_NE(favoritos->lentItem(), nullptr);
    EXPECT_EQ(favoritos->lentItem()->objectName(), QStringLiteral("FavoritosView"));

    // Another row of that list opens in the route's place; the list stays as it is.
    pantallas.eventos.clear();
    abrirEnGuia(&otra);
    EXPECT_EQ(sinColocar(pantallas.eventos),
              (QStringList{"dejar ViaView", "destruir ViaView", "crear ViaView otra"}));
    EXPECT_EQ(pantallas.eventos.last(), QStringLiteral("al lado FavoritosView"));
    EXPECT_TRUE(tabs.listShown());

    // Deeper in the guide its own covered screen is the list; back brings the lent one again.
    guia->push(QStringLiteral("SectorView"), &sector);
    EXPECT_TRUE(pantallas.eventos.contains(QStringLiteral("ocultar FavoritosView")));
    EXPECT_EQ(guia->coveredView()->data(), &otra);
    pantallas.eventos.clear();
    ASSERT_TRUE(tabs.back());
    EXPECT_EQ(pantallas.eventos.last(), QStringLiteral("al lado FavoritosView"));
    EXPECT_TRUE(tabs.listShown());

    // Its own tab builds it afresh; the kept one goes without a second deactivate handler.
    pantallas.eventos.clear();
    tabs.setSelectedIndex(1);
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar ViaView", "destruir ViaView",
                                              "destruir FavoritosView", "crear FavoritosView -"}));
    EXPECT_NE(favoritos->activeView(), lista);
    EXPECT_FALSE(tabs.listShown());

    // A tab chosen in the tab bar lends nothing, nor does the camera screen.
    for (int desde : {1, 2}) {
        tabs.setSelectedIndex(desde);
        pantallas.eventos.clear();
        if (desde == 1) {
            tabs.setSelectedIndex(0);
        } else {
            abrirEnGuia(&via);
        }
        const QString kind =
            desde == 1 ? QStringLiteral("FavoritosView") : QStringLiteral("ARView");
        EXPECT_EQ(pantallas.eventos.mid(0, 2), (QStringList{QStringLiteral("dejar ") + kind,
                                                            QStringLiteral("destruir ") + kind}))
            << desde;
        EXPECT_FALSE(tabs.listShown()) << desde;
    }
}

TEST(AplicacionVertilo, FiveTabsInOrderWithTheGuideFirstAndOnlyItsScreenAtStart) {
    PantallasDePrueba pantallas;
    AplicacionVertilo aplicacion(&pantallas, 160);
    EXPECT_EQ(AplicacionVertilo::actual(), &aplicacion);

    const QStringList esperadas = {"EscuelasView", "RealizadasView", "ARView", "FavoritosView",
                                   "BuscarView"};
    ASSERT_EQ(aplicacion.tabs()->length(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(aplicacion.tabs()->navigator(i)->firstView(), esperadas[i]) << i;
    EXPECT_EQ(aplicacion.guia(), aplicacion.tabs()->navigator(0));
    EXPECT_TRUE(pantallas.eventos.isEmpty());

    aplicacion.arrancar();
    EXPECT_EQ(pantallas.eventos, (QStringList{"crear EscuelasView -"}));
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), 0);
}

} // namespace
