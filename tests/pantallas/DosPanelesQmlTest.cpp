#include "VentanaDeGuia.h"

#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/EscuelaView.h"
#include "views/EscuelasView.h"
#include "views/VentanaPrincipal.h"

#include <QCoreApplication>
#include <QQuickStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Caso {
    QSize tamano;
    bool dosPaneles;
};

// The app's own window at a tablet's or a phone's size, tapped through the scene: on the tablet
// the schools list stays beside the opened school, on the phone the school covers it.
void abrirEscuelas(const Caso& caso) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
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
            const auto tocar = [ventana](QQuickItem* item) {
                ASSERT_NE(item, nullptr);
                const QPointF centro(item->width() / 2, item->height() / 2);
                QTest::mouseClick(ventana, Qt::LeftButton, {}, item->mapToScene(centro).toPoint());
            };
            const auto arriba = [pila] { return qobject_cast<QQuickItem*>(pila->activeItem()); };
            Escuela* penaAlta = guia->getEscuela(1);
            Escuela* risco = guia->getEscuela(2);
            ASSERT_TRUE(espera::hasta([&] { return filaDe(arriba(), penaAlta) != nullptr; }, 5000));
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
            EXPECT_GT(derecho.left(), izquierdo.right() - 0.5);
            EXPECT_EQ(derecho.right(), 800);
            EXPECT_GT(derecho.height(), 1000);
            EXPECT_EQ(izquierdo.height(), derecho.height());

            // A tap on another school in the list opens it in the first one's place.
            ASSERT_NO_FATAL_FAILURE(tocar(filaDe(izquierda, risco)));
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
            EXPECT_FALSE(tabs->listShown());
            QQuickItem* sola = arriba();
            EXPECT_EQ(sola->mapRectToScene(sola->boundingRect()).width(), 800);
            EXPECT_TRUE(espera::hastaBarreraLibre());
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DosPaneles, OnATabletTheSchoolsListStaysBesideTheOpenedSchoolAndOpensTheNextOne) {
    abrirEscuelas(Caso{QSize(800, 1280), true});
}

TEST(DosPaneles, OnAPhoneTheOpenedSchoolCoversTheList) {
    abrirEscuelas(Caso{QSize(360, 640), false});
}

} // namespace
