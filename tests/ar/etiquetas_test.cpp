// The name labels of the augmented-reality markers, laid out over a screen that shows nothing:
// on the wall below El Espolón seen from 150 m, 50 m and 20 m, and on a wall of 200 routes, no
// two shown labels meet, none covers a picture not its own or leaves the screen, each stays
// within reach of its own picture, every route without its name is counted, and a reading that
// differs by the shaking of a hand alone shows the same names in the same places.
#include "MotorDePrueba.h"
#include "support/ParedRA.h"

#include "app/DatosView.h"
#include "ar/RealidadAumentada.h"
#include "geo/Acelerometro.h"
#include "model/Via.h"
#include "platform/OverlayLabelPlacer.h"
#include "platform/SensorSources.h"

#include <QLineF>
#include <QMap>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const QString kCambio = QString::fromLatin1(CompassExtension::kMagneticFieldChanged);

struct Caso {
    const char* nombre;
    QString (*guia)();
    int vias;
    // At least this many names show; the nearer the wall, the more of the screen its pictures
    // fill.
    int nombresMinimos;
};

std::ostream& operator<<(std::ostream& os, const Caso& c) {
    return os << c.nombre;
}

// The shortest distance between two boxes; 0 when they meet.
double separacion(const QRectF& a, const QRectF& b) {
    const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::hypot(dx, dy);
}

// Two boxes that share more than a sliver.
bool seSolapan(const QRectF& a, const QRectF& b) {
    return a.adjusted(0.01, 0.01, -0.01, -0.01).intersects(b.adjusted(0.01, 0.01, -0.01, -0.01));
}

class EtiquetasRA : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        carpetas = std::make_unique<fixture::Carpetas>(GetParam().guia());
        SensorSources::install(&posicion, &acelerometro, &brujula);
        ASSERT_TRUE(fixture::arrancarHastaReady());
        posicion.deliverFix(pared::kLongitud, pared::kLatitud, pared::kAltitud, 5, 5);
        DatosView::getInstance()->ARView = &pantalla;
        motor = RealidadAumentada::getInstance();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        ASSERT_EQ(motor->vias.size(), GetParam().vias);
        DatosView::getInstance()->updateSensores = true;
    }
    void TearDown() override { DatosView::getInstance()->updateSensores = false; }

    // The phone held sideways on the wall, the compass off by `desvio` degrees and the hand
    // tipped by `temblor` (accelerometer units).
    void sostener(double desvio = 0, double temblor = 0) {
        for (int i = 0; i < 40; ++i)
            acelerometro.deliverReading(pared::kAx, pared::kAy + temblor, pared::kAz - temblor);
        brujula.deliver(kCambio, QString::number(pared::kAzimut + desvio) + QStringLiteral("&3"));
    }

    // The screen boxes of one layout, in the frame where pictures and labels stand upright.
    struct Vista {
        QMap<int, QRectF> imagenes; // by marker, those on the screen
        QMap<int, QRectF> nombres;  // by marker, the labels shown
        QMap<int, QRectF> cuentas;  // by marker, the counts shown
        QMap<int, int> masVias;
        QTransform aPantalla; // from upright to the screen
    };
    Vista vista() const {
        Vista v;
        v.aPantalla = QTransform().rotate(90 - Acelerometro::getInstance()->y);
        const QTransform derecho = v.aPantalla.inverted();
        const QRectF pantallaEntera(0, 0, 360, 640);
        for (int i = 0; i < motor->imagenes.size(); ++i) {
            const OverlayElement* imagen = motor->imagenes[i];
            const QRectF natural(0, 0, imagen->naturalWidth(), imagen->naturalHeight());
            if (imagen->shown() && imagen->transform().mapRect(natural).intersects(pantallaEntera))
                v.imagenes.insert(i, (imagen->transform() * derecho).mapRect(natural));
            const OverlayElement* texto = motor->textos[i];
            const QTransform t = texto->transform() * derecho;
            if (texto->shown())
                v.nombres.insert(
                    i, t.mapRect(QRectF(0, 0, texto->naturalWidth(), texto->naturalHeight())));
            if (texto->more() > 0) {
                v.cuentas.insert(i, t.mapRect(texto->moreBox()));
                v.masVias.insert(i, texto->more());
            }
        }
        return v;
    }

    std::unique_ptr<fixture::Carpetas> carpetas;
    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
    PantallaRAFalsa pantalla;
    RealidadAumentada* motor = nullptr;
};

