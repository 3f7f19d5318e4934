#include "PantallaDePrueba.h"

#include "geo/MapaUtilidades.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/MapView.h"
#include "platform/MapViewport.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/SimpleLineSymbol.h"
#include "platform/TextSymbol.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

Graphic* punto(double x, double y, QObject* atributos = nullptr) {
    return new Graphic(Geometry::point({x, y}), std::make_unique<TextSymbol>(), atributos);
}

Graphic* linea(const Geometry::Path& camino) {
    return new Graphic(
        Geometry::polyline({camino}),
        std::make_unique<SimpleLineSymbol>(SimpleLineSymbol::Style::Solid, Qt::red, 1, 6));
}

TEST(Extension, CubreLosGraficosYSeAmpliaSobreSuCentro) {
    GraphicsLayer capa;
    capa.add(punto(0, 0));
    capa.add(punto(100, 40));
    capa.add(linea({{20, -20}, {60, 10}}));
    capa.add(linea({})); // an empty track has no coordinate to count

    const std::optional<Extent> cubre = Extent::covering(capa.graphics());
    ASSERT_TRUE(cubre);
    EXPECT_EQ(*cubre, Extent(0, -20, 100, 40));
    EXPECT_DOUBLE_EQ(cubre->width(), 100);
    EXPECT_DOUBLE_EQ(cubre->height(), 60);

    const std::optional<Extent> ajustada = MapaUtilidades::extensionAjustada(capa.graphics());
    ASSERT_TRUE(ajustada);
    EXPECT_EQ(*ajustada, Extent(-25, -35, 125, 55));
    EXPECT_EQ(ajustada->center(), cubre->center());
}

TEST(Extension, NadaQueAjustar) {
    GraphicsLayer capa;
    EXPECT_FALSE(MapaUtilidades::extensionAjustada(capa.graphics()));
    capa.add(linea({}));
    EXPECT_FALSE(MapaUtilidades::extensionAjustada(capa.graphics()));
}

TEST(Extension, UnSoloPuntoUsaLaPosicionDelObjetoDelPrimerGrafico) {
    QObject sector;
    QObject otro;
    GraphicsLayer capa;
    // Marker and label of one sector: a rectangle without width or height.
    capa.add(punto(500, 700, &sector));
    capa.add(punto(500, 700, &otro));

    const PuntoGPS posicion(-6.3, 39.4);
    QObject* preguntado = nullptr;
    const auto posicionDe = [&](QObject* o) -> std::optional<PuntoGPS> {
        preguntado = o;
        return posicion;
    };
    const std::optional<Extent> ajustada =
        MapaUtilidades::extensionAjustada(capa.graphics(), posicionDe);
    ASSERT_TRUE(ajustada);
    EXPECT_EQ(preguntado, &sector);
    const auto p = MapaUtilidades::proyectarWebMercator(-6.3, 39.4);
    EXPECT_EQ(*ajustada, Extent(p.x, p.y, p.x, p.y));

    // Without a position for the object, the point the graphics stand at.
    EXPECT_EQ(*MapaUtilidades::extensionAjustada(capa.graphics()), Extent(500, 700, 500, 700));
    EXPECT_EQ(*MapaUtilidades::extensionAjustada(
                  capa.graphics(), [](QObject*) { return std::optional<PuntoGPS>(); }),
              Extent(500, 700, 500, 700));
}

TEST(Extension, ConAnchuraNoSeMiraElObjeto) {
    QObject sector;
    GraphicsLayer capa;
    capa.add(punto(0, 0, &sector));
    capa.add(punto(10, 0));
    bool preguntado = false;
    const auto ajustada = MapaUtilidades::extensionAjustada(capa.graphics(), [&](QObject*) {
        preguntado = true;
        return std::optional<PuntoGPS>(PuntoGPS(-6.3, 39.4));
    });
    EXPECT_FALSE(preguntado);
    // A line of points: wide but without height; it is enlarged like any other.
    EXPECT_EQ(*ajustada, Extent(-2.5, 0, 12.5, 0));
}

TEST(Extension, AjustarPoneLaExtensionEnElMapaDeLaPantallaActual) {
    PantallaDePrueba pantalla;
    QSignalSpy cambios(pantalla.map(), &MapView::extentChanged);
    const Extent inicial = pantalla.map()->extent();

    // Nothing drawn: the map keeps what it shows.
    EXPECT_FALSE(MapaUtilidades::ajustarMapaAGraficos());
    EXPECT_EQ(pantalla.map()->extent(), inicial);
    EXPECT_EQ(cambios.count(), 0);

    pantalla.myGraphicsLayer()->add(punto(-100, -100));
    pantalla.myGraphicsLayer()->add(punto(100, 100));
    EXPECT_TRUE(MapaUtilidades::ajustarMapaAGraficos());
    EXPECT_EQ(pantalla.map()->extent(), Extent(-150, -150, 150, 150));
    EXPECT_EQ(cambios.count(), 1);
}

