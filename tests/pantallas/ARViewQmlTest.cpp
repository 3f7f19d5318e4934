// The augmented-reality tab in a real window: the markers drawn where the engine puts them on
// the area under the title, a tap on a label that does nothing and one on a marker picture that
// opens its route on the guide tab.
#include "VentanaDeGuia.h"

#include "app/DatosView.h"
#include "ar/RealidadAumentada.h"
#include "model/Via.h"
#include "platform/DefaultCamera.h"
#include "platform/OverlayElement.h"
#include "platform/ScriptedSources.h"
#include "platform/SensorSources.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/ViaView.h"

#include <gtest/gtest.h>

namespace {

constexpr int pestanaRA = 2;

// Receives the repeater's signals, which name a type of Qt's private headers.
class Contador : public QObject {
    Q_OBJECT
public slots:
    void hecho() { emit hechoSignal(); }
    void quitado() { emit quitadoSignal(); }
signals:
    void hechoSignal();
    void quitadoSignal();
};

const QString kCambio = QString::fromLatin1(CompassExtension::kMagneticFieldChanged);

class ARViewQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override {
        DefaultCamera::replaceLookup([] { return std::nullopt; });
        SensorSources::install(&posicion, &acelerometro, &brujula);
    }
    void TearDown() override {
        for (int i = 0; i < aplicacion.tabs()->length(); ++i)
            aplicacion.tabs()->navigator(i)->deactivate();
        VentanaDeGuia::TearDown();
    }
    QQuickItem* paginaRA() {
        return qobject_cast<QQuickItem*>(aplicacion.tabs()->navigator(pestanaRA)->activeItem());
    }

    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
    Contador contador;
};

TEST_F(ARViewQmlTest, MarkersStandOverThePictureAndATapOnOneOpensItsRoute) {
    ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
    // 111 m south of the two routes of La Proa; the third route is 235 m away.
    posicion.deliverFix(-6.301, 39.400, 450, 5, 5);
    aplicacion.tabs()->setSelectedIndex(pestanaRA);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Lying flat, azimuth 270: the routes due north stand straight ahead.
    brujula.deliver(kCambio, QStringLiteral("270"));

    RealidadAumentada* motor = RealidadAumentada::existente();
    ASSERT_NE(motor, nullptr);
    ASSERT_EQ(motor->vias.size(), 2);
    QQuickItem* vista = llamado(paginaRA(), QStringLiteral("vistaRA"));
    ASSERT_NE(vista, nullptr);
    EXPECT_DOUBLE_EQ(motor->resolucionX, vista->width());
    EXPECT_DOUBLE_EQ(motor->resolucionY, vista->height());
    EXPECT_GT(vista->height(), 400) << "the area under the title";
    QQuickItem* aviso = llamado(paginaRA(), QStringLiteral("sinCamara"));
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->isVisible());

    QQuickItem* marcador = nullptr;
    ASSERT_TRUE(espera::hasta(
        [&] { return (marcador = llamado(paginaRA(), QStringLiteral("marcador1"))); }, 5000));
    // Drawn where the engine placed it: its centre at (X + k * w2, Y), inside the window.
    const OverlayElement* imagen = motor->imagenes[1];
    const QPointF esperado =
        imagen->transform().map(QPointF(imagen->naturalWidth() / 2, imagen->naturalHeight() / 2));
    const QPointF dibujado =
        vista->mapFromItem(marcador, QPointF(marcador->width() / 2, marcador->height() / 2));
    EXPECT_NEAR(dibujado.x(), esperado.x(), 0.01);
    EXPECT_NEAR(dibujado.y(), esperado.y(), 0.01);
    EXPECT_GT(marcador->width(), 0);
    ASSERT_TRUE(QRectF(0, 0, vista->width(), vista->height()).contains(dibujado));

    // The top label, that of the second route: the first one's lies partly under the second
    // route's picture, which would take the tap.
    QQuickItem* etiqueta = nullptr;
    for (QQuickItem* hermano : marcador->parentItem()->childItems()) {
        if (hermano->objectName() == QLatin1String("etiqueta"))
            etiqueta = hermano;
    }
    ASSERT_NE(etiqueta, nullptr);
    ASSERT_NO_FATAL_FAILURE(tocar(etiqueta));
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), pestanaRA) << "a label opens nothing";
    EXPECT_TRUE(DatosView::getInstance()->updateSensores);

    Via* sinGrado = motor->vias[1];
    ASSERT_EQ(sinGrado->id(), 101);
    ASSERT_NO_FATAL_FAILURE(tocar(marcador));
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), 0);
    EXPECT_FALSE(DatosView::getInstance()->updateSensores);
    EXPECT_EQ(aplicacion.guia()->length(), 1);
    auto* ruta = qobject_cast<ViaView*>(aplicacion.guia()->activeView());
    ASSERT_NE(ruta, nullptr);
    EXPECT_EQ(ruta->via(), sinGrado);
}

