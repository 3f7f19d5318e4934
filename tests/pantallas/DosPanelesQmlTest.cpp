/*
 * Drives the app's whole main window at two sizes and checks where the list and the opened screen
 * are placed. Two walks, one from the schools list and one from the favourites tab, each take a
 * size and the layout expected for it, so the tablet and phone tests share the same steps until
 * the layouts part. Both wait for the splash, the two schools and the loading barrier before the
 * first tap, and wait for the barrier again after steps that start loads. Positions are compared
 * in scene coordinates, so items from different navigators can be measured against each other.
 */
#include "VentanaDeGuia.h"

#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/EscuelaView.h"
#include "views/EscuelasView.h"
#include "views/FavoritosView.h"
#include "views/VentanaPrincipal.h"
#include "views/ViaView.h"

#include <QCoreApplication>
#include <QQuickStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Caso {
    QSize tamano;
    // The layout expected at that size; the walks compare the shell's answer with it and also
    // branch on it.
    bool dosPaneles;
};

// The app's own window at a tablet's or a phone's size, tapped through the scene: on the tablet
// the schools list stays beside the opened school, on the phone the school covers it.
void abrirEscuelas(const Caso& caso) {
    // Qt Quick Controls takes its style when the first QML that imports it is loaded, so this
    // comes before the window is opened.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Declared before the window, so it is destroyed after it.
    fixture::Carpetas carpetas(fixture::guiaPequena());
    {
        {
            VentanaPrincipal app(160);
            QString error;
            ASSERT_TRUE(app.abrir(error)) << qPrintable(error);
            QQuickWindow* ventana = app.ventana();
            ventana->resize(caso.tamano);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
            ASSERT_TRUE(espera::hasta([&] { return app.splashTerminado(); }, 10000));
            Guia* guia = Guia::getInstance();
            ASSERT_TRUE(espera::hasta([&] { return guia->escuelas()->size() == 2; }, 10000));
            ASSERT_TRUE(espera::hastaBarreraLibre());
            Usuario::getInstance()->setUsuarioNuevo(false);
            TabbedShell* tabs = app.aplicacion().tabs();
            ViewNavigator* pila = app.aplicacion().guia();
            EXPECT_EQ(tabs->twoPanes(), caso.dosPaneles);
            // Clicks the window at the item's centre, so whatever lies on top there gets the tap.
            // The ASSERT leaves only this lambda, which is why callers wrap it in
            // ASSERT_NO_FATAL_FAILURE.
            const auto tocar = [ventana](QQuickItem* item) {
                ASSERT_NE(item, nullptr);
                const QPointF centro(item->width() / 2, item->height() / 2);
                QTest::mouseClick(ventana, Qt::LeftButton, {}, item->mapToScene(centro).toPoint());
            };
            // Asks the navigator anew each time, because the active item changes with every screen
            // opened or closed.
            const auto arriba = [pila] { return qobject_cast<QQuickItem*>(pila->activeItem()); };
            Escuela* penaAlta = guia->getEscuela(1);
            Escuela* risco = guia->getEscuela(2);
            // The school can be in the model before its row exists in the scene, so the row is
            // waited for too.
            ASSERT_TRUE(espera::hasta([&] { return filaDe(arriba(), penaAlta) != nullptr; }, 5000));
            // Kept to prove later that the covered view is this same list and not a new one.
            ScreenController* lista = pila->activeView();

            ASSERT_NO_FATAL_FAILURE(tocar(filaDe(arriba(), penaAlta)));
            ASSERT_NE(qobject_cast<EscuelaView*>(pila->activeView()), nullptr);
            EXPECT_EQ(pila->activeView()->data(), penaAlta);
            ASSERT_TRUE(espera::hastaBarreraLibre());
            EXPECT_EQ(tabs->listShown(), caso.dosPaneles);
            QQuickItem* escuela = arriba();
            const QRectF derecho = escuela->mapRectToScene(escuela->boundingRect());
            if (!caso.dosPaneles) {
                EXPECT_EQ(pila->coveredView(), nullptr);
                // The height is the item's own, so this checks the origin and the width: the
                // school starts at the left edge and spans all 360.
                EXPECT_EQ(derecho, QRectF(QPointF(0, 0), QSizeF(360, escuela->height())));
                QTest::keyClick(ventana, Qt::Key_Escape);
                EXPECT_EQ(pila->length(), 1);
                EXPECT_NE(qobject_cast<EscuelasView*>(pila->activeView()), nullptr);
                EXPECT_TRUE(espera::hastaBarreraLibre());
                return;
            }
            // The list on the left, the school on the right, side by side and both shown.
            EXPECT_EQ(pila->coveredView(), lista);
            auto* izquierda = qobject_cast<QQuickItem*>(pila->coveredItem());
            ASSERT_NE(izquierda, nullptr);
            EXPECT_TRUE(izquierda->isVisible());
            const QRectF izquierdo = izquierda->mapRectToScene(izquierda->boundingRect());
            EXPECT_EQ(izquierdo.left(), 0);
            EXPECT_EQ(izquierdo.width(), 360);
            // Half a unit of overlap is allowed for rounding: with the list ending at 360, the
            // school must start beyond 359.5, and it ends at 800.
            EXPECT_GT(derecho.left(), izquierdo.right() - 0.5);
            EXPECT_EQ(derecho.right(), 800);
            EXPECT_GT(derecho.height(), 1000);
            EXPECT_EQ(izquierdo.height(), derecho.height());

            // A tap on another school in the list opens it in the first one's place.
            ASSERT_NO_FATAL_FAILURE(tocar(filaDe(izquierda, risco)));
            // Still the list and one school: had the second school been pushed on top of the
            // first, the length would be 3.
            EXPECT_EQ(pila->length(), 2);
            ASSERT_NE(qobject_cast<EscuelaView*>(pila->activeView()), nullptr);
            EXPECT_EQ(pila->activeView()->data(), risco);
            EXPECT_EQ(pila->coveredView(), lista);
            ASSERT_TRUE(espera::hastaBarreraLibre());
            EXPECT_FALSE(lista->busy()) << "the list is not left loading";

            // Back closes the school on the right: the list is the one screen again.
            QTest::keyClick(ventana, Qt::Key_Escape);
            EXPECT_EQ(pila->length(), 1);
            EXPECT_NE(qobject_cast<EscuelasView*>(pila->activeView()), nullptr);
            // With the list alone on the stack there is nothing to set beside it, so it grows from
            // 360 to the full 800.
            EXPECT_FALSE(tabs->listShown());
            QQuickItem* sola = arriba();
            EXPECT_EQ(sola->mapRectToScene(sola->boundingRect()).width(), 800);
            EXPECT_TRUE(espera::hastaBarreraLibre());
        }
    }
    // Runs the deletions still queued by deleteLater() once the block above has destroyed the
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DosPaneles, OnATabletTheSchoolsListStaysBesideTheOpenedSchoolAndOpensTheNextOne) {
    abrirEscuelas(Caso{QSize(800, 1280), true});
}