TEST(MapView, ResolucionParaMostrarLaExtension) {
    MapView mapa(new OfflineTiledMapServiceLayer(QString(), QUrl()));
    mapa.setExtent(Extent(0, 0, 1000, 200));
    EXPECT_DOUBLE_EQ(mapa.resolutionFor(QSizeF(100, 100)), 10);
    // A single marker: the deepest fitting level, not an endless zoom.
    mapa.setExtent(Extent(5, 5, 5, 5));
    EXPECT_DOUBLE_EQ(mapa.resolutionFor(QSizeF(100, 100)),
                     OfflineTiledMapServiceLayer::resolution(MapView::kFinestFitLevel));
    EXPECT_DOUBLE_EQ(mapa.resolutionFor(QSizeF(0, 100)),
                     OfflineTiledMapServiceLayer::resolution(0));
}

// The room the symbols take around their points: the widest on each side, whichever graphic
// it belongs to, with a few pixels of air; a line takes half its width.
TEST(Extension, LosMargenesSonLoQueLosSimbolosOcupanAlrededorDeSuPunto) {
    QImage imagen(40, 24, QImage::Format_ARGB32);
    imagen.fill(Qt::red);
    GraphicsLayer capa;
    capa.add(new Graphic(Geometry::point({0, 0}), std::make_unique<PictureMarkerSymbol>(imagen)));
    auto rotulo = std::make_unique<TextSymbol>(QStringLiteral("El Berrocal Nuevo"));
    rotulo->setYOffset(-30);
    rotulo->setBackground(true);
    const QRectF caja = rotulo->footprint();
    capa.add(new Graphic(Geometry::point({5, 5}), std::move(rotulo)));
    const QMarginsF soloMarcas = MapaUtilidades::margenesAjuste(capa.graphics());
    const double aire = soloMarcas.bottom() - 12;
    EXPECT_GT(aire, 0);
    EXPECT_DOUBLE_EQ(soloMarcas.left(), std::max(20.0, -caja.left()) + aire);
    EXPECT_DOUBLE_EQ(soloMarcas.right(), std::max(20.0, caja.right()) + aire);
    EXPECT_DOUBLE_EQ(soloMarcas.top(), -caja.top() + aire);
    EXPECT_GT(-caja.top(), 30) << "the label stands above the point";

    // An empty label takes no room; a 30-pixel line reaches 15 beyond its path.
    GraphicsLayer otra;
    otra.add(punto(0, 0));
    EXPECT_EQ(MapaUtilidades::margenesAjuste(otra.graphics()), QMarginsF(aire, aire, aire, aire));
    const Geometry::Path camino = {{0, 0}, {10, 10}};
    otra.add(new Graphic(
        Geometry::polyline({camino}),
        std::make_unique<SimpleLineSymbol>(SimpleLineSymbol::Style::Solid, Qt::red, 1, 30)));
    EXPECT_EQ(MapaUtilidades::margenesAjuste(otra.graphics()),
              QMarginsF(15 + aire, 15 + aire, 15 + aire, 15 + aire));
}

TEST(Extension, AjustarDejaLosMargenesDeLosSimbolosEnElMapa) {
    PantallaDePrueba pantalla;
    pantalla.myGraphicsLayer()->add(punto(-100, -100));
    auto rotulo = std::make_unique<TextSymbol>(QStringLiteral("Placa"));
    rotulo->setYOffset(-30);
    pantalla.myGraphicsLayer()->add(new Graphic(Geometry::point({100, 100}), std::move(rotulo)));
    ASSERT_TRUE(MapaUtilidades::ajustarMapaAGraficos());
    EXPECT_EQ(pantalla.map()->margins(),
              MapaUtilidades::margenesAjuste(pantalla.myGraphicsLayer()->graphics()));
    EXPECT_GT(pantalla.map()->margins().top(), 30);
    // A gesture writes back exactly what the view shows: no margins any more.
    pantalla.map()->setExtent(Extent(0, 0, 10, 10));
    EXPECT_TRUE(pantalla.map()->margins().isNull());
}

