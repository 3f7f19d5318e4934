// The augmented-reality tab: the view-state flags it sets while shown, the markers the engine
// moves onto each new instance, taps on a marker, and the screen with and without a camera.
#include "support/Espera.h"

#include "PantallasDePrueba.h"

#include "app/AplicacionVertilo.h"
#include "app/DatosView.h"
#include "ar/CameraDisplay.h"
#include "ar/CameraElement.h"
#include "ar/RealidadAumentada.h"
#include "geo/MapaUtilidades.h"
#include "model/Via.h"
#include "platform/DefaultCamera.h"
#include "platform/MediaContainer.h"
#include "platform/OverlayElement.h"
#include "platform/ScriptedSources.h"
#include "platform/SensorSources.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/ARView.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Positions in the tab bar, handed to setSelectedIndex and navigator. They have to follow the
// order in which the shell lays out its tabs, or the tests would look at another screen.
constexpr int pestanaGuia = 0;
constexpr int pestanaRealizadas = 1;
constexpr int pestanaRA = 2;

// Two routes 100 m and 120 m north of the device at (-6, 39), one 1 km away.
QString guiaConViasCerca() {
    // Metres are turned into degrees of latitude by dividing by this constant, so the 100 m route
    // lies at 39 + 100 / grado. The longitude stays at -6 for the three routes, which makes the
    // offset purely northward. Seventeen significant digits let a double survive the trip through
    // SQL text unchanged.
    const double grado = MapaUtilidades::metrosPorGrado;
    return fixture::esquemaGuia() + QStringLiteral(R"sql(
INSERT INTO escuelas VALUES (1, 'Risco', '');
INSERT INTO parkings VALUES (1, 1, 'P', -6.0, 39.0, 480, 5, 5);
INSERT INTO sectores VALUES (10, 1, 'Pared', -6.0, 39.001, 480, 4, 6);
INSERT INTO vias VALUES (100, 10, 'Arista', '6a', 20, 1, -6.0, %1, 480, 3, 5),
  (101, 10, 'Placa', '5', 25, 2, -6.0, %2, 482, 3, 5),
  (102, 10, 'Lejana', '7a', 30, 3, -6.0, %3, 490, 3, 5);
)sql")
                                        .arg(39 + 100 / grado, 0, 'g', 17)
                                        .arg(39 + 120 / grado, 0, 'g', 17)
                                        .arg(39 + 1000 / grado, 0, 'g', 17);
}

// Real augmented-reality controllers on the tab; every other screen records itself only.
class ConPantallaRA : public PantallasDePrueba {
public:
    // The size is set before the controller is handed back, because the engine takes its
    // resolution from the screen; the 540 here is the height that the first test expects in
    // resolucionY.
    ScreenController* createController(const QString& kind) override {
        if (kind != QLatin1String("ARView"))
            return PantallasDePrueba::createController(kind);
        auto* v = new ARView;
        v->setTamano(360, 540);
        vistas.emplace_back(v);
        return v;
    }
    void destroy(ScreenController* controller, QObject* item) override {
        if (!qobject_cast<ARView*>(controller))
            return PantallasDePrueba::destroy(controller, item);
        delete item;
        // Later, as the app's builder does: the engine may still name it in this event.
        controller->deleteLater();
    }
    // Watches the controllers without owning them: a QPointer turns null by itself once the
    // deferred deletion in destroy has run.
    std::vector<QPointer<ARView>> vistas;
};

