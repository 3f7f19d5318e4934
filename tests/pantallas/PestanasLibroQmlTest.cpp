// The favourites and completed tabs in a real window, tapped as a finger would.
#include "VentanaDeGuia.h"

#include "model/Escalada.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/ViaView.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// Positions in the app's tab order. The guide tab is 0, written as a plain number in the tests
// below.
constexpr int pestanaRealizadas = 1;
constexpr int pestanaFavoritos = 3;

// Prepares the logbook before the screens exist, then opens one of its tabs. Tests use paginaDe()
// for the tab under test and pagina() for the route screen that a tapped row opens on the guide
// tab.
class PestanasLibroQmlTest : public VentanaDeGuia {
protected:
    void TearDown() override {
        // Whichever tab the test ends on, its screen goes while the window is still there.
        for (int i = 0; i < aplicacion.tabs()->length(); ++i)
            aplicacion.tabs()->navigator(i)->deactivate();
        VentanaDeGuia::TearDown();
    }

    // Starts the app in the window, with the logbook prepared by `anotar`, and shows a tab.
    void abrirPestana(int pestana, const std::function<void(Usuario*)>& anotar) {
        ASSERT_NO_FATAL_FAILURE(sinServicioDeComentarios());
        ASSERT_TRUE(fixture::arrancarHastaReady());
        Usuario::getInstance()->setUsuarioNuevo(false);
        // Runs once the app is ready but before its screens are started. With the wait that
        // follows, the tab is built from a logbook whose changes have already been handled.
        anotar(Usuario::getInstance());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        ASSERT_NO_FATAL_FAILURE(abrirVentana());
        aplicacion.arrancar();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        aplicacion.tabs()->setSelectedIndex(pestana);
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }

    // Asks the tab's own navigator, whichever tab is selected. The result is null when there is no
    // active item or it is not a QQuickItem.
    QQuickItem* paginaDe(int pestana) {
        return qobject_cast<QQuickItem*>(aplicacion.tabs()->navigator(pestana)->activeItem());
    }

    // The rows shown for every element of `lista`, once all of them are there.
    QList<QQuickItem*> filas(int pestana, const ListaObjetos* lista) {
        QList<QQuickItem*> encontradas;
        espera::hasta(
            [&] {
                // Each attempt starts afresh; otherwise rows found by an earlier, incomplete
                // attempt would be counted twice.
                encontradas.clear();
                for (QObject* o : lista->objetos())
                    if (QQuickItem* fila = filaDe(paginaDe(pestana), o))
                        encontradas << fila;
                // An empty list never satisfies this: the wait runs to its limit and an empty
                // result comes back. A timeout returns the rows found last, so callers check the
                // size before indexing.
                return !lista->isEmpty() && encontradas.size() == lista->size();
            },
            5000);
        return encontradas;
    }
};

TEST_F(PestanasLibroQmlTest, EachFavouriteRowShowsTheIconOfItsKindAndItsStarRemovesIt) {
    ASSERT_NO_FATAL_FAILURE(abrirPestana(pestanaFavoritos, [](Usuario* u) {
        u->addEscuelaFavorita(2);
        u->addSectorFavorito(10);
        u->addViaFavorita(100);
    }));
    const ListaObjetos* lista = Usuario::getInstance()->listaFavoritos();
    const QList<QQuickItem*> vistas = filas(pestanaFavoritos, lista);
    ASSERT_EQ(vistas.size(), 3);

    // Row i, icon i and name i belong together: school 2, sector 10 and route 100, in the order
    // they were marked.
    const QStringList iconos = {"iconoEscuela", "iconoSector", "iconoVia"};
    const QStringList nombres = {"El Risco", "La Proa", "Fisura"};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            QQuickItem* icono = llamado(vistas[i], iconos[j]);
            ASSERT_NE(icono, nullptr);
            // Each row has all three icons as items, and only the one on the diagonal may be
            // visible.
            EXPECT_EQ(icono->isVisible(), i == j) << i << " " << qPrintable(iconos[j]);
        }
        EXPECT_EQ(llamado(vistas[i], "nombre")->property("text").toString(), nombres[i]);
        EXPECT_TRUE(llamado(vistas[i], "iconoFavorita")->property("checked").toBool()) << i;
    }
    EXPECT_FALSE(llamado(paginaDe(pestanaFavoritos), "textoVacio")->isVisible());

    // Removes the sector from the middle. The rows are then looked up again, because those in
    // vistas may have gone with the change.
    tocar(llamado(vistas[1], "iconoFavorita"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // The tap on the star must not count as a tap on the row, which would move to the guide tab.
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), pestanaFavoritos);
    ASSERT_EQ(filas(pestanaFavoritos, Usuario::getInstance()->listaFavoritos()).size(), 2);
    EXPECT_EQ(Usuario::getInstance()->listaFavoritos()->size(), 2);
}