// A long name in the middle takes no room at the edges: a view keeps there only what the
// graphics standing near them need, so the places spread wider, and every symbol still lies
// whole inside the view, with the reserved strip at the bottom left free.
TEST(Extension, CadaBordeGuardaSoloElSitioDeLosGraficosQueEstanCerca) {
    PantallaDePrueba pantalla;
    const auto rotulo = [](double x, double y, const char* texto) {
        auto simbolo = std::make_unique<TextSymbol>(QString::fromUtf8(texto));
        simbolo->setYOffset(-30);
        return new Graphic(Geometry::point({x, y}), std::move(simbolo));
    };
    pantalla.myGraphicsLayer()->add(rotulo(-3000, 0, "Oeste"));
    pantalla.myGraphicsLayer()->add(rotulo(0, 500, "Un nombre muy largo en el centro del mapa"));
    pantalla.myGraphicsLayer()->add(rotulo(3000, -800, "Este"));
    pantalla.myGraphicsLayer()->add(linea({{-2500, -1000}, {2500, 900}}));
    ASSERT_TRUE(MapaUtilidades::ajustarMapaAGraficos());
    MapView* mapa = pantalla.map();
    mapa->setReservedBottom(60);
    const QMarginsF todos = mapa->margins();
    for (const QSizeF tamano : {QSizeF(360, 464), QSizeF(800, 1104), QSizeF(640, 300)}) {
        SCOPED_TRACE(tamano.width());
        const QMarginsF propios = mapa->margins(tamano);
        EXPECT_LT(propios.left(), todos.left());
        EXPECT_LT(propios.right(), todos.right());
        EXPECT_LE(propios.top(), todos.top());
        EXPECT_GE(propios.bottom(), 60);
        const MapViewport vista(mapa->extent(), tamano, propios);
        EXPECT_LT(vista.resolution(), MapViewport(mapa->extent(), tamano, todos).resolution());
        EXPECT_DOUBLE_EQ(vista.resolution(), mapa->resolutionFor(tamano));
        const QRectF libre(0, 0, tamano.width(), tamano.height() - 60);
        for (const Graphic* g : pantalla.myGraphicsLayer()->graphics()) {
            if (g->geometry().type() != Geometry::Type::Point)
                continue;
            const QRectF caja = g->symbol()->footprint().translated(vista.toScreen(g->point()));
            EXPECT_TRUE(libre.contains(caja))
                << qPrintable(static_cast<const TextSymbol*>(g->symbol())->text());
        }
        for (const QPointF vertice : {QPointF(-2500, -1000), QPointF(2500, 900)}) {
            const QPointF p = vista.toScreen(vertice);
            EXPECT_TRUE(libre.adjusted(3, 3, -3, -3).contains(p)) << p.x() << ", " << p.y();
        }
    }
    // After a gesture there are no margins to keep.
    mapa->setExtent(Extent(0, 0, 10, 10));
    EXPECT_EQ(mapa->margins(QSizeF(360, 464)), QMarginsF());
}

// The extent fits in the view less the margins: at the scale that makes it so, each of its
// edges lies at least its margin inside the view, and it stays centred wherever the margins
// leave room for that.
TEST(MapViewport, LaExtensionCabeDentroDeLosMargenes) {
    const double finest = MapViewport::finestResolution();
    const struct {
        const char* caso;
        Extent extension;
        QSizeF vista;
        QMarginsF margenes;
        double escala;
    } casos[] = {
        {"wide, label above", Extent(0, 0, 3000, 1000), {360, 540}, {60, 40, 60, 20}, 3000.0 / 240},
        {"tall, label above", Extent(0, 0, 1000, 6000), {360, 540}, {60, 40, 60, 20}, 6000.0 / 480},
        {"no margins", Extent(0, 0, 3600, 1000), {360, 540}, {}, 10},
        {"one point, finest scale", Extent(50, 50, 50, 50), {360, 540}, {60, 40, 60, 20}, finest},
        // A view the margins fill leaves them out rather than turn the scale inside out.
        {"margins wider than the view", Extent(0, 0, 1000, 1000), {100, 100}, {60, 0, 60, 0}, 10},
    };
    for (const auto& c : casos) {
        const MapViewport vista(c.extension, c.vista, c.margenes);
        EXPECT_NEAR(vista.resolution(), std::max(c.escala, finest), 1e-9) << c.caso;
        if (c.margenes.left() + c.margenes.right() >= c.vista.width())
            continue;
        const QPointF arribaIzquierda = vista.toScreen({c.extension.xmin, c.extension.ymax});
        const QPointF abajoDerecha = vista.toScreen({c.extension.xmax, c.extension.ymin});
        EXPECT_GE(arribaIzquierda.x(), c.margenes.left() - 1e-6) << c.caso;
        EXPECT_GE(arribaIzquierda.y(), c.margenes.top() - 1e-6) << c.caso;
        EXPECT_LE(abajoDerecha.x(), c.vista.width() - c.margenes.right() + 1e-6) << c.caso;
        EXPECT_LE(abajoDerecha.y(), c.vista.height() - c.margenes.bottom() + 1e-6) << c.caso;
    }
    // Room to spare across: the extent stays in the middle; none up and down, where the taller
    // top margin pushes it down.
    const MapViewport ancha(Extent(0, 0, 3000, 1000), {360, 540}, {60, 40, 60, 20});
    EXPECT_NEAR(ancha.center().x(), 1500, 1e-9);
    const MapViewport alta(Extent(0, 0, 1000, 6000), {360, 540}, {60, 40, 60, 20});
    EXPECT_NEAR(alta.center().x(), 500, 1e-9);
    EXPECT_NEAR(alta.toScreen({0, 6000}).y(), 40, 1e-6);
    EXPECT_NEAR(alta.toScreen({0, 0}).y(), 520, 1e-6);
    // A single point at the finest scale has room all round and stays at the view's centre.
    const MapViewport punto(Extent(50, 50, 50, 50), {360, 540}, {60, 40, 60, 20});
    EXPECT_EQ(punto.center(), QPointF(50, 50));
}

} // namespace
