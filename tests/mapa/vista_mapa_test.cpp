#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/MapView.h"
#include "platform/MapViewport.h"
#include "platform/OfflineTiledMapServiceLayer.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/TextSymbol.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Capa = OfflineTiledMapServiceLayer;

// The square of the plane that tile (level, row, column) covers, shown in a view of its size.
MapViewport sobreTesela(int nivel, int fila, int columna, QSizeF vista = {256, 256}) {
    return MapViewport(Capa::tileExtent(nivel, fila, columna), vista);
}

void esperarCerca(QPointF a, QPointF b, double tolerancia, const char* que) {
    EXPECT_NEAR(a.x(), b.x(), tolerancia) << que;
    EXPECT_NEAR(a.y(), b.y(), tolerancia) << que;
}

TEST(MapViewport, LasTeselasQueCubrenLaVista) {
    const struct {
        const char* caso;
        MapViewport vista;
        MapViewport::TileRange esperado;
    } casos[] = {
        // Exactly one tile, at its own level: its neighbours only touch the border.
        {"one tile", sobreTesela(15, 12003, 15987), {15, 15987, 15987, 12003, 12003}},
        // The same square in a view twice as wide shows it at the next level, four tiles.
        {"finer", sobreTesela(15, 12003, 15987, {512, 512}), {16, 31974, 31975, 24006, 24007}},
        // A phone-sized view centred on a tile reaches into the tiles around it.
        {"phone",
         MapViewport(Capa::tileExtent(14, 6000, 8000).expanded(360.0 / 256), {360, 360}),
         {14, 7999, 8001, 5999, 6001}},
        // The whole world in a small view: the coarsest scale, and no tile off the plane.
        {"world", MapViewport(Capa::tileExtent(0, 0, 0).expanded(4), {100, 100}), {1, 0, 1, 0, 1}},
        {"empty view", MapViewport(Capa::tileExtent(3, 1, 1), {0, 300}), {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.vista.tileRange(), c.esperado) << c.caso;
    EXPECT_EQ(MapViewport::TileRange().count(), 0);
}

TEST(MapViewport, UnaTeselaCaeEnSuSitioYElPlanoVuelveDeLaPantalla) {
    const MapViewport vista = sobreTesela(15, 12003, 15987);
    const QRectF propia = vista.tileRect(15, 12003, 15987);
    esperarCerca(propia.topLeft(), {0, 0}, 1e-6, "top left");
    esperarCerca(propia.bottomRight(), {256, 256}, 1e-6, "bottom right");
    // The next row lies below (rows run southward), the next column to the right.
    esperarCerca(vista.tileRect(15, 12004, 15987).topLeft(), {0, 256}, 1e-6, "row below");
    esperarCerca(vista.tileRect(15, 12003, 15988).topLeft(), {256, 0}, 1e-6, "column right");

    const QPointF p(-700000, 4780000);
    esperarCerca(vista.toPlane(vista.toScreen(p)), p, 1e-6, "round trip");
    const Extent e = Capa::tileExtent(15, 12003, 15987);
    esperarCerca(vista.toPlane({0, 0}), {e.xmin, e.ymax}, 1e-6, "north-west corner");
}

TEST(MapViewport, ArrastrarYAmpliarDejanElPuntoBajoElDedo) {
    const QSizeF tamano(360, 540);
    const MapViewport vista(Capa::tileExtent(14, 6000, 8000), tamano);
    const QPointF dedo(100, 400);
    const QPointF bajoElDedo = vista.toPlane(dedo);

    const MapViewport arrastrada(vista.panned({30, -50}), tamano);
    EXPECT_NEAR(arrastrada.resolution(), vista.resolution(), 1e-9);
    esperarCerca(arrastrada.toScreen(bajoElDedo), dedo + QPointF(30, -50), 1e-6, "pan");

    const MapViewport ampliada(vista.zoomed(2, dedo), tamano);
    EXPECT_NEAR(ampliada.resolution(), vista.resolution() / 2, 1e-9);
    esperarCerca(ampliada.toScreen(bajoElDedo), dedo, 1e-6, "zoom in");
    const MapViewport reducida(vista.zoomed(0.25, dedo), tamano);
    EXPECT_NEAR(reducida.resolution(), vista.resolution() * 4, 1e-9);
    esperarCerca(reducida.toScreen(bajoElDedo), dedo, 1e-6, "zoom out");
}

TEST(MapViewport, ElZoomSeQuedaEnSuRangoYNoAceptaValoresRotos) {
    const QSizeF tamano(360, 540);
    const MapViewport vista(Capa::tileExtent(14, 6000, 8000), tamano);
    const MapViewport muyCerca(vista.zoomed(1e6, {10, 10}), tamano);
    EXPECT_NEAR(muyCerca.resolution() / Capa::resolution(MapView::kFinestFitLevel), 1, 1e-9);
    EXPECT_EQ(muyCerca.tileLevel(), MapView::kFinestFitLevel);
    const MapViewport muyLejos(vista.zoomed(1e-6, {10, 10}), tamano);
    EXPECT_NEAR(muyLejos.resolution() / Capa::resolution(MapViewport::kCoarsestLevel), 1, 1e-9);

    for (double factor : {0.0, -2.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(vista.zoomed(factor, {10, 10}), vista.visibleExtent()) << factor;
    // A single marker's zero-size extent shows at the finest level, centred on the marker.
    const MapViewport punto(Extent::atPoint({1000, 2000}), tamano);
    EXPECT_EQ(punto.tileLevel(), MapView::kFinestFitLevel);
    esperarCerca(punto.toScreen({1000, 2000}), {180, 270}, 1e-9, "centre");
    const MapViewport roto(Extent(NAN, 0, 1, 1), tamano);
    EXPECT_TRUE(std::isfinite(roto.resolution()));
    EXPECT_TRUE(std::isfinite(roto.center().x()));
}

TEST(MapViewport, LaParteDeUnaTeselaGruesaQueCubreUnaFina) {
    const struct {
        int niveles;
        int fila;
        int columna;
        QRectF esperada;
    } casos[] = {
        {1, 24006, 31974, {0, 0, 128, 128}},     // even row and column: the north-west quarter
        {1, 24007, 31975, {128, 128, 128, 128}}, // odd both: the south-east quarter
        {2, 24007, 31974, {128, 192, 64, 64}},   // column 2 and row 3 of four
        {4, 17, 33, {16, 16, 16, 16}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MapViewport::ancestorPart(c.niveles, c.fila, c.columna, {256, 256}), c.esperada)
            << c.niveles << " " << c.fila << " " << c.columna;
}

// A marker with its label as the drawing service makes them: a 32-pixel picture, and above it
// a text moved 30 pixels up, both carrying the same object.
TEST(MapViewport, UnToqueDaElGraficoDeArribaYLaEtiquetaEstaEncimaDelPunto) {
    MapView mapa(new Capa(QString(), QUrl()));
    const QSizeF tamano(360, 540);
    mapa.setExtent(Capa::tileExtent(16, 24006, 31974));
    const MapViewport vista(mapa.extent(), tamano);
    QObject escuela;
    const QPointF sitio = vista.toPlane({180, 270});
    QImage dibujo(32, 32, QImage::Format_ARGB32);
    dibujo.fill(Qt::red);
    auto* marcador = new Graphic(Geometry::point(sitio),
                                 std::make_unique<PictureMarkerSymbol>(dibujo), &escuela);
    auto texto = std::make_unique<TextSymbol>(QStringLiteral("Peña Alta"));
    texto->setYOffset(-30);
    texto->setBackground(true);
    auto* etiqueta = new Graphic(Geometry::point(sitio), std::move(texto), &escuela);
    GraphicsLayer* capa = mapa.myGraphicsLayer();
    capa->add(marcador);
    capa->add(etiqueta);
    QSignalSpy tocados(capa, &GraphicsLayer::graphicTapped);

    const struct {
        QPointF pixel;
        Graphic* esperado;
    } casos[] = {
        {{180, 270}, marcador}, // the label does not reach down to the point
        {{180, 240}, etiqueta}, // 30 pixels up
        {{170, 232}, etiqueta}, // inside the label, off its centre
        {{180, 300}, nullptr},  // below the picture
        {{260, 240}, nullptr},  // beside the label
    };
    for (const auto& c : casos) {
        Graphic* g = capa->tap(vista.toPlane(c.pixel), vista.resolution());
        EXPECT_EQ(g, c.esperado) << c.pixel.x() << "," << c.pixel.y();
    }
    ASSERT_EQ(tocados.count(), 3) << "a tap on nothing announces nothing";
    EXPECT_EQ(tocados.at(1).at(1).value<QObject*>(), &escuela);

    // A second marker at the same place lies above the first one's label.
    auto* encima =
        new Graphic(Geometry::point(sitio), std::make_unique<PictureMarkerSymbol>(dibujo));
    capa->add(encima);
    EXPECT_EQ(capa->tap(vista.toPlane({180, 270}), vista.resolution()), encima);
}

} // namespace
