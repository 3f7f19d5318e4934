// The augmented-reality tab in a real window while the climber walks: a search again that finds
// most routes still near keeps the very items that show them and makes or drops only those of
// the routes that come or go; one that finds none of them near replaces them all. Either way
// the screen shows exactly the new routes, in their order, and a tap opens the route tapped.
#include "VentanaDeGuia.h"
#include "support/ParedRA.h"

#include "ar/RealidadAumentada.h"
#include "geo/MapaUtilidades.h"
#include "model/Busqueda.h"
#include "model/ListaObjetos.h"
#include "model/Via.h"
#include "platform/DefaultCamera.h"
#include "platform/OverlayElement.h"
#include "platform/ScriptedSources.h"
#include "platform/SensorSources.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/ViaView.h"

#include <QHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int pestanaRA = 2;

class RebusquedaRAQmlTest : public VentanaDeGuia {
protected:
    RebusquedaRAQmlTest() : VentanaDeGuia(pared::enFila()) {}

    void SetUp() override {
        DefaultCamera::replaceLookup([] { return std::nullopt; });
        SensorSources::install(&posicion, &acelerometro, &brujula);
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
        ir(0, 0);
        aplicacion.tabs()->setSelectedIndex(pestanaRA);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        motor = RealidadAumentada::existente();
        ASSERT_NE(motor, nullptr);
        repetidor = buscar(pagina(), [](QQuickItem* i) {
            return QByteArray(i->metaObject()->className()) == "QQuickRepeater";
        });
        ASSERT_NE(repetidor, nullptr);
    }
    void TearDown() override {
        for (int i = 0; i < aplicacion.tabs()->length(); ++i)
            aplicacion.tabs()->navigator(i)->deactivate();
        VentanaDeGuia::TearDown();
    }
    QQuickItem* pagina() {
        return qobject_cast<QQuickItem*>(aplicacion.tabs()->navigator(pestanaRA)->activeItem());
    }
    // A fix `este` metres east and `norte` metres north of the start.
    void ir(double este, double norte) {
        const double grado = MapaUtilidades::metrosPorGrado;
        posicion.deliverFix(pared::kLongitud +
                                este / (grado * std::cos(pared::kLatitud * std::numbers::pi / 180)),
                            pared::kLatitud + norte / grado, pared::kAltitud, 5, 5);
    }
    // The items the repeater shows, bottom first, by the element each shows.
    QList<QQuickItem*> items() {
        QList<QQuickItem*> lista;
        for (QQuickItem* hijo : repetidor->parentItem()->childItems()) {
            if (hijo->property("elemento").value<QObject*>())
                lista.append(hijo);
        }
        return lista;
    }
    // The item of each route shown, by its id.
    QHash<qint64, QQuickItem*> itemsPorVia() {
        QHash<qint64, QQuickItem*> porVia;
        for (QQuickItem* item : items()) {
            const auto* e =
                qobject_cast<OverlayElement*>(item->property("elemento").value<QObject*>());
            if (Via* via = motor->getVia(e))
                porVia.insert(via->id(), item);
        }
        return porVia;
    }
    static QStringList nombres(const QList<Via*>& vias) {
        QStringList n;
        for (const Via* v : vias)
            n << v->nombre();
        return n;
    }
    // The screen shows the engine's markers and nothing else, each picture under its label,
    // in the order of the search's results, each picture named by its place.
    void muestraLosResultados(const QStringList& esperados) {
        ASSERT_EQ(nombres(motor->vias), esperados);
        const ListaObjetos* resultados = Busqueda::deLaGuia()->resultadosBusqueda();
        ASSERT_EQ(resultados->size(), esperados.size());
        const QList<QQuickItem*> lista = items();
        ASSERT_EQ(lista.size(), 2 * esperados.size());
        for (int i = 0; i < esperados.size(); ++i) {
            SCOPED_TRACE(esperados[i].toStdString());
            EXPECT_EQ(motor->vias[i], resultados->en<Via>(i));
            EXPECT_EQ(lista[2 * i]->property("elemento").value<QObject*>(), motor->imagenes[i]);
            EXPECT_EQ(lista[2 * i + 1]->property("elemento").value<QObject*>(), motor->textos[i]);
            EXPECT_EQ(lista[2 * i]->objectName(), QStringLiteral("marcador%1").arg(i));
            EXPECT_EQ(motor->textos[i]->text(), esperados[i]);
        }
    }
    void sostener() {
        for (int i = 0; i < 40; ++i)
            acelerometro.deliverReading(pared::kAx, pared::kAy, pared::kAz);
        brujula.deliver(QString::fromLatin1(CompassExtension::kMagneticFieldChanged),
                        QString::number(pared::kAzimut) + QStringLiteral("&3"));
    }

    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
    RealidadAumentada* motor = nullptr;
    QQuickItem* repetidor = nullptr;
};

