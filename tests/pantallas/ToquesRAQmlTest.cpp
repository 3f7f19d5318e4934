// Taps on the augmented-reality markers in a real window, held so that every label lies over
// the right half of its own picture: a tap anywhere within a picture's finger-sized target
// opens its route, whatever the label over it, and where two targets overlap the nearest
// picture centre wins.
#include "VentanaDeGuia.h"

#include "app/DatosView.h"
#include "ar/RealidadAumentada.h"
#include "geo/MapaUtilidades.h"
#include "model/Via.h"
#include "platform/DefaultCamera.h"
#include "platform/OverlayElement.h"
#include "platform/ScriptedSources.h"
#include "platform/SensorSources.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/ViaView.h"

#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int pestanaRA = 2;
constexpr double kLongitud = -6.0;
constexpr double kLatitud = 39.0;

// A route `metros` away from the device at `rumbo` degrees east of north.
QString via(int id, const char* nombre, double metros, double rumbo) {
    const double norte = metros * std::cos(rumbo * std::numbers::pi / 180);
    const double este = metros * std::sin(rumbo * std::numbers::pi / 180);
    const double grado = MapaUtilidades::metrosPorGrado;
    return QStringLiteral("(%1, 10, '%2', '6a', 20, %1, %3, %4, 500, 3, 5)")
        .arg(id)
        .arg(QString::fromUtf8(nombre))
        .arg(kLongitud + este / (grado * std::cos(kLatitud * std::numbers::pi / 180)), 0, 'g', 17)
        .arg(kLatitud + norte / grado, 0, 'g', 17);
}

// A short name at 180 m and a long one at 150 m, well apart, and two routes 1.5 m apart at
// 120 m, whose pictures overlap.
QString guiaDeToques() {
    return fixture::esquemaGuia() + QStringLiteral(R"sql(
INSERT INTO escuelas VALUES (1, 'Risco', '');
INSERT INTO parkings VALUES (1, 1, 'P', -6.0, 39.0, 500, 5, 5);
INSERT INTO sectores VALUES (10, 1, 'Pared', -6.0, 39.001, 500, 4, 6);
INSERT INTO vias VALUES %1, %2, %3, %4;
)sql")
                                        .arg(via(201, "Yo", 180, -10),
                                             via(202, "Espolón de los vencejos", 150, 10),
                                             via(203, "Gemela izquierda", 120, -0.36),
                                             via(204, "Gemela derecha", 120, 0.36));
}

class ToquesRAQmlTest : public VentanaDeGuia {
protected:
    ToquesRAQmlTest() : VentanaDeGuia(guiaDeToques()) {}

    void SetUp() override {
        DefaultCamera::replaceLookup([] { return std::nullopt; });
        SensorSources::install(&posicion, &acelerometro, &brujula);
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
        posicion.deliverFix(kLongitud, kLatitud, 500, 5, 5);
        aplicacion.tabs()->setSelectedIndex(pestanaRA);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        // Upright and turned a quarter to the side: the pictures and labels are not turned, so
        // each label starts 5 units right of its picture's left edge and covers its centre.
        for (int i = 0; i < 60; ++i)
            acelerometro.deliverReading(0, 1, 0);
        // Azimuth 270 so held: the routes due north stand straight ahead.
        brujula.deliver(QString::fromLatin1(CompassExtension::kMagneticFieldChanged),
                        QStringLiteral("270"));
        motor = RealidadAumentada::existente();
        ASSERT_NE(motor, nullptr);
        ASSERT_EQ(motor->vias.size(), 4);
    }
    void TearDown() override {
        for (int i = 0; i < aplicacion.tabs()->length(); ++i)
            aplicacion.tabs()->navigator(i)->deactivate();
        VentanaDeGuia::TearDown();
    }

