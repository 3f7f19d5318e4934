/*
 * Opens the main window on temporary folders, pushes two screens on the guide tab and sends back
 * keys to it. The splash has to finish and the window to be activated before keys are sent, and
 * the folders are declared outside the window's scope so that they outlive it.
 */
#include "support/Espera.h"

#include "platform/ViewNavigator.h"
#include "views/EscuelasView.h"
#include "views/VentanaPrincipal.h"

#include <QCoreApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The back key of a phone, and Escape on a desktop, go one screen back in the shown tab and
// stop at its first screen.
TEST(VentanaPrincipal, TheBackKeyGoesOneScreenBackInTheShownTab) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QTemporaryDir guia, datos;
    fixture::instalarAjustes(guia.path(), datos.path());
    {
        VentanaPrincipal ventana(160);
        QString error;
        ASSERT_TRUE(ventana.abrir(error)) << qPrintable(error);
        ASSERT_TRUE(espera::hasta([&] { return ventana.splashTerminado(); }, 10000));
        ventana.ventana()->requestActivate();
        ViewNavigator* guiaTab = ventana.aplicacion().guia();
        for (Qt::Key tecla : {Qt::Key_Back, Qt::Key_Escape}) {
            guiaTab->push(QStringLiteral("EscuelasMapaView"));
            guiaTab->push(QStringLiteral("EscuelaMapaView"));
            // The tab starts with one screen, and the two pushes make three.
            ASSERT_EQ(guiaTab->length(), 3);
            QTest::keyClick(ventana.ventana(), tecla);
            EXPECT_EQ(guiaTab->length(), 2) << tecla;
            EXPECT_EQ(guiaTab->topKind(), QStringLiteral("EscuelasMapaView"));
            QTest::keyClick(ventana.ventana(), tecla);
            // One press too many on purpose: the length goes from 2 to 1 and must then stay at 1,
            // which also leaves the tab ready for the next key.
            QTest::keyClick(ventana.ventana(), tecla);
            EXPECT_EQ(guiaTab->length(), 1) << tecla;
            EXPECT_NE(qobject_cast<EscuelasView*>(guiaTab->activeView()), nullptr);
        }
        EXPECT_TRUE(espera::hastaBarreraLibre());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