TEST_P(EtiquetasRA, NamesNeverMeetNorCoverAnotherPictureAndStayByTheirOwn) {
    sostener();
    const Vista v = vista();
    ASSERT_FALSE(v.imagenes.isEmpty()) << "the wall is in view";
    EXPECT_GE(v.nombres.size(), GetParam().nombresMinimos);
    const QRectF pantallaEntera(0, 0, 360, 640);
    for (auto n = v.nombres.cbegin(); n != v.nombres.cend(); ++n) {
        const QString nombre = motor->textos[n.key()]->text();
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(v.imagenes.contains(n.key())) << "a name shows only by a picture in view";
        EXPECT_LE(separacion(n.value(), v.imagenes[n.key()]), OverlayLabelPlacer::kReach + 0.01);
        for (const QPointF& esquina : v.aPantalla.map(QPolygonF(n.value())))
            EXPECT_TRUE(pantallaEntera.adjusted(-0.1, -0.1, 0.1, 0.1).contains(esquina))
                << "cut by the screen's edge";
        for (auto otra = v.nombres.cbegin(); otra != v.nombres.cend(); ++otra) {
            if (otra.key() != n.key()) {
                EXPECT_FALSE(seSolapan(n.value(), otra.value()))
                    << "over " << motor->textos[otra.key()]->text().toStdString();
            }
        }
        for (auto i = v.imagenes.cbegin(); i != v.imagenes.cend(); ++i) {
            if (i.key() != n.key()) {
                EXPECT_FALSE(seSolapan(n.value(), i.value()))
                    << "over the picture of " << motor->textos[i.key()]->text().toStdString();
            }
        }
        for (auto c = v.cuentas.cbegin(); c != v.cuentas.cend(); ++c)
            EXPECT_FALSE(seSolapan(n.value(), c.value())) << "over a count";
    }
    // Every route in view either shows its name or is counted: the counts add up.
    int contadas = 0;
    for (const int m : v.masVias)
        contadas += m;
    EXPECT_EQ(v.nombres.size() + contadas, v.imagenes.size());
}

TEST_P(EtiquetasRA, AShakingHandChangesNeitherWhichNamesShowNorWhereTheyStand) {
    sostener();
    const Vista antes = vista();
    // A compass a third of a degree off, a hand tipped a little, and back: the wall moves by
    // a few pixels on the screen, and every name with it.
    for (const auto& [desvio, temblor] :
         {std::pair{0.3, 0.004}, std::pair{-0.3, -0.004}, std::pair{0.0, 0.0}}) {
        SCOPED_TRACE(desvio);
        sostener(desvio, temblor);
        const Vista despues = vista();
        EXPECT_EQ(despues.nombres.keys(), antes.nombres.keys());
        for (auto n = antes.nombres.cbegin(); n != antes.nombres.cend(); ++n) {
            if (!despues.nombres.contains(n.key()) || !despues.imagenes.contains(n.key()))
                continue;
            const QPointF sitioAntes = n.value().center() - antes.imagenes[n.key()].center();
            const QPointF sitioDespues =
                despues.nombres[n.key()].center() - despues.imagenes[n.key()].center();
            EXPECT_LT(QLineF(sitioAntes, sitioDespues).length(), 2)
                << motor->textos[n.key()]->text().toStdString() << " moved beside its picture";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paredes, EtiquetasRA,
    ::testing::Values(Caso{"Espolon150m", [] { return pared::espolon(150); }, 17, 6},
                      Caso{"Espolon50m", [] { return pared::espolon(50); }, 17, 3},
                      Caso{"Espolon20m", [] { return pared::espolon(20); }, 17, 1},
                      Caso{"Doscientas", pared::doscientas, 200, 4}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
