#include "VentanaDeGuia.h"

#include "app/DatosView.h"
#include "geo/LocalizadorGPS.h"
#include "geo/MapaUtilidades.h"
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
#include "views/IndicacionesMapa.h"
#include "views/SectorMapaView.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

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

namespace {

double latitudDe(double y) {
    constexpr double pi = std::numbers::pi;
    return (2 * std::atan(std::exp(y / MapaUtilidades::radioWebMercator)) - pi / 2) * 180 / pi;
}

// The scale bar: the longest round length that fits in 120 units, measured on the ground at the
// latitude given (a plane unit is cos(latitude) metres there).
TEST(EscalaMapa, UnaLongitudRedondaDeComoMucho120Unidades) {
    const double aNivel = 2 * std::numbers::pi * MapaUtilidades::radioWebMercator / 256;
    const struct {
        double resolucion;
        double latitud;
        double metros;
        const char* texto;
    } casos[] = {
        {aNivel / (1 << 16), 39.4, 200, "200 m"},
        {aNivel / (1 << 14), 39.4, 500, "500 m"},
        {aNivel / (1 << 10), 39.4, 10000, "10 km"},
        {aNivel / (1 << 13), 39.4, 1000, "1 km"},
        {aNivel / (1 << 12), 39.4, 2000, "2 km"},
        // The same scale on the equator covers more ground.
        {aNivel / (1 << 16), 0, 200, "200 m"},
        {aNivel / (1 << 17), 0, 100, "100 m"},
        {1.0, 60, 50, "50 m"},
        {aNivel / 2, 0, 5000000, "5000 km"},
    };
    for (const auto& c : casos) {
        const IndicacionesMapa::Escala e = IndicacionesMapa::escalaPara(c.resolucion, c.latitud);
        const double metrosPorUnidad = c.resolucion * std::cos(c.latitud * std::numbers::pi / 180);
        EXPECT_DOUBLE_EQ(e.metros, c.metros) << c.texto;
        EXPECT_EQ(e.texto, QString::fromUtf8(c.texto));
        EXPECT_NEAR(e.unidades, c.metros / metrosPorUnidad, 1e-9) << c.texto;
        EXPECT_LE(e.unidades, IndicacionesMapa::kEscalaMaxima) << c.texto;
        EXPECT_GE(e.unidades, IndicacionesMapa::kEscalaMaxima / 2.5) << c.texto;
    }
    EXPECT_EQ(IndicacionesMapa::escalaPara(0, 39).unidades, 0) << "no scale for an empty view";
}

// Without a fix the centring button is off and says why, and the map stays put; a fix turns it
// on without moving the map, draws the accuracy circle around the device, and a tap centres
// the map on the device at the scale shown. The scale bar follows the zoom.
TEST_F(MapasQmlTest, CentringWaitsForAFixAndTheCircleAndTheScaleFollowTheMap) {
    ViewNavigator* guia = aplicacion.guia();
    ASSERT_EQ(LocalizadorGPS::existente() ? LocalizadorGPS::existente()->longitudDelMovil : 0, 0);
    guia->push(QStringLiteral("EscuelasMapaView"));
    ASSERT_NE(mapaColocado(), nullptr);
    QQuickItem* boton = llamado(pagina(), QStringLiteral("botonCentrar"));
    QQuickItem* motivo = llamado(pagina(), QStringLiteral("motivoSinPosicion"));
    QQuickItem* circulo = llamado(pagina(), QStringLiteral("circuloPrecision"));
    QQuickItem* escala = llamado(pagina(), QStringLiteral("escala"));
    QQuickItem* textoEscala = llamado(pagina(), QStringLiteral("textoEscala"));
    ASSERT_TRUE(boton && motivo && circulo && escala && textoEscala);
    EXPECT_EQ(boton->width(), 48);
    EXPECT_EQ(boton->height(), 48);
    QAccessible::setActive(true);
    QAccessibleInterface* interfaz = QAccessible::queryAccessibleInterface(boton);
    ASSERT_NE(interfaz, nullptr);
    EXPECT_EQ(interfaz->text(QAccessible::Name), QStringLiteral("Centrar en mi posición"));
    QAccessible::setActive(false);

    EXPECT_FALSE(boton->isEnabled());
    EXPECT_TRUE(motivo->isVisible());
    EXPECT_EQ(motivo->property("text").toString(), QStringLiteral("Sin posición GPS"));
    EXPECT_FALSE(circulo->isVisible());
    const Extent antes = mapa()->map()->extent();
    const QMarginsF margenes = mapa()->map()->margins();
    tocar(boton);
    EXPECT_EQ(mapa()->map()->extent(), antes);

    LocalizadorGPS* gps = LocalizadorGPS::getInstance();
    gps->geolocationUpdateHandler(-6.3012, 39.4011, 600, 20, 5);
    EXPECT_TRUE(boton->isEnabled());
    EXPECT_FALSE(motivo->isVisible());
    EXPECT_EQ(mapa()->map()->extent(), antes) << "the map never moves by itself";
    EXPECT_EQ(mapa()->map()->margins(), margenes);
    const MapViewport vista = mapa()->viewport();
    const double radio = 20 / (vista.resolution() * std::cos(39.4011 * std::numbers::pi / 180));
    ASSERT_GT(radio, 1);
    EXPECT_TRUE(circulo->isVisible());
    EXPECT_NEAR(circulo->width(), 2 * radio, 1e-6);
    const QPointF dispositivo = enPantalla(Usuario::getInstance()->marcadorMapa);
    EXPECT_NEAR(circulo->x() + radio, dispositivo.x(), 1e-6);
    EXPECT_NEAR(circulo->y() + radio, dispositivo.y(), 1e-6);

    tocar(boton);
    const MapViewport centrada = mapa()->viewport();
    const QPointF enPlano = Usuario::getInstance()->marcadorMapa->point();
    EXPECT_NEAR(centrada.center().x(), enPlano.x(), 1e-6 * vista.resolution());
    EXPECT_NEAR(centrada.center().y(), enPlano.y(), 1e-6 * vista.resolution());
    EXPECT_NEAR(centrada.resolution(), vista.resolution(), 1e-9 * vista.resolution());
    EXPECT_NEAR(circulo->x() + radio, mapa()->width() / 2, 1e-6);

    // The scale at this zoom and two levels out.
    QStringList textos;
    for (const double factor : {1.0, 0.25}) {
        mapa()->zoomAt(factor, {mapa()->width() / 2, mapa()->height() / 2});
        const MapViewport ahora = mapa()->viewport();
        const IndicacionesMapa::Escala esperada =
            IndicacionesMapa::escalaPara(ahora.resolution(), latitudDe(ahora.center().y()));
        EXPECT_EQ(textoEscala->property("text").toString(), esperada.texto);
        EXPECT_NEAR(escala->width(), esperada.unidades, 1e-6);
        EXPECT_GE(escala->width(), IndicacionesMapa::kEscalaMaxima / 2.5);
        EXPECT_LE(escala->width(), IndicacionesMapa::kEscalaMaxima);
        textos << esperada.texto;
        // The circle keeps the fix's 20 m at every scale.
        EXPECT_NEAR(circulo->width() * ahora.resolution(), 2 * radio * vista.resolution(), 1e-6);
    }
    EXPECT_NE(textos.first(), textos.last());
}

} // namespace