    QQuickItem* vista() {
        return llamado(
            qobject_cast<QQuickItem*>(aplicacion.tabs()->navigator(pestanaRA)->activeItem()),
            QStringLiteral("vistaRA"));
    }
    int indiceDe(int id) const {
        for (int i = 0; i < motor->vias.size(); ++i)
            if (motor->vias[i]->id() == id)
                return i;
        return -1;
    }
    static QPointF centro(const OverlayElement* e) {
        return e->transform().map(QPointF(e->naturalWidth() / 2, e->naturalHeight() / 2));
    }
    // A tap at `punto` of the markers' area, and the route it opened (null if none); the tab
    // is shown again afterwards, with the same markers where they were.
    Via* tocarEn(QPointF punto) {
        QQuickItem* v = vista();
        EXPECT_NE(v, nullptr);
        EXPECT_TRUE(QRectF(0, 0, v->width(), v->height()).contains(punto)) << "off the screen";
        tocar(v, punto);
        Via* abierta = nullptr;
        if (aplicacion.tabs()->selectedIndex() == 0) {
            if (auto* ruta = qobject_cast<ViaView*>(aplicacion.guia()->activeView()))
                abierta = ruta->via();
            aplicacion.tabs()->setSelectedIndex(pestanaRA);
        }
        return abierta;
    }

    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
    RealidadAumentada* motor = nullptr;
};

TEST_F(ToquesRAQmlTest, ATapAnywhereOnAPictureOrItsTargetOpensTheRouteUnderItsLabel) {
    struct Caso {
        int id;
        double escala; // the picture's, 300 / distance
    };
    for (const Caso& caso : {Caso{201, 300.0 / 180}, Caso{202, 2}}) {
        SCOPED_TRACE(caso.id);
        const int i = indiceDe(caso.id);
        ASSERT_GE(i, 0);
        const OverlayElement* imagen = motor->imagenes[i];
        const OverlayElement* texto = motor->textos[i];
        ASSERT_NEAR(imagen->scale(), caso.escala, 0.05);
        const QPointF c = centro(imagen);
        const double mitad = imagen->naturalWidth() / 2 * imagen->scale();
        // The label lies over the picture's centre: it must let the tap through.
        ASSERT_TRUE(texto->transform()
                        .mapRect(QRectF(0, 0, texto->naturalWidth(), texto->naturalHeight()))
                        .contains(c));
        Via* via = motor->vias[i];
        // The centre, the drawn edge, and just inside the 48-unit target around the centre,
        // beyond the drawn picture when it is smaller.
        const double alcance = std::max(mitad, 24.0) - 1;
        for (const QPointF& desvio : {QPointF(0, 0), QPointF(mitad - 1, 0), QPointF(0, alcance),
                                      QPointF(-alcance, -alcance)}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(desvio.x()).arg(desvio.y()).toStdString());
            EXPECT_EQ(tocarEn(c + desvio), via);
        }
        // Outside the target, on the label alone: nothing.
        EXPECT_EQ(tocarEn(c + QPointF(0, alcance + 3)), nullptr);
        const QPointF finDeEtiqueta =
            texto->transform().map(QPointF(texto->naturalWidth() - 4, texto->naturalHeight() / 2));
        if (QLineF(finDeEtiqueta, c).length() > alcance + 3 &&
            finDeEtiqueta.x() < vista()->width()) {
            EXPECT_EQ(tocarEn(finDeEtiqueta), nullptr) << "a label takes no tap";
        }
    }
}

TEST_F(ToquesRAQmlTest, WhereTwoTargetsOverlapTheNearestPictureCentreWins) {
    const int izquierda = indiceDe(203);
    const int derecha = indiceDe(204);
    ASSERT_TRUE(izquierda >= 0 && derecha >= 0);
    const QPointF a = centro(motor->imagenes[izquierda]);
    const QPointF b = centro(motor->imagenes[derecha]);
    const double separacion = QLineF(a, b).length();
    ASSERT_GT(separacion, 2);
    ASSERT_LT(separacion, 24) << "both targets hold every point between the centres";
    // Whichever of the two lies above the other, and whichever label lies over both.
    EXPECT_EQ(tocarEn(a + (b - a) * 0.3), motor->vias[izquierda]);
    EXPECT_EQ(tocarEn(a + (b - a) * 0.7), motor->vias[derecha]);
    EXPECT_EQ(tocarEn(a - (b - a) * 0.5), motor->vias[izquierda]);
    EXPECT_EQ(tocarEn(b + (b - a) * 0.5), motor->vias[derecha]);
}

} // namespace
