// The placement of one augmented-reality marker: angles to screen offsets, the roll about the
// screen's centre, the scale by distance, and the transforms of picture and label.
#include "ar/ProyeccionRA.h"
#include "geo/MapaUtilidades.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using ProyeccionRA::Colocacion;

// A phone screen with its centre, and the camera's 54 degrees on both axes.
constexpr ProyeccionRA::Pantalla kPantalla{360, 640, 180, 320, 54};
const PuntoGPS kObservador(-6.0, 39.0, 500);

// A target `metros` due north of the observer, `subida` metres higher.
PuntoGPS alNorte(double metros, double subida = 0) {
    return PuntoGPS(kObservador.longitud,
                    kObservador.latitud + metros / MapaUtilidades::metrosPorGrado,
                    kObservador.altitud + subida);
}

// The observer turned so that a target due east lies `h` degrees to the right (the
// horizontal angle of a target due east is 90 plus the observer's orientacion).
PuntoGPS mirandoA(double h) {
    PuntoGPS o = kObservador;
    o.orientacion = h - 90;
    return o;
}
PuntoGPS alEste(double metros) {
    return PuntoGPS(kObservador.longitud +
                        metros / MapaUtilidades::metrosPorGrado /
                            std::cos(kObservador.latitud * std::numbers::pi / 180),
                    kObservador.latitud, kObservador.altitud);
}

TEST(ProyeccionRA, AnglesBecomeOffsetsTurnedByTheRollAboutTheCentre) {
    struct Caso {
        const char* que;
        PuntoGPS observador;
        PuntoGPS objetivo;
        double pitch;
        double roll;
        int x;
        int y;
        double angulo;
    };
    const Caso casos[] = {
        {"ahead at eye level", kObservador, alNorte(100), 0, 0, 180, 320, 90},
        {"27 degrees right: the lower edge", mirandoA(27), alEste(100), 0, 0, 180, 640, 90},
        {"27 degrees left: the upper edge", mirandoA(-27), alEste(100), 0, 0, 180, 0, 90},
        {"27 degrees up: the right edge", kObservador, alNorte(100), 27, 0, 360, 320, 90},
        {"roll 90 turns the offset a quarter", mirandoA(27), alEste(100), 0, 90, 500, 320, 0},
        {"roll -90 the other way", mirandoA(-27), alEste(100), 0, -90, 500, 320, 180},
        // Pixels are cut toward zero, not rounded: 640 / 54 * 10 is 118.52.
        {"cut toward zero", mirandoA(10), alEste(100), 0, 0, 180, 438, 90},
        // Turned by 500 the single correction of the angle leaves 230, folded to -130.
        {"an angle above 180 folds", mirandoA(590), alEste(100), 0, 0, 180, -1220, 90},
    };
    for (const Caso& c : casos) {
        const std::optional<Colocacion> r =
            ProyeccionRA::colocar(c.observador, c.objetivo, c.pitch, c.roll, kPantalla);
        ASSERT_TRUE(r.has_value()) << c.que;
        EXPECT_EQ(r->x, c.x) << c.que;
        EXPECT_EQ(r->y, c.y) << c.que;
        EXPECT_DOUBLE_EQ(r->angulo, c.angulo) << c.que;
    }
}

TEST(ProyeccionRA, ThePictureScaleIs300MetresOverTheDistanceWhateverTheHeight) {
    const struct {
        double metros;
        double subida;
        double escala;
    } casos[] = {{150, 0, 2}, {200, 0, 1.5}, {300, 0, 1}, {150, 80, 2}};
    for (const auto& c : casos) {
        const std::optional<Colocacion> r =
            ProyeccionRA::colocar(kObservador, alNorte(c.metros, c.subida), 0, 0, kPantalla);
        ASSERT_TRUE(r.has_value()) << c.metros;
        // The distance function itself is good to about a micrometre here.
        EXPECT_NEAR(r->escala, c.escala, 1e-6) << c.metros;
        EXPECT_NEAR(r->escala * ProyeccionRA::kEscalaEtiqueta, c.escala / 3, 1e-6) << c.metros;
    }
}

TEST(ProyeccionRA, AMarkerWithoutADefinedPlaceHasNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Where the device stands the scale is not finite, and the horizontal angle not a number.
    EXPECT_FALSE(ProyeccionRA::colocar(kObservador, PuntoGPS(-6.0, 39.0, 501.65), 0, 0, kPantalla));
    EXPECT_FALSE(ProyeccionRA::colocar(kObservador, alNorte(100), nan, 0, kPantalla));
    PuntoGPS sinRumbo = kObservador;
    sinRumbo.orientacion = nan;
    EXPECT_FALSE(ProyeccionRA::colocar(sinRumbo, alNorte(100), 0, 0, kPantalla));
}

TEST(ProyeccionRA, TheTransformsTurnAboutTheCentreAndPutItBesideThePoint) {
    const double w2 = 12, h2 = 8;
    const struct {
        double angulo;
        double escala;
        double desplazamiento;
    } casos[] = {{90, 2, 0}, {0, 1.5, 0}, {45, 0.5, ProyeccionRA::kDesplazamientoEtiqueta}};
    for (const auto& c : casos) {
        const QTransform t =
            ProyeccionRA::transformacion(w2, h2, 180, 320, c.angulo, c.escala, c.desplazamiento);
        const QPointF centro = t.map(QPointF(w2, h2));
        EXPECT_NEAR(centro.x(), 180 + c.desplazamiento + c.escala * w2, 1e-9) << c.angulo;
        EXPECT_NEAR(centro.y(), 320, 1e-9) << c.angulo;
        // The right edge's middle, turned clockwise on a screen whose y axis points down.
        const double a = c.angulo * std::numbers::pi / 180;
        const QPointF borde = t.map(QPointF(2 * w2, h2));
        EXPECT_NEAR(borde.x() - centro.x(), c.escala * w2 * std::cos(a), 1e-9) << c.angulo;
        EXPECT_NEAR(borde.y() - centro.y(), c.escala * w2 * std::sin(a), 1e-9) << c.angulo;
    }
}

} // namespace