// The items that show the markers, counted as the screen makes and drops them: each marker
// added or removed costs the items of that marker alone, and a reading none at all.
TEST_F(ARViewQmlTest, EachMarkerAddedOrRemovedMakesOrDropsOnlyItsOwnItems) {
    ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
    posicion.deliverFix(-6.301, 39.400, 450, 5, 5);
    aplicacion.tabs()->setSelectedIndex(pestanaRA);
    QQuickItem* repetidor = buscar(paginaRA(), [](QQuickItem* i) {
        return QByteArray(i->metaObject()->className()) == "QQuickRepeater";
    });
    ASSERT_NE(repetidor, nullptr);
    int hechos = 0;
    int quitados = 0;
    QObject::connect(repetidor, SIGNAL(itemAdded(int, QQuickItem*)), &contador, SLOT(hecho()));
    QObject::connect(repetidor, SIGNAL(itemRemoved(int, QQuickItem*)), &contador, SLOT(quitado()));
    QObject::connect(&contador, &Contador::hechoSignal, [&] { ++hechos; });
    QObject::connect(&contador, &Contador::quitadoSignal, [&] { ++quitados; });

    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(RealidadAumentada::existente()->vias.size(), 2);
    EXPECT_EQ(hechos, 4) << "a picture and a label per marker, each made once";
    EXPECT_EQ(quitados, 0);

    QQuickItem* marcador = llamado(paginaRA(), QStringLiteral("marcador0"));
    ASSERT_NE(marcador, nullptr);
    const QPointF antes = marcador->mapToItem(repetidor->parentItem(), QPointF(0, 0));
    hechos = 0;
    acelerometro.deliverReading(0.3, 0.2, 0.1);
    EXPECT_EQ(hechos, 0);
    EXPECT_EQ(quitados, 0);
    EXPECT_EQ(llamado(paginaRA(), QStringLiteral("marcador0")), marcador) << "moved, not rebuilt";
    EXPECT_NE(marcador->mapToItem(repetidor->parentItem(), QPointF(0, 0)), antes);

    // 67 m north: the search again, which finds a third route; the two near before keep
    // their items.
    posicion.deliverFix(-6.301, 39.4006, 450, 5, 5);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(RealidadAumentada::existente()->vias.size(), 3);
    EXPECT_EQ(quitados, 0);
    EXPECT_EQ(hechos, 2);
    EXPECT_EQ(llamado(paginaRA(), QStringLiteral("marcador0")), marcador);
}

} // namespace

namespace {

// A camera without a platform device: the display and its video output are built as for a
// real camera, and the markers go on as without one.
TEST_F(ARViewQmlTest, WithACameraTheVideoOutputFillsTheAreaUnderTheMarkers) {
    DefaultCamera::replaceLookup([] { return std::optional<QCameraDevice>(QCameraDevice()); });
    ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
    posicion.deliverFix(-6.301, 39.400, 450, 5, 5);
    aplicacion.tabs()->setSelectedIndex(pestanaRA);
    ASSERT_TRUE(espera::hastaBarreraLibre());

    QQuickItem* vista = llamado(paginaRA(), QStringLiteral("vistaRA"));
    QQuickItem* salida = llamado(paginaRA(), QStringLiteral("imagenCamara"));
    ASSERT_TRUE(vista && salida);
    QQuickItem* video = nullptr;
    ASSERT_TRUE(espera::hasta(
        [&] {
            return (video = qobject_cast<QQuickItem*>(
                        salida->property("item").value<QObject*>())) != nullptr;
        },
        5000));
    EXPECT_DOUBLE_EQ(video->width(), vista->width());
    EXPECT_DOUBLE_EQ(video->height(), vista->height());
    EXPECT_FALSE(llamado(paginaRA(), QStringLiteral("sinCamara"))->isVisible());
    EXPECT_TRUE(espera::hasta(
        [&] { return llamado(paginaRA(), QStringLiteral("marcador1")) != nullptr; }, 5000));
}

} // namespace

#include "ARViewQmlTest.moc"
