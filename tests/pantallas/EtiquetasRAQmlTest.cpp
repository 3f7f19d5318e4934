// The augmented-reality tab in a real window, on the wall below El Espolón seen from 150 m with
// the phone held sideways, as the tour holds it: the names drawn on the screen never meet, none
// lies on a picture not its own or past the screen's edge or on the screen's notice, the routes
// without a name are counted on the screen, and a shaking hand shows the same names.
#include "VentanaDeGuia.h"
#include "support/ParedRA.h"

#include "ar/RealidadAumentada.h"
#include "platform/DefaultCamera.h"
#include "platform/OverlayElement.h"
#include "platform/ScriptedSources.h"
#include "platform/SensorSources.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

constexpr int pestanaRA = 2;

class EtiquetasRAQmlTest : public VentanaDeGuia {
protected:
    // The tests compare positions on the screen, so they all start from this one wall and
    // distance.
    EtiquetasRAQmlTest() : VentanaDeGuia(pared::espolon(150)) {}

    void SetUp() override {
        // A lookup that finds no camera makes the screen show its sinCamara notice, which the
        // first test needs visible to check that names keep off it.
        DefaultCamera::replaceLookup([] { return std::nullopt; });
        // The engine reads these three fixture members through their addresses, so they must
        // outlive its use of them.
        SensorSources::install(&posicion, &acelerometro, &brujula);
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
        posicion.deliverFix(pared::kLongitud, pared::kLatitud, pared::kAltitud, 5, 5);
        aplicacion.tabs()->setSelectedIndex(pestanaRA);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        motor = RealidadAumentada::existente();
        ASSERT_NE(motor, nullptr);
        // The first test's totals rest on these 17 routes, so a different wall fails here rather
        // than there.
        ASSERT_EQ(motor->vias.size(), 17);
    }
    void TearDown() override {
        // Each navigator is deactivated while the window and the scripted sources still exist; the
        // sources are members of this class and are destroyed before those of the base.
        for (int i = 0; i < aplicacion.tabs()->length(); ++i)
            aplicacion.tabs()->navigator(i)->deactivate();
        VentanaDeGuia::TearDown();
    }

    // Feeds one steady pose: 40 equal accelerometer readings, then a single compass heading. The
    // tremor is added to y and taken from z, so 0.004 gives kAy + 0.004 and kAz - 0.004. Callers
    // read the drawing straight afterwards, without waiting.
    void sostener(double desvio = 0, double temblor = 0) {
        for (int i = 0; i < 40; ++i)
            acelerometro.deliverReading(pared::kAx, pared::kAy + temblor, pared::kAz - temblor);
        brujula.deliver(QString::fromLatin1(CompassExtension::kMagneticFieldChanged),
                        QString::number(pared::kAzimut + desvio) + QStringLiteral("&3"));
    }

    QQuickItem* vista() {
        return llamado(
            qobject_cast<QQuickItem*>(aplicacion.tabs()->navigator(pestanaRA)->activeItem()),
            QStringLiteral("vistaRA"));
    }

    // What the scene draws, in the coordinates of the markers' area: by route index, the boxes
    // of the shown pictures and names, and the counts.
    struct Dibujo {
        QMap<int, QRectF> imagenes;
        QMap<int, QRectF> nombres;
        QList<QRectF> cuentas;
        QStringList textosDeCuentas;
    };
    // Returns an empty drawing when the view or its marker layer is not found, so callers must
    // check the sizes before trusting a loop over it. Pictures and names are keyed by their index
    // in the engine's two lists, and the same index in both means the same route.
    Dibujo dibujo() {
        Dibujo d;
        QQuickItem* v = vista();
        EXPECT_NE(v, nullptr);
        QQuickItem* capa = v ? llamado(v, QStringLiteral("capaMarcadores")) : nullptr;
        if (!capa)
            return d;
        for (QQuickItem* item : capa->childItems()) {
            auto* e = qobject_cast<OverlayElement*>(item->property("elemento").value<QObject*>());
            if (!e || !item->isVisible())
                continue;
            // Boxes are mapped to the view, the frame in which the test also places the notice and
            // the screen's edges.
            const QRectF caja = item->mapRectToItem(v, QRectF(0, 0, item->width(), item->height()));
            if (e->isPicture()) {
                d.imagenes.insert(static_cast<int>(motor->imagenes.indexOf(e)), caja);
                continue;
            }
            if (e->shown())
                d.nombres.insert(static_cast<int>(motor->textos.indexOf(e)), caja);
            // The count is looked up whether or not the name is shown, since a marker without its
            // name can still carry one.
            QQuickItem* cuenta = llamado(item, QStringLiteral("masVias"));
            if (cuenta && cuenta->isVisible()) {
                d.cuentas << cuenta->mapRectToItem(v,
                                                   QRectF(0, 0, cuenta->width(), cuenta->height()));
                // Built from the element's own number, not read from the drawn label.
                d.textosDeCuentas << QStringLiteral("+%1").arg(e->more());
            }
        }
        return d;
    }

    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
    RealidadAumentada* motor = nullptr;
};