// The fixture starts the app with scripted sensors and leaves the guide tab selected. Its members
// are built in declaration order, which matters: aplicacion takes the address of registro, and
// tabs and guia are fetched from aplicacion.
class ARViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts with no camera, whatever lookup an earlier one put in place. A test
        // that wants a camera replaces the lookup again before it shows the tab.
        DefaultCamera::replaceLookup([] { return std::nullopt; });
        SensorSources::install(&posicion, &acelerometro, &brujula);
        ASSERT_TRUE(fixture::arrancarHastaReady());
        posicion.deliverFix(-6.0, 39.0, 480, 5, 5);
        tabs->setSelectedIndex(pestanaGuia);
        // Two screens on top of the guide's first one give a navigator length of 3, the figure the
        // tap tests start from.
        guia->push(QStringLiteral("EscuelaView"));
        guia->push(QStringLiteral("SectorView"));
    }
    // Runs before the fixture's members are destroyed, so loading still under way gets to finish
    // while the app and the sources exist.
    void TearDown() override { EXPECT_TRUE(espera::hastaBarreraLibre()); }

    // The tab shown, and its screen once the nearby routes have arrived.
    ARView* mostrarRA() {
        // The result is null both when the tab's top screen is no ARView and when the wait fails,
        // so callers assert on it before going on.
        tabs->setSelectedIndex(pestanaRA);
        auto* v = qobject_cast<ARView*>(tabs->navigator(pestanaRA)->activeView());
        return v && espera::hastaBarreraLibre() ? v : nullptr;
    }
    // Looks the engine up without creating it, which is why the first test can check that none
    // exists before the tab is shown.
    static RealidadAumentada* motor() { return RealidadAumentada::existente(); }

    fixture::Carpetas carpetas{guiaConViasCerca()};
    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
    ConPantallaRA registro;
    AplicacionVertilo aplicacion{&registro, 160};
    TabbedShell* tabs = aplicacion.tabs();
    ViewNavigator* guia = aplicacion.guia();
};

TEST_F(ARViewTest, TheMarkerUpdatesRunExactlyWhileTheTabIsShownWithTheSameMarkers) {
    DatosView* d = DatosView::getInstance();
    EXPECT_EQ(motor(), nullptr) << "nothing creates the engine before its screen";
    tabs->setSelectedIndex(pestanaRA);
    // mostrarRA is not used here because it waits for the search; this test also looks at the
    // screen in the moment before the markers arrive.
    auto* primera = qobject_cast<ARView*>(tabs->navigator(pestanaRA)->activeView());
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(d->viewActual, primera);
    EXPECT_EQ(d->ARView, primera);
    EXPECT_TRUE(d->updateSensores);
    ASSERT_NE(motor(), nullptr);
    EXPECT_DOUBLE_EQ(motor()->resolucionY, 540) << "the engine takes the screen's size";
    EXPECT_TRUE(primera->elementos().isEmpty()) << "no marker before the search has answered";
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Of the three routes in the guide, those at 100 m and 120 m get a marker and the one at 1 km
    // does not.
    ASSERT_EQ(motor()->imagenes.size(), 2);
    const QList<QObject*> marcadores = primera->elementos();
    EXPECT_EQ(marcadores, (QList<QObject*>{motor()->imagenes[0], motor()->textos[0],
                                           motor()->imagenes[1], motor()->textos[1]}));

    tabs->setSelectedIndex(pestanaRealizadas);
    EXPECT_FALSE(d->updateSensores) << "another tab stops the updates";
    // The same reading is delivered twice, first with the tab hidden and later with it shown. The
    // transform must stay as it is the first time and change the second, so the difference comes
    // from the tab being shown and not from the reading.
    const QTransform quieto = motor()->imagenes[0]->transform();
    acelerometro.deliverReading(0.2, 0.3, 0.1);
    EXPECT_EQ(motor()->imagenes[0]->transform(), quieto);

    tabs->setSelectedIndex(pestanaRA);
    auto* segunda = qobject_cast<ARView*>(tabs->navigator(pestanaRA)->activeView());
    ASSERT_NE(segunda, nullptr);
    EXPECT_NE(segunda, primera) << "built afresh";
    EXPECT_TRUE(d->updateSensores);
    EXPECT_EQ(d->ARView, segunda);
    EXPECT_EQ(segunda->elementos(), marcadores) << "the same markers, moved onto it";
    acelerometro.deliverReading(0.2, 0.3, 0.1);
    EXPECT_NE(motor()->imagenes[0]->transform(), quieto);
}

TEST_F(ARViewTest, ATapOnAMarkerPictureOpensItsRouteAloneOnTheGuideTab) {
    ARView* v = mostrarRA();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(motor()->vias.size(), 2);
    QPointer<Via> placa = motor()->vias[1];
    ASSERT_EQ(placa->nombre(), QStringLiteral("Placa"));
    // Drops the creations recorded during SetUp and mostrarRA, so that the count below covers just
    // what the tap causes.
    registro.eventos.clear();

    // Pictures and routes share their index: imagenes[1] stands for vias[1], which is Placa.
    v->ARViewClickHandler(motor()->imagenes[1]);
    EXPECT_TRUE(v->busy());
    EXPECT_EQ(tabs->selectedIndex(), pestanaGuia);
    // Down from 3: the route's screen replaces the whole stack of the guide tab instead of being
    // pushed on top of it.
    EXPECT_EQ(guia->length(), 1);
    EXPECT_EQ(guia->topKind(), QStringLiteral("ViaView"));
    EXPECT_EQ(guia->topData(), placa.data());
    EXPECT_FALSE(DatosView::getInstance()->updateSensores);
    // The old guide screens were never rebuilt on the way: only the route's screen is.
    ASSERT_EQ(registro.eventos.size(), 1);
    EXPECT_TRUE(registro.eventos[0].startsWith(QLatin1String("crear ViaView")));
}

