// The map draws each label, marker picture and line once and copies it into later frames: what
// the copy shows must be what drawing it afresh shows, and a change must draw it again.
#include "platform/Graphic.h"
#include "platform/GraphicPainter.h"
#include "platform/MapViewport.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/SimpleLineSymbol.h"
#include "platform/TextSymbol.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A 200 x 200 view of the plane around the origin, two plane units per pixel (a scale the map
// offers), so that even plane points fall on whole pixels.
const MapViewport kVista{Extent(-200, -200, 200, 200), {200, 200}};

QImage lienzo(double proporcion) {
    QImage imagen(QSize(200, 200) * proporcion, QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(proporcion);
    imagen.fill(QColor(0x80, 0xA0, 0x60));
    return imagen;
}

QImage conElPintor(const Graphic& g, const MapViewport& vista, double proporcion) {
    QImage imagen = lienzo(proporcion);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    GraphicPainter::paint(p, vista, g);
    return imagen;
}

// The largest difference of one colour channel between two pictures of the same size.
int diferencia(const QImage& a, const QImage& b) {
    int mayor = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            mayor = std::max({mayor, std::abs(qRed(pa) - qRed(pb)),
                              std::abs(qGreen(pa) - qGreen(pb)), std::abs(qBlue(pa) - qBlue(pb))});
        }
    }
    return mayor;
}

std::unique_ptr<TextSymbol> rotuloDeMapa() {
    // As the drawing service makes a place's label: background, opacity 0.8, lifted.
    auto texto = std::make_unique<TextSymbol>(QStringLiteral("Peña Alta del Cuco"));
    texto->setYOffset(-30);
    texto->setBackground(true);
    texto->setBackgroundColor(Qt::white);
    texto->setOpacity(0.8);
    return texto;
}

TEST(DibujosGuardados, LaEtiquetaCopiadaEsLaEtiquetaDibujada) {
    // At the phone's and a denser screen's ratio; the label's text and its half-transparent
    // box are blended as when each is drawn straight onto the map.
    for (const double proporcion : {1.0, 2.0}) {
        const Graphic rotulo(Geometry::point({0, 0}), rotuloDeMapa());
        const QImage copiada = conElPintor(rotulo, kVista, proporcion);
        QImage dibujada = lienzo(proporcion);
        {
            QPainter p(&dibujada);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.translate(kVista.toScreen({0, 0}));
            qobject_cast<const TextSymbol*>(rotulo.symbol())->paint(p);
        }
        ASSERT_NE(diferencia(dibujada, lienzo(proporcion)), 0) << "the label shows";
        EXPECT_LE(diferencia(copiada, dibujada), 2) << "ratio " << proporcion;
        // A point between pixels: the label goes to the nearest whole device pixel.
        const MapViewport entre(kVista.panned(QPointF(0.3, -0.2) / proporcion), {200, 200});
        EXPECT_LE(diferencia(conElPintor(rotulo, entre, proporcion), dibujada), 2)
            << "ratio " << proporcion;
    }
}

TEST(DibujosGuardados, LaEtiquetaSeDibujaUnaVezHastaQueCambia) {
    auto texto = rotuloDeMapa();
    const QRectF caja = texto->footprint();
    const TextSymbol::Picture& primera = texto->picture(1);
    const qint64 clave = primera.image.cacheKey();
    ASSERT_FALSE(primera.image.isNull());
    EXPECT_EQ(texto->picture(1).image.cacheKey(), clave) << "kept";
    // The picture covers the box on whole pixels, its origin at the box's corner.
    EXPECT_LE(primera.origin.x(), caja.left());
    EXPECT_GT(primera.origin.x(), caja.left() - 1);
    EXPECT_GE(primera.image.width(), caja.width());
    EXPECT_LE(primera.image.width(), caja.width() + 2);

    const TextSymbol::Picture& densa = texto->picture(2);
    EXPECT_EQ(densa.image.devicePixelRatio(), 2);
    EXPECT_NEAR(densa.image.deviceIndependentSize().width(), caja.width(), 1);
    EXPECT_NE(densa.image.cacheKey(), clave) << "another density, another picture";

    const std::function<void(TextSymbol&)> cambios[] = {
        [](TextSymbol& t) { t.setText(QStringLiteral("Peña Baja")); },
        [](TextSymbol& t) { t.setFontPixelSize(20); },
        [](TextSymbol& t) { t.setColor(Qt::red); },
        [](TextSymbol& t) { t.setYOffset(10); },
        [](TextSymbol& t) { t.setBackgroundColor(Qt::yellow); },
        [](TextSymbol& t) { t.setOpacity(0.5); },
        [](TextSymbol& t) { t.setBackground(false); },
    };
    for (std::size_t i = 0; i < std::size(cambios); ++i) {
        const QImage antes = texto->picture(2).image;
        const QRectF cajaAntes = texto->footprint();
        cambios[i](*texto);
        const TextSymbol::Picture& despues = texto->picture(2);
        EXPECT_NE(despues.image.cacheKey(), antes.cacheKey()) << "change " << i;
        EXPECT_TRUE(despues.image != antes || texto->footprint() != cajaAntes) << "change " << i;
    }
    texto->setText({});
    EXPECT_TRUE(texto->picture(1).image.isNull()) << "an empty label has nothing to draw";
}