// Each box is shrunk by 0.05 on every side, so rounding at a shared edge is no overlap: boxes
// spanning 0 to 10 and 9.95 to 20 pass, but 0 to 10 and 9.8 to 20 meet.
bool seSolapan(const QRectF& a, const QRectF& b) {
    return a.adjusted(0.05, 0.05, -0.05, -0.05).intersects(b.adjusted(0.05, 0.05, -0.05, -0.05));
}

TEST_F(EtiquetasRAQmlTest, TheNamesOnTheScreenNeverMeetAndTheRestAreCounted) {
    sostener();
    const Dibujo d = dibujo();
    ASSERT_EQ(d.imagenes.size(), 17) << "the whole wall is in view";
    EXPECT_GE(d.nombres.size(), 6);
    ASSERT_FALSE(d.cuentas.isEmpty()) << "not every name fits: the others are counted";
    QQuickItem* aviso = llamado(vista(), QStringLiteral("sinCamara"));
    ASSERT_NE(aviso, nullptr);
    ASSERT_TRUE(aviso->isVisible());
    const QRectF zonaAviso =
        aviso->mapRectToItem(vista(), QRectF(0, 0, aviso->width(), aviso->height()));
    const QRectF area(0, 0, vista()->width(), vista()->height());
    // Starting from the counts makes the pairwise loop below check names against counts too.
    QList<QRectF> textos = d.cuentas;
    for (auto n = d.nombres.cbegin(); n != d.nombres.cend(); ++n) {
        SCOPED_TRACE(motor->textos[n.key()]->text().toStdString());
        EXPECT_TRUE(area.adjusted(-0.1, -0.1, 0.1, 0.1).contains(n.value())) << "cut";
        EXPECT_FALSE(seSolapan(n.value(), zonaAviso)) << "over the notice";
        for (auto i = d.imagenes.cbegin(); i != d.imagenes.cend(); ++i) {
            if (i.key() != n.key()) {
                EXPECT_FALSE(seSolapan(n.value(), i.value()))
                    << "over the picture of " << motor->textos[i.key()]->text().toStdString();
            }
        }
        textos << n.value();
    }
    for (qsizetype a = 0; a < textos.size(); ++a)
        for (qsizetype b = a + 1; b < textos.size(); ++b)
            EXPECT_FALSE(seSolapan(textos[a], textos[b])) << a << " meets " << b;
    int contadas = 0;
    for (const QString& t : d.textosDeCuentas)
        contadas += t.mid(1).toInt();
    // Each route is either named or counted once: 8 names with "+4" and "+5" make 17.
    EXPECT_EQ(d.nombres.size() + contadas, 17);
}

TEST_F(EtiquetasRAQmlTest, AShakingHandShowsTheSameNames) {
    sostener();
    const QList<int> antes = dibujo().nombres.keys();
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(antes.isEmpty());
    sostener(0.3, 0.004);
    EXPECT_EQ(dibujo().nombres.keys(), antes);
    // Both tremors are compared with the first pose; the keys come out in ascending order, so only
    // which routes are named matters.
    sostener(-0.3, -0.004);
    EXPECT_EQ(dibujo().nombres.keys(), antes);
}

} // namespace