TEST_F(ARViewTest, TapsOnALabelTheCameraPictureOrNothingDoNothing) {
    ARView* v = mostrarRA();
    ASSERT_NE(v, nullptr);
    ASSERT_FALSE(motor()->textos.isEmpty());
    // The casts give the three targets one common type, which the initializer list needs. None of
    // them may change the tab, the guide's stack or the busy flag.
    for (QObject* objetivo :
         {static_cast<QObject*>(motor()->textos[0]), static_cast<QObject*>(v->cameraDisplay()),
          static_cast<QObject*>(nullptr)}) {
        v->ARViewClickHandler(objetivo);
        EXPECT_FALSE(v->busy());
        EXPECT_EQ(tabs->selectedIndex(), pestanaRA);
        EXPECT_EQ(guia->length(), 3);
    }
}

TEST_F(ARViewTest, WithoutACameraTheScreenShowsNoPictureAndEverythingElseWorks) {
    ARView* v = mostrarRA();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->hayCamara());
    EXPECT_EQ(v->cameraDisplay()->cameraElement(), nullptr);
    EXPECT_EQ(v->cameraDisplay()->container(), nullptr);
    // With no container to resize, layout still has to return normally.
    v->cameraDisplay()->layout(360, 540);
    EXPECT_TRUE(DatosView::getInstance()->updateSensores);
    // Two nearby routes with a picture and a label each make 4 elements, and the missing camera
    // takes none away.
    EXPECT_EQ(v->elementos().size(), 4);
}

TEST_F(ARViewTest, ACameraIsAskedFor320By240At5FramesAndFillsTheDisplay) {
    // A camera without a platform device: everything but the picture itself.
    DefaultCamera::replaceLookup([] { return std::optional<QCameraDevice>(QCameraDevice()); });
    // Shown after the lookup has been replaced, since SetUp left one that finds no camera.
    ARView* v = mostrarRA();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->hayCamara());
    EXPECT_EQ(v->camara()->captureWidth(), 320);
    EXPECT_EQ(v->camara()->captureHeight(), 240);
    EXPECT_DOUBLE_EQ(v->camara()->framesPerSecond(), 5);
    EXPECT_EQ(v->camara()->bandwidth(), 0);
    EXPECT_EQ(v->camara()->quality(), 40);
    CameraDisplay* display = v->cameraDisplay();
    ASSERT_NE(display->container(), nullptr);
    CameraElement* elemento = display->cameraElement();
    ASSERT_NE(elemento, nullptr);
    EXPECT_EQ(display->container()->element(), elemento);
    EXPECT_EQ(elemento->camera(), v->camara());
    EXPECT_TRUE(elemento->hasSurface());
    // The drawing surface is twice the captured size in both directions: 640 by 480 against 320 by
    // 240.
    EXPECT_EQ(elemento->surfaceWidth(), 640);
    EXPECT_EQ(elemento->surfaceHeight(), 480);
    EXPECT_EQ(elemento->nominalWidth(), 320);
    EXPECT_EQ(elemento->nominalHeight(), 240);
    // Neither size has the 4:3 shape of the capture, so the check shows that the container takes
    // exactly the size it is given and does not keep the picture's proportions.
    for (const auto& [ancho, alto] : {std::pair{360.0, 540.0}, std::pair{800.0, 1180.0}}) {
        display->layout(ancho, alto);
        EXPECT_DOUBLE_EQ(display->container()->width(), ancho);
        EXPECT_DOUBLE_EQ(display->container()->height(), alto);
    }
    EXPECT_TRUE(DatosView::getInstance()->updateSensores);
    EXPECT_EQ(v->elementos().size(), 4);
}

} // namespace