// With nothing marked, the tab says what the star does and offers the way to routes to mark.
TEST_F(PestanasLibroQmlTest, AnEmptyFavouritesTabLeadsToTheSearch) {
    ASSERT_NO_FATAL_FAILURE(abrirPestana(pestanaFavoritos, [](Usuario*) {}));
    // filas() can't be used for an empty list, as it would wait in vain, so the empty state itself
    // is awaited.
    QQuickItem* vacio = nullptr;
    ASSERT_TRUE(espera::hasta(
        [&] {
            vacio = llamado(paginaDe(pestanaFavoritos), "estadoVacio");
            return vacio && vacio->isVisible();
        },
        5000));
    EXPECT_TRUE(llamado(vacio, "textoVacio")->isVisible());
    QQuickItem* boton = llamado(vacio, "buscarVias");
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->property("text").toString(), QStringLiteral("Buscar vías"));
    EXPECT_GE(boton->height(), 48);
    tocar(boton);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Takes the search tab as the last one and confirms it by the name of its first view. If the
    // tabs were reordered, that assertion would fail before the index is used.
    const int buscar = static_cast<int>(AplicacionVertilo::pestanas().size()) - 1;
    ASSERT_EQ(QLatin1String(AplicacionVertilo::pestanas()[buscar].primeraVista),
              QLatin1String("BuscarView"));
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), buscar);
}

TEST_F(PestanasLibroQmlTest, TappingACompletedRowShowsItsRouteOnTheGuideTab) {
    ASSERT_NO_FATAL_FAILURE(abrirPestana(pestanaRealizadas, [](Usuario* u) {
        u->addViaCompletada(100, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
    }));
    const QList<QQuickItem*> vistas =
        filas(pestanaRealizadas, Usuario::getInstance()->listaViasCompletadas());
    ASSERT_EQ(vistas.size(), 1);
    QQuickItem* fila = vistas[0];
    EXPECT_EQ(llamado(fila, "nombre")->property("text").toString(), QStringLiteral("Fisura"));
    // The stored values appear in readable form: "RP" as "Punto rojo", and the date 2026-03-01
    // with its day first, as 01-03-2026.
    EXPECT_EQ(llamado(fila, "tipoEscalada")->property("text").toString(),
              QStringLiteral("Punto rojo"));
    EXPECT_EQ(llamado(fila, "fechaEscalada")->property("text").toString(),
              QStringLiteral("01-03-2026"));
    for (const char* control : {"iconoFavorita", "botonEliminar"}) {
        QQuickItem* item = llamado(fila, control);
        ASSERT_NE(item, nullptr) << control;
        EXPECT_GE(item->width(), 48) << control;
        EXPECT_GE(item->height(), 48) << control;
    }

    // Taps the row away from its two controls, at half its height.
    tocar(fila, QPointF(60, fila->height() / 2));
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), 0);
    // The route screen takes the place of the schools list that arrancar() had put there; pushed
    // on top of it, the length would be 2.
    EXPECT_EQ(aplicacion.guia()->length(), 1);
    auto* vista = qobject_cast<ViaView*>(aplicacion.guia()->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(aplicacion.guia()->lastError());
    ASSERT_NE(vista->via(), nullptr);
    EXPECT_EQ(vista->via()->id(), 100);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(vista->busy());
}