TEST(DosPaneles, OnAPhoneTheOpenedSchoolCoversTheList) {
    abrirEscuelas(Caso{QSize(360, 640), false});
}

// A favourite route opened from the favourites tab: the row empties the guide's stack, pushes the
// route and selects the guide, as on a phone; on a tablet the favourites list stays beside it,
// and a tap on its row again opens the route anew in the same place.
void abrirFavorita(const Caso& caso) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    fixture::Carpetas carpetas(fixture::guiaPequena());
    VentanaPrincipal app(160);
    QString error;
    ASSERT_TRUE(app.abrir(error)) << qPrintable(error);
    QQuickWindow* ventana = app.ventana();
    ventana->resize(caso.tamano);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    ASSERT_TRUE(espera::hasta([&] { return app.splashTerminado(); }, 10000));
    ASSERT_TRUE(espera::hasta([] { return Guia::getInstance()->escuelas()->size() == 2; }, 10000));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Usuario::getInstance()->setUsuarioNuevo(false);
    // Stored before the favourites tab is selected, with a wait for the barrier, so that the tab
    // opens with the route already marked.
    Usuario::getInstance()->addViaFavorita(100);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    TabbedShell* tabs = app.aplicacion().tabs();
    // The tab is found by the name of its first view, so reordering the tabs does not break the
    // test. If none matches, the index stays -1 and the test stops before using it.
    int indice = -1;
    for (int i = 0; i < tabs->length(); ++i)
        if (qstrcmp(AplicacionVertilo::pestanas()[i].primeraVista, "FavoritosView") == 0)
            indice = i;
    ASSERT_GE(indice, 0);
    tabs->setSelectedIndex(indice);
    ViewNavigator* favoritos = tabs->navigator(indice);
    ViewNavigator* guia = app.aplicacion().guia();
    ASSERT_NE(qobject_cast<FavoritosView*>(favoritos->activeView()), nullptr);
    auto* lista = qobject_cast<QQuickItem*>(favoritos->activeItem());
    // Finds the row by the route's id, through the object the row exposes. Items without that
    // property give a null cast and are passed over, as are hidden rows.
    const auto filaFisura = [](QQuickItem* raiz) {
        return buscar(raiz, [](QQuickItem* i) {
            auto* via = qobject_cast<Via*>(i->property("objeto").value<QObject*>());
            return i->isVisible() && via && via->id() == 100;
        });
    };
    ASSERT_TRUE(espera::hasta([&] { return filaFisura(lista) != nullptr; }, 5000));
    const auto tocar = [ventana](QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        // A third of the way across rather than the centre, to stay off the row's favourite star,
        // which would change the mark instead of opening the route.
        const QPointF punto(item->width() / 3, item->height() / 2);
        QTest::mouseClick(ventana, Qt::LeftButton, {}, item->mapToScene(punto).toPoint());
    };

    ASSERT_NO_FATAL_FAILURE(tocar(filaFisura(lista)));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    ASSERT_NE(qobject_cast<ViaView*>(guia->activeView()), nullptr);
    // The route is alone on the guide's stack, so the list beside it cannot come from there as the
    // schools list does.
    EXPECT_EQ(guia->length(), 1);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(tabs->listShown(), caso.dosPaneles);
    // On a tablet the favourites navigator lends its own item to be shown on the guide tab; on a
    // phone that item must not be lent.
    EXPECT_EQ(favoritos->lentItem() == lista, caso.dosPaneles);
    auto* via = qobject_cast<QQuickItem*>(guia->activeItem());
    const QRectF derecho = via->mapRectToScene(via->boundingRect());
    if (!caso.dosPaneles) {
        EXPECT_EQ(derecho.width(), 360);
        return;
    }
    EXPECT_TRUE(lista->isVisible());
    const QRectF izquierdo = lista->mapRectToScene(lista->boundingRect());
    EXPECT_EQ(izquierdo.left(), 0);
    EXPECT_EQ(izquierdo.width(), 360);
    EXPECT_GT(derecho.left(), izquierdo.right() - 0.5);
    EXPECT_EQ(derecho.right(), 800);

    // The same row again: the route is opened anew where it was, the list stays.
    ScreenController* primera = guia->activeView();
    ASSERT_NO_FATAL_FAILURE(tocar(filaFisura(lista)));
    ASSERT_NE(qobject_cast<ViaView*>(guia->activeView()), nullptr);
    // Only the address of the earlier view is compared; it must not be used after the tap, which
    // replaced it on the stack.
    EXPECT_NE(guia->activeView(), primera);
    EXPECT_EQ(guia->length(), 1);
    EXPECT_TRUE(tabs->listShown());
    ASSERT_TRUE(espera::hastaBarreraLibre());

    // Its own tab brings the list back built afresh, alone.
    tabs->setSelectedIndex(indice);
    // The earlier list pointer serves only for comparison here, since the tab now has another
    // item.
    EXPECT_NE(favoritos->activeItem(), lista);
    EXPECT_FALSE(tabs->listShown());
    EXPECT_TRUE(espera::hastaBarreraLibre());
}

TEST(DosPaneles, OnATabletTheFavouritesListStaysBesideTheRouteItOpened) {
    abrirFavorita(Caso{QSize(800, 1280), true});
}

TEST(DosPaneles, OnAPhoneTheRouteOpenedFromTheFavouritesFillsTheWindow) {
    abrirFavorita(Caso{QSize(360, 640), false});
}

} // namespace