TEST_F(RebusquedaRAQmlTest, ASearchThatFindsMostRoutesAgainKeepsTheirItems) {
    ASSERT_NO_FATAL_FAILURE(
        muestraLosResultados({"Arista", "Placa", "Lejana al oeste", "Techo", "Diedro"}));
    const QHash<qint64, QQuickItem*> antes = itemsPorVia();
    QSignalSpy hechos(repetidor, SIGNAL(itemAdded(int, QQuickItem*)));
    QSignalSpy quitados(repetidor, SIGNAL(itemRemoved(int, QQuickItem*)));

    // 60 m east: the route 130 m west is out of reach, the one 200 m east comes within it.
    ir(60, 0);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_NO_FATAL_FAILURE(
        muestraLosResultados({"Arista", "Lejana al este", "Placa", "Techo", "Diedro"}));
    EXPECT_EQ(hechos.size(), 2) << "the picture and label of the route that came";
    EXPECT_EQ(quitados.size(), 2) << "the picture and label of the route that went";
    const QHash<qint64, QQuickItem*> despues = itemsPorVia();
    for (qint64 id : {1, 3, 5, 6})
        EXPECT_EQ(despues.value(id), antes.value(id)) << "the same item for route " << id;
    EXPECT_FALSE(despues.contains(4));
    EXPECT_TRUE(despues.contains(2));

    // Placed by the next reading, a kept marker opens its route of the new search.
    sostener();
    QQuickItem* techo = llamado(pagina(), QStringLiteral("marcador3"));
    ASSERT_NE(techo, nullptr);
    ASSERT_TRUE(techo->isVisible());
    Via* via = motor->vias[3];
    ASSERT_EQ(via->id(), 5);
    ASSERT_NO_FATAL_FAILURE(tocar(techo));
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), 0);
    auto* ruta = qobject_cast<ViaView*>(aplicacion.guia()->activeView());
    ASSERT_NE(ruta, nullptr);
    EXPECT_EQ(ruta->via(), via);
}

TEST_F(RebusquedaRAQmlTest, ASearchThatFindsOtherRoutesReplacesEveryItem) {
    const QList<QQuickItem*> antes = items();
    ASSERT_EQ(antes.size(), 10);
    QSignalSpy hechos(repetidor, SIGNAL(itemAdded(int, QQuickItem*)));
    QSignalSpy quitados(repetidor, SIGNAL(itemRemoved(int, QQuickItem*)));

    ir(0, 1900);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_NO_FATAL_FAILURE(muestraLosResultados({"Norte 1", "Norte 2", "Norte 3"}));
    EXPECT_EQ(hechos.size(), 6);
    EXPECT_EQ(quitados.size(), 10);
    for (QQuickItem* item : items())
        EXPECT_FALSE(antes.contains(item));

    // And back: the first routes again, each on an item of its own.
    ir(0, 0);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_NO_FATAL_FAILURE(
        muestraLosResultados({"Arista", "Placa", "Lejana al oeste", "Techo", "Diedro"}));
    EXPECT_EQ(hechos.size(), 16);
    EXPECT_EQ(quitados.size(), 16);
}

} // namespace