// The route screen shows the favourites entry it was opened with, a record of its own: its star
// turns the favourite off and on again, and an entry dropped from the favourites tab meanwhile
// shows an empty star when the route screen comes back.
TEST_F(PestanasLibroQmlTest, ARouteOpenedFromTheFavouritesFollowsItsStarBothWays) {
    ASSERT_NO_FATAL_FAILURE(
        abrirPestana(pestanaFavoritos, [](Usuario* u) { u->addViaFavorita(100); }));
    Usuario* usuario = Usuario::getInstance();
    QList<QQuickItem*> vistas = filas(pestanaFavoritos, usuario->listaFavoritos());
    ASSERT_EQ(vistas.size(), 1);
    tocar(vistas[0], QPointF(80, vistas[0]->height() / 2));
    ASSERT_EQ(aplicacion.tabs()->selectedIndex(), 0);
    auto* vista = qobject_cast<ViaView*>(aplicacion.guia()->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(aplicacion.guia()->lastError());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Via* via = vista->via();
    ASSERT_NE(via, nullptr);
    EXPECT_EQ(via->id(), 100);
    // Queries the user's database file, so it proves that the change was stored and not only
    // shown. It is true only if route 100 is the sole favourite.
    const auto guardada = [this] {
        return fixture::consultar(carpetas.rutaUsuario(), "SELECT idVia FROM viasFavoritas") ==
               QStringList{"100"};
    };
    // Looked up at each use, since the route screen may be built anew when its tab is shown again.
    const auto estrella = [this] { return llamado(pagina(), QStringLiteral("iconoFavorita")); };
    ASSERT_NE(estrella(), nullptr);
    EXPECT_TRUE(estrella()->property("checked").toBool());

    // The route starts as a favourite, so the first tap turns it off. Each turn is checked in the
    // database, the record, the star and the favourites list, which must agree.
    for (bool favorita : {false, true}) {
        SCOPED_TRACE(favorita ? "on" : "off");
        tocar(estrella());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(guardada(), favorita);
        // After the first tap the list is empty, yet the screen still shows this record, so via
        // must stay alive without its place in the list.
        EXPECT_EQ(via->favorito(), favorita);
        EXPECT_EQ(estrella()->property("checked").toBool(), favorita);
        EXPECT_EQ(usuario->listaFavoritos()->size(), favorita ? 1 : 0);
        EXPECT_EQ(aplicacion.guia()->activeView(), vista);
    }

    // Dropped from the favourites tab while the route screen waits on the guide tab.
    aplicacion.tabs()->setSelectedIndex(pestanaFavoritos);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // The route was taken out and put back, so its row is looked up again instead of using the one
    // tapped at the start.
    vistas = filas(pestanaFavoritos, usuario->listaFavoritos());
    ASSERT_EQ(vistas.size(), 1);
    tocar(llamado(vistas[0], QStringLiteral("iconoFavorita")));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(usuario->listaFavoritos()->isEmpty());
    EXPECT_FALSE(guardada());

    aplicacion.tabs()->setSelectedIndex(0);
    // The view is fetched again because the one from before the change of tab may no longer exist.
    // The record it shows must still be the same object.
    vista = qobject_cast<ViaView*>(aplicacion.guia()->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(aplicacion.guia()->lastError());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(vista->via(), via);
    EXPECT_FALSE(via->favorito());
    EXPECT_FALSE(estrella()->property("checked").toBool());
    // Marking it from the returned screen shows that the old record can still put the route back
    // among the favourites.
    tocar(estrella());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(guardada());
    EXPECT_TRUE(estrella()->property("checked").toBool());
}

// A completed entry is not reloaded when the favourites change; its star still follows them, on
// its row and on the route screen opened from it, where the completed tab is no longer built.
TEST_F(PestanasLibroQmlTest, EachTapOnACompletedRowsStarTurnsTheFavouriteTheOtherWay) {
    ASSERT_NO_FATAL_FAILURE(abrirPestana(pestanaRealizadas, [](Usuario* u) {
        u->addViaCompletada(100, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
    }));
    const ListaObjetos* lista = Usuario::getInstance()->listaViasCompletadas();
    const QList<QQuickItem*> vistas = filas(pestanaRealizadas, lista);
    ASSERT_EQ(vistas.size(), 1);
    auto* entrada = lista->en<Via>(0);
    // Kept through the whole loop below, so the row must survive every change of favourite without
    // being rebuilt.
    QQuickItem* estrella = llamado(vistas[0], QStringLiteral("iconoFavorita"));
    ASSERT_NE(estrella, nullptr);
    EXPECT_FALSE(estrella->property("checked").toBool());

    // An odd number of taps, so the route ends up as a favourite and the route screen opens with a
    // filled star.
    for (bool favorita : {true, false, true}) {
        SCOPED_TRACE(favorita ? "on" : "off");
        tocar(estrella);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT idVia FROM viasFavoritas"),
                  favorita ? QStringList{"100"} : QStringList{});
        ASSERT_EQ(lista->size(), 1);
        // The same address means that the entry was updated in place and the list was not read
        // again.
        ASSERT_EQ(lista->en<Via>(0), entrada);
        EXPECT_EQ(entrada->favorito(), favorita);
        EXPECT_EQ(estrella->property("checked").toBool(), favorita);
        EXPECT_EQ(aplicacion.tabs()->selectedIndex(), pestanaRealizadas);
    }

    tocar(vistas[0], QPointF(60, vistas[0]->height() / 2));
    auto* vista = qobject_cast<ViaView*>(aplicacion.guia()->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(aplicacion.guia()->lastError());
    // The route screen works on the completed entry itself, so the checks on entrada below also
    // cover what the screen shows.
    ASSERT_EQ(vista->via(), entrada);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    const auto estrellaDeLaVia = [this] {
        return llamado(pagina(), QStringLiteral("iconoFavorita"));
    };
    EXPECT_TRUE(estrellaDeLaVia()->property("checked").toBool());
    // Starts with off because the loop on the row ended with on. The completed tab is no longer in
    // front, so the entry must follow the favourites without help from its row.
    for (bool favorita : {false, true}) {
        SCOPED_TRACE(favorita ? "on, on the route screen" : "off, on the route screen");
        tocar(estrellaDeLaVia());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT idVia FROM viasFavoritas"),
                  favorita ? QStringList{"100"} : QStringList{});
        EXPECT_EQ(entrada->favorito(), favorita);
        EXPECT_EQ(estrellaDeLaVia()->property("checked").toBool(), favorita);
    }
}

} // namespace
