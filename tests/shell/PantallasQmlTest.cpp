/*
 * Checks the screens' QML on live engines, first one screen at a time inside a bare container,
 * then as the whole window with its tab bar. Settings are installed over temporary folders before
 * a screen is built, and the engine's warnings are gathered in a string list, so a broken binding
 * fails a test even when the screen still loads. Storage work finishes later, so tests wait for
 * the barrier before looking at its effects. Deferred deletions are then delivered by hand, which
 * lets a test fix the exact point at which a screen's objects go.
 */
#include "support/Espera.h"

#include "app/AplicacionVertilo.h"
#include "app/DatosView.h"
#include "model/Usuario.h"
#include "platform/ViewNavigator.h"
#include "storage/ConsultaSQL.h"
#include "views/CatalogoPantallas.h"
#include "views/EscuelasView.h"
#include "views/QmlScreenBuilder.h"
#include "views/VentanaPrincipal.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML plugin has to be referenced from the executable, or its types are not
// registered and the import of the module fails.
Q_IMPORT_QML_PLUGIN(VertiloPlugin)

namespace {

// deleteLater() only posts an event. A null receiver stands for all objects, so every deletion
// pending on this thread takes place before the function returns.
void borrarPendientes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The screens' QML module on an engine of its own, building into one container item, with the
// application object the screens' pictures come from.
class PantallasQmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The style has to be chosen before the engine loads any QML that imports the controls; a
        // later call has no effect on them.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        fixture::instalarAjustes(guia.path(), datos.path());
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Binding errors and missing properties do not make a load fail. They surface just as
        // warnings, so they are kept here for the tests to check.
        QObject::connect(&motor, &QQmlEngine::warnings, &motor,
                         [this](const QList<QQmlError>& lista) {
                             for (const QQmlError& e : lista)
                                 avisos << e.toString();
                         });
        // The container belongs to no window, so nothing else gives it a size; the first test
        // compares each screen with these 360 by 540 units.
        contenedor.setSize(QSizeF(360, 540));
        constructor.setContainer(&contenedor);
    }
    void TearDown() override {
        // Work still queued may name objects of the fixture, so it is run out before the members
        // are destroyed, and the deletions it asked for follow.
        EXPECT_TRUE(espera::hastaBarreraLibre());
        borrarPendientes();
    }

    // Looks through the whole tree below the item for an objectName, and gives null when the name
    // is absent or the object is not a T.
    template <class T = QQuickItem> static T* hijo(QObject* item, const char* nombre) {
        return item->findChild<T*>(QString::fromLatin1(nombre));
    }

    QTemporaryDir guia;
    QTemporaryDir datos;
    QQmlEngine motor;
    QQuickItem contenedor;
    // Declaration order matters: the builder holds on to the engine and the application is given
    // the builder's address, so each is declared after what it needs and destroyed before it.
    QmlScreenBuilder constructor{motor};
    AplicacionVertilo aplicacion{&constructor, 160};
    QStringList avisos;
};

TEST_F(PantallasQmlTest, EveryScreenKindLoadsWithoutErrorsAndFillsTheContainer) {
    for (const QString& kind : CatalogoPantallas::tipos()) {
        ScreenController* controlador = constructor.createController(kind);
        ASSERT_NE(controlador, nullptr) << qPrintable(kind);
        QString error;
        // The builder returns null and fills in the error text on failure; the cast also turns a
        // root object that is not a visual item into null.
        auto* item = qobject_cast<QQuickItem*>(constructor.createItem(kind, controlador, error));
        ASSERT_NE(item, nullptr) << qPrintable(kind) << ": " << qPrintable(error);
        EXPECT_EQ(item->parentItem(), &contenedor);
        EXPECT_EQ(item->size(), contenedor.size()) << qPrintable(kind);
        // The sector map alone has no title text: its title label shows the sector.
        EXPECT_EQ(item->property("title").toString().isEmpty(),
                  kind == QLatin1String("SectorMapaView"))
            << qPrintable(kind);
        // Controller and item go back to the builder together, before the next kind is built into
        // the same container.
        constructor.destroy(controlador, item);
    }
    EXPECT_TRUE(avisos.isEmpty()) << qPrintable(avisos.join(u'\n'));
}

TEST_F(PantallasQmlTest, TheSchoolsScreenControlsFollowItsController) {
    ViewNavigator guiaTab(QStringLiteral("EscuelasView"), &constructor);
    guiaTab.activate();
    auto* vista = qobject_cast<EscuelasView*>(guiaTab.activeView());
    // An assertion, since the rest of the test dereferences the controller; the navigator's last
    // error tells why the screen was not built.
    ASSERT_NE(vista, nullptr) << qPrintable(guiaTab.lastError());
    QObject* item = guiaTab.activeItem();
    EXPECT_EQ(item->property("title").toString(), QStringLiteral("ESCUELA"));
    EXPECT_EQ(DatosView::getInstance()->viewActual, vista);

    QQuickItem* busy = hijo(item, "busy");
    QQuickItem* gpsWarning = hijo(item, "gpsWarning");
    QQuickItem* avisoLegal = hijo(item, "avisoLegal");
    ASSERT_TRUE(busy && gpsWarning && avisoLegal);
    EXPECT_FALSE(busy->isVisible());
    // isVisible() gives the effective visibility, which takes the parents into account, so these
    // checks also cover a hidden ancestor.
    EXPECT_TRUE(gpsWarning->isVisible());
    EXPECT_TRUE(avisoLegal->isVisible());

    vista->setBusy(true);
    EXPECT_TRUE(busy->isVisible());

    // The buttons' taps reach the controller's handlers.
    QObject* ok = hijo<QObject>(item, "botonOkAvisoLegal");
    QObject* cerrar = hijo<QObject>(item, "botonCerrarGpsWarning");
    ASSERT_TRUE(ok && cerrar);
    // Emitting the signal by name runs the QML handler directly, with no pointer event and so no
    // need for a window.
    QMetaObject::invokeMethod(ok, "clicked");
    EXPECT_FALSE(Usuario::getInstance()->usuarioNuevo());
    EXPECT_FALSE(avisoLegal->isVisible());
    QMetaObject::invokeMethod(cerrar, "clicked");
    EXPECT_FALSE(gpsWarning->isVisible());
    EXPECT_TRUE(avisos.isEmpty()) << qPrintable(avisos.join(u'\n'));
}

