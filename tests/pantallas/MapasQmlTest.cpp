#include "VentanaDeGuia.h"

#include "app/DatosView.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "platform/Browser.h"
#include "platform/Graphic.h"
#include "platform/MapItem.h"
#include "platform/MapView.h"
#include "platform/OfflineTiledMapServiceLayer.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/EscuelaMapaView.h"
#include "views/EscuelaView.h"
#include "views/EscuelasMapaView.h"
#include "views/EscuelasView.h"
#include "views/SectorMapaView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The map screens of the guide tab in a real window: taps on the map go through the scene to
// the map item, and from there to the marker under the finger.
class MapasQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture::arrancarHastaReady());
        Usuario::getInstance()->setUsuarioNuevo(false);
        ASSERT_NO_FATAL_FAILURE(abrirVentana());
        aplicacion.arrancar();
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }

    MapItem* mapa() { return qobject_cast<MapItem*>(llamado(pagina(), QStringLiteral("mapa"))); }

    // The map of the screen just shown, once the page has laid it out below its two bars.
    MapItem* mapaColocado() {
        const bool colocado =
            espera::hasta([this] { return mapa() && mapa()->height() == 640 - 2 * 52; }, 5000);
        EXPECT_TRUE(colocado) << "the map was never laid out";
        return colocado ? mapa() : nullptr;
    }

    // Where a graphic's point lies in the map item.
    QPointF enPantalla(const Graphic* g) { return mapa()->viewport().toScreen(g->point()); }

    // Installs, in the guide folder, every tile of the map's current view.
    void instalarTeselas() {
        const MapViewport::TileRange r = mapa()->viewport().tileRange();
        QImage imagen(256, 256, QImage::Format_RGB32);
        imagen.fill(QColor(0xC8, 0xDC, 0xB4));
        for (int x = r.firstColumn; x <= r.lastColumn; ++x) {
            for (int y = r.firstRow; y <= r.lastRow; ++y) {
                const QString ruta = mapa()->map()->baseLayer()->installedTilePath(r.level, y, x);
                ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta).path()));
                ASSERT_TRUE(imagen.save(ruta, "JPG"));
            }
        }
    }
};

TEST_F(MapasQmlTest, FromTheSchoolsListToTheMapWhereATappedSchoolOpens) {
    ViewNavigator* guia = aplicacion.guia();
    tocar(llamado(pagina(), QStringLiteral("MAPA")));
    ASSERT_NE(qobject_cast<EscuelasMapaView*>(guia->activeView()), nullptr)
        << qPrintable(guia->lastError());
    ASSERT_NE(mapaColocado(), nullptr);
    EXPECT_EQ(mapa()->width(), 360);
    EXPECT_FALSE(llamado(pagina(), QStringLiteral("busy"))->isVisible());
    EXPECT_TRUE(DatosView::getInstance()->updateMapaEscuelas);

    // A tap beside the marker, and one on the device marker, leave the map where it is.
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    ASSERT_NE(penaAlta->marcadorMapa, nullptr);
    const QPointF marcador = enPantalla(penaAlta->marcadorMapa);
    tocar(mapa(), marcador + QPointF(60, 60));
    EXPECT_NE(qobject_cast<EscuelasMapaView*>(guia->activeView()), nullptr);

    // Tiles installed for this view show once the map is built again.
    instalarTeselas();
    const int pila = guia->length();
    tocar(mapa(), marcador);
    auto* escuela = qobject_cast<EscuelaView*>(guia->activeView());
    ASSERT_NE(escuela, nullptr) << qPrintable(guia->lastError());
    EXPECT_EQ(escuela->escuela(), penaAlta);
    EXPECT_EQ(guia->length(), pila + 1);
    EXPECT_FALSE(DatosView::getInstance()->updateMapaEscuelas) << "the hidden map stops following";
    ASSERT_TRUE(espera::hastaBarreraLibre());

    guia->pop();
    ASSERT_NE(qobject_cast<EscuelasMapaView*>(guia->activeView()), nullptr);
    ASSERT_NE(mapaColocado(), nullptr);
    EXPECT_EQ(mapa()->tilesShown(), mapa()->viewport().tileRange().count());
    EXPECT_GT(mapa()->tilesShown(), 0);
}