TEST(DibujosGuardados, ElMarcadorSeEscalaUnaVezALaPantalla) {
    // A 240-dpi picture (ratio 1.5): red, with a yellow upper half.
    QImage dibujo(24, 24, QImage::Format_ARGB32);
    dibujo.fill(Qt::red);
    QPainter(&dibujo).fillRect(0, 0, 24, 12, Qt::yellow);
    dibujo.setDevicePixelRatio(1.5);
    auto simbolo = std::make_unique<PictureMarkerSymbol>(dibujo);
    simbolo->setSmooth(true);
    const PictureMarkerSymbol* imagen = simbolo.get();
    const Graphic marcador(Geometry::point({0, 0}), std::move(simbolo));

    const struct {
        double proporcion;
        int lado;
    } casos[] = {{1, 16}, {1.5, 24}, {2, 32}};
    for (const auto& c : casos) {
        const QImage escalada = imagen->imageFor(c.proporcion);
        EXPECT_EQ(escalada.size(), QSize(c.lado, c.lado)) << c.proporcion;
        EXPECT_EQ(escalada.devicePixelRatio(), c.proporcion);
        EXPECT_EQ(escalada.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(imagen->imageFor(c.proporcion).cacheKey(), escalada.cacheKey()) << "kept";
        // On the screen it takes the same 16 logical pixels, centred on the point.
        const QImage i = conElPintor(marcador, kVista, c.proporcion);
        const auto en = [&](double x, double y) {
            return i.pixelColor((QPointF(x, y) * c.proporcion).toPoint());
        };
        EXPECT_EQ(en(100, 95), QColor(Qt::yellow)) << c.proporcion;
        EXPECT_EQ(en(100, 105), QColor(Qt::red)) << c.proporcion;
        EXPECT_EQ(en(100, 90), QColor(0x80, 0xA0, 0x60)) << c.proporcion;
        EXPECT_EQ(en(91, 100), QColor(0x80, 0xA0, 0x60)) << c.proporcion;
    }
}

std::unique_ptr<SimpleLineSymbol> trazoDeRecorrido() {
    return std::make_unique<SimpleLineSymbol>(SimpleLineSymbol::Style::Solid,
                                              QColor::fromRgb(0xD01D1D), 0.8, 6);
}

TEST(DibujosGuardados, UnaLineaSeDibujaUnaVezPorEscala) {
    auto simbolo = trazoDeRecorrido();
    SimpleLineSymbol* estilo = simbolo.get();
    Graphic linea(Geometry::polyline({{{-40, -20}, {0, 30}, {40, -20}}}), std::move(simbolo));

    // As drawn straight onto the map, with the same pen.
    QImage dibujada = lienzo(1);
    {
        QPainter p(&dibujada);
        p.setRenderHint(QPainter::Antialiasing, true);
        QColor color = QColor::fromRgb(0xD01D1D);
        color.setAlphaF(0.8f);
        p.setPen(QPen(color, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath trazo(kVista.toScreen({-40, -20}));
        trazo.lineTo(kVista.toScreen({0, 30}));
        trazo.lineTo(kVista.toScreen({40, -20}));
        EXPECT_EQ(trazo.pointAtPercent(0.5), QPointF(100, 85));
        p.drawPath(trazo);
    }
    EXPECT_LE(diferencia(conElPintor(linea, kVista, 1), dibujada), 2);
    const qint64 clave = linea.linePicture().image.cacheKey();
    ASSERT_FALSE(linea.linePicture().image.isNull());

    // Dragged, the same picture is placed elsewhere.
    const MapViewport movida(kVista.panned({30, 0}), {200, 200});
    const QImage i = conElPintor(linea, movida, 1);
    EXPECT_EQ(linea.linePicture().image.cacheKey(), clave);
    EXPECT_EQ(i.pixelColor(movida.toScreen({0, 30}).toPoint()), dibujada.pixelColor(100, 85));
    // Dragged by part of a pixel, it lands on the nearest whole pixel, as drawn there.
    const MapViewport poco(kVista.panned({0.4, -0.3}), {200, 200});
    EXPECT_LE(diferencia(conElPintor(linea, poco, 1), dibujada), 2);

    // Another scale draws it again, and so do a new path or a new pen.
    const MapViewport cerca(kVista.zoomed(2, {100, 100}), {200, 200});
    conElPintor(linea, cerca, 1);
    EXPECT_NE(linea.linePicture().image.cacheKey(), clave);
    EXPECT_DOUBLE_EQ(linea.linePicture().resolution, cerca.resolution());
    linea.setGeometry(Geometry::polyline({{{-40, 0}, {40, 0}}}));
    EXPECT_TRUE(linea.linePicture().image.isNull()) << "a new path forgets the picture";
    const QImage recta = conElPintor(linea, kVista, 1);
    EXPECT_NE(recta.pixelColor(100, 100), QColor(0x80, 0xA0, 0x60));
    EXPECT_EQ(recta.pixelColor(100, 85), QColor(0x80, 0xA0, 0x60)) << "the old path is gone";
    estilo->setWidth(20);
    EXPECT_TRUE(linea.linePicture().image.isNull()) << "a new pen forgets the picture";
    EXPECT_NE(conElPintor(linea, kVista, 1).pixelColor(100, 108), QColor(0x80, 0xA0, 0x60));
}

TEST(DibujosGuardados, UnaLineaDemasiadoGrandeSeDibujaCadaVez) {
    // Far longer than the view: no picture is kept, and the part in view is still drawn.
    const Graphic linea(Geometry::polyline({{{-10000, 0}, {10000, 0}}}), trazoDeRecorrido());
    const QImage i = conElPintor(linea, kVista, 1);
    EXPECT_TRUE(linea.linePicture().image.isNull());
    EXPECT_DOUBLE_EQ(linea.linePicture().resolution, kVista.resolution());
    EXPECT_NE(i.pixelColor(10, 100), QColor(0x80, 0xA0, 0x60));
    EXPECT_NE(i.pixelColor(190, 100), QColor(0x80, 0xA0, 0x60));
    EXPECT_EQ(i.pixelColor(100, 110), QColor(0x80, 0xA0, 0x60));
}

} // namespace