TEST_F(PantallasQmlTest, ALeftScreenKeepsItsControllerUntilItsQueuedCallsHaveRun) {
    // Gives the storage a statement to work on, so that the screen activated next is still busy
    // when it is left.
    ConsultaSQL(QStringLiteral("SELECT 1"));
    ViewNavigator guiaTab(QStringLiteral("EscuelasView"), &constructor);
    guiaTab.activate();
    ScreenController* vista = guiaTab.activeView();
    // The QPointer turns null when the item is deleted, which makes the deletion visible without
    // touching a dead object.
    QPointer<QObject> item = guiaTab.activeItem();
    ASSERT_TRUE(vista && vista->busy()) << "the continuation waits for the statement";
    QStringList orden;
    // Connected while the controller is already busy, so the first change recorded is the end of
    // the wait, not its beginning.
    QObject::connect(vista, &ScreenController::busyChanged, [&orden] { orden << "continuación"; });
    QObject::connect(vista, &QObject::destroyed, [&orden] { orden << "destruido"; });

    guiaTab.deactivate();
    borrarPendientes();
    EXPECT_TRUE(item.isNull()) << "the item goes at once";
    EXPECT_TRUE(orden.isEmpty()) << "the queued continuation still names the controller";

    ASSERT_TRUE(espera::hastaBarreraLibre());
    borrarPendientes();
    // The order is the point: the continuation still finds a live controller, and the controller
    // is deleted after it.
    EXPECT_EQ(orden, (QStringList{"continuación", "destruido"}));
    EXPECT_EQ(DatosView::getInstance()->viewActual, nullptr);
}

TEST(VentanaPrincipal, TheWindowOpensWithFiveTabsAndTheSchoolsScreen) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QTemporaryDir guia, datos;
    fixture::instalarAjustes(guia.path(), datos.path());
    {
        // The inner block destroys the window before the last flush of deletions and before the
        // temporary folders, declared outside it, are removed.
        VentanaPrincipal ventana(160);
        QStringList avisos;
        QObject::connect(&ventana.motor(), &QQmlEngine::warnings, &ventana.motor(),
                         [&avisos](const QList<QQmlError>& lista) {
                             for (const QQmlError& e : lista)
                                 avisos << e.toString();
                         });
        QString error;
        ASSERT_TRUE(ventana.abrir(error)) << qPrintable(error);
        EXPECT_EQ(ventana.ventana()->size(), QSize(360, 640));
        EXPECT_FALSE(ventana.splashTerminado());
        QObject* barra = ventana.ventana()->findChild<QObject*>(QStringLiteral("barraPestanas"));
        ASSERT_NE(barra, nullptr);
        const auto& pestanas = AplicacionVertilo::pestanas();
        ASSERT_EQ(barra->property("count").toInt(), pestanas.size());
        for (int i = 0; i < pestanas.size(); ++i) {
            QQuickItem* boton = nullptr;
            // itemAt belongs to the QML tab bar, so it is called by name; the pointer stays null
            // if the call fails or the index has no button.
            QMetaObject::invokeMethod(barra, "itemAt", Q_RETURN_ARG(QQuickItem*, boton),
                                      Q_ARG(int, i));
            ASSERT_NE(boton, nullptr) << i;
            EXPECT_EQ(boton->objectName(),
                      QStringLiteral("pestana_") + QString::fromLatin1(pestanas[i].nombre));
        }
        EXPECT_EQ(barra->property("currentIndex").toInt(), 0);
        ViewNavigator* guiaTab = ventana.aplicacion().guia();
        EXPECT_NE(qobject_cast<EscuelasView*>(guiaTab->activeView()), nullptr);
        EXPECT_EQ(DatosView::getInstance()->viewActual, guiaTab->activeView());
        // Only the guide tab's first screen exists at start.
        for (int i = 1; i < ventana.aplicacion().tabs()->length(); ++i)
            EXPECT_EQ(ventana.aplicacion().tabs()->navigator(i)->activeView(), nullptr) << i;
        EXPECT_TRUE(avisos.isEmpty()) << qPrintable(avisos.join(u'\n'));
        // Waits inside the block, while the window that queued work may refer to still exists.
        EXPECT_TRUE(espera::hastaBarreraLibre());
    }
    borrarPendientes();
}

} // namespace