TEST_F(MapasQmlTest, ListMapListMapLeavesFourScreensAndAnotherTabStopsTheMarker) {
    ViewNavigator* guia = aplicacion.guia();
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    guia->push(QStringLiteral("EscuelaView"), penaAlta);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    const int base = guia->length();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        tocar(llamado(pagina(), QStringLiteral("MAPA")));
        ASSERT_NE(qobject_cast<EscuelaMapaView*>(guia->activeView()), nullptr)
            << qPrintable(guia->lastError());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        tocar(llamado(pagina(), QStringLiteral("LISTADO")));
        ASSERT_NE(qobject_cast<EscuelaView*>(guia->activeView()), nullptr);
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
    EXPECT_EQ(guia->length(), base + 4);
    const QStringList esperado = {"EscuelaMapaView", "EscuelaView", "EscuelaMapaView"};
    for (const QString& kind : esperado) {
        ASSERT_TRUE(guia->pop());
        EXPECT_EQ(guia->topKind(), kind);
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
    // On the school map: its sectors are drawn, and its flag follows the tab being shown.
    auto* mapaEscuela = qobject_cast<EscuelaMapaView*>(guia->activeView());
    ASSERT_NE(mapaEscuela, nullptr);
    EXPECT_EQ(mapaEscuela->myGraphicsLayer()->count(), 2 * 2 + 2);
    DatosView* datos = DatosView::getInstance();
    EXPECT_TRUE(datos->updateMapaSectores);
    // The tab shell hides and shows the guide tab's stack as another tab is chosen and left.
    guia->deactivate();
    EXPECT_FALSE(datos->updateMapaSectores);
    guia->activate();
    EXPECT_TRUE(datos->updateMapaSectores);
    ASSERT_NE(qobject_cast<EscuelaMapaView*>(guia->activeView()), nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_NE(mapaColocado(), nullptr);

    // A tapped sector label opens the sector.
    Sector* proa = penaAlta->getSector(10);
    ASSERT_NE(proa->marcadorMapa, nullptr);
    tocar(mapa(), enPantalla(proa->marcadorMapa) + QPointF(0, -30));
    EXPECT_EQ(guia->topKind(), QStringLiteral("SectorView"));
    EXPECT_EQ(guia->topData(), proa);
    ASSERT_TRUE(espera::hastaBarreraLibre());
}

TEST_F(MapasQmlTest, DraggingTheWheelAndADoubleTapMoveTheMapWithoutOpeningAnything) {
    ViewNavigator* guia = aplicacion.guia();
    guia->push(QStringLiteral("EscuelasMapaView"));
    ASSERT_NE(mapaColocado(), nullptr);
    const Extent antes = mapa()->map()->extent();
    const QPoint desde = mapa()->mapToScene({100, 300}).toPoint();
    QTest::mousePress(&ventana, Qt::LeftButton, {}, desde);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(&ventana, desde + QPoint(10 * i, -8 * i));
    QTest::mouseRelease(&ventana, Qt::LeftButton, {}, desde + QPoint(50, -40));
    const MapViewport vista = mapa()->viewport();
    EXPECT_NEAR(mapa()->map()->extent().center().x(), antes.center().x() - 50 * vista.resolution(),
                1e-3 * vista.resolution());
    EXPECT_NEAR(mapa()->map()->extent().center().y(), antes.center().y() - 40 * vista.resolution(),
                1e-3 * vista.resolution());

    // A single school shows at the finest scale: two wheel notches back out one level, and a
    // double tap goes in again.
    const double escala = vista.resolution();
    const QPointF donde(desde);
    QWheelEvent rueda(donde, donde, QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&ventana, &rueda);
    EXPECT_NEAR(mapa()->viewport().resolution(), escala * 2, escala * 1e-9);
    QTest::mouseDClick(&ventana, Qt::LeftButton, {}, desde);
    EXPECT_NEAR(mapa()->viewport().resolution(), escala, escala * 1e-9);
    EXPECT_NE(qobject_cast<EscuelasMapaView*>(guia->activeView()), nullptr);
}

} // namespace

namespace {

// Fingers on the glass: one finger taps and drags as the mouse does; two fingers pinch about
// their midpoint, and lifting them one by one neither taps nor drags.
TEST_F(MapasQmlTest, APinchZoomsAboutTheFingersAndATapStillOpensTheSchool) {
    ViewNavigator* guia = aplicacion.guia();
    guia->push(QStringLiteral("EscuelasMapaView"));
    ASSERT_NE(mapaColocado(), nullptr);
    // The test owns the device it makes up.
    const std::unique_ptr<QPointingDevice> propio(QTest::createTouchDevice());
    QPointingDevice* dedos = propio.get();
    mapa()->zoomAt(0.25, {180, 268});
    const MapViewport antes = mapa()->viewport();
    const QPointF centro(180, 300);
    const QPointF bajoLosDedos = antes.toPlane(centro);
    const auto escena = [this](QPointF p) { return mapa()->mapToScene(p).toPoint(); };

    QTest::touchEvent(&ventana, dedos)
        .press(0, escena(centro - QPointF(40, 0)))
        .press(1, escena(centro + QPointF(40, 0)));
    QTest::touchEvent(&ventana, dedos)
        .move(0, escena(centro - QPointF(80, 0)))
        .move(1, escena(centro + QPointF(80, 0)));
    QTest::touchEvent(&ventana, dedos).release(0, escena(centro - QPointF(80, 0))).stationary(1);
    QTest::touchEvent(&ventana, dedos).release(1, escena(centro + QPointF(80, 0)));
    const MapViewport despues = mapa()->viewport();
    EXPECT_NEAR(despues.resolution(), antes.resolution() / 2, antes.resolution() * 1e-9);
    const QPointF ahora = despues.toScreen(bajoLosDedos);
    EXPECT_NEAR(ahora.x(), centro.x(), 0.5);
    EXPECT_NEAR(ahora.y(), centro.y(), 0.5);
    EXPECT_NE(qobject_cast<EscuelasMapaView*>(guia->activeView()), nullptr);

    const QPointF marcador =
        despues.toScreen(Guia::getInstance()->getEscuela(1)->marcadorMapa->point());
    QTest::touchEvent(&ventana, dedos).press(0, escena(marcador));
    QTest::touchEvent(&ventana, dedos).release(0, escena(marcador));
    ASSERT_NE(qobject_cast<EscuelaView*>(guia->activeView()), nullptr)
        << qPrintable(guia->lastError());
    ASSERT_TRUE(espera::hastaBarreraLibre());
}

} // namespace

namespace {

TEST_F(MapasQmlTest, TheSectorMapsParkingButtonOpensTheWebMapAndItsMarkersOpenNothing) {
    QList<QUrl> abiertas;
    Browser::setOpener([&abiertas](const QUrl& url) {
        abiertas << url;
        return true;
    });
    ViewNavigator* guia = aplicacion.guia();
    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    guia->push(QStringLiteral("EscuelaView"), penaAlta);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Sector* proa = penaAlta->getSector(10);
    ASSERT_NE(proa, nullptr);
    guia->push(QStringLiteral("SectorView"), proa);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    tocar(llamado(pagina(), QStringLiteral("MAPA")));
    ASSERT_NE(qobject_cast<SectorMapaView*>(guia->activeView()), nullptr)
        << qPrintable(guia->lastError());
    ASSERT_NE(mapaColocado(), nullptr);
    EXPECT_EQ(pagina()->property("title").toString(), QString());

    const int pila = guia->length();
    tocar(mapa(), enPantalla(proa->marcadorMapa));
    EXPECT_EQ(guia->length(), pila);
    tocar(llamado(pagina(), QStringLiteral("botonParking")));
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first().query(QUrl::FullyDecoded), QStringLiteral("q=La Proa@39.4,-6.3"));
    EXPECT_EQ(guia->length(), pila) << "the app stays on the map";
    Browser::setOpener({});
}

} // namespace
