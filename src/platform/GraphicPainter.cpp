#include "platform/GraphicPainter.h"

#include "platform/Graphic.h"
#include "platform/MapViewport.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/SimpleLineSymbol.h"
#include "platform/TextSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// How far around the view a point graphic may stand and still reach into it with its symbol.
constexpr double kMargenGrafico = 200;

Qt::PenStyle estiloDe(SimpleLineSymbol::Style estilo) {
    switch (estilo) {
    case SimpleLineSymbol::Style::Dash:
        return Qt::DashLine;
    case SimpleLineSymbol::Style::Dot:
        return Qt::DotLine;
    case SimpleLineSymbol::Style::Solid:
        break;
    }
    return Qt::SolidLine;
}

// The largest line kept as a picture, in device pixels: lines at the scale of a whole region
// are small; one seen from close by is drawn afresh, as the few in view then are.
constexpr double kPixelesLineaGuardada = 256 * 256;

// The paths of a line, in logical pixels from the screen point of `ancla`, for a view of
// `resolucion` plane units per pixel.
QList<QPainterPath> trazosDesde(const Graphic& graphic, QPointF ancla, double resolucion) {
    QList<QPainterPath> trazos;
    const auto aPixeles = [&](QPointF p) {
        return QPointF((p.x() - ancla.x()) / resolucion, (ancla.y() - p.y()) / resolucion);
    };
    for (const Geometry::Path& camino : graphic.geometry().paths()) {
        if (camino.isEmpty())
            continue;
        QPainterPath trazo(aPixeles(camino.first()));
        for (qsizetype i = 1; i < camino.size(); ++i)
            trazo.lineTo(aPixeles(camino[i]));
        trazos.append(trazo);
    }
    return trazos;
}

// The line drawn once for the view's scale and the screen's pixel ratio, on a transparent
// picture; a null image when it would be too large to keep.
Graphic::LinePicture dibujarLinea(const QList<QPainterPath>& trazos, const QPen& pluma,
                                  double resolucion, double escala) {
    Graphic::LinePicture dibujo{{}, {}, resolucion, escala};
    QRectF caja;
    for (const QPainterPath& trazo : trazos)
        caja = caja.united(trazo.controlPointRect());
    // Half the pen on each side, and a pixel for the smoothed edge.
    const double borde = pluma.widthF() / 2 + 1;
    caja.adjust(-borde, -borde, borde, borde);
    const double izquierda = std::floor(caja.left() * escala);
    const double arriba = std::floor(caja.top() * escala);
    const double ancho = std::ceil(caja.right() * escala) - izquierda;
    const double alto = std::ceil(caja.bottom() * escala) - arriba;
    if (ancho * alto > kPixelesLineaGuardada)
        return dibujo;
    QImage imagen(static_cast<int>(ancho), static_cast<int>(alto),
                  QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::transparent);
    dibujo.origin = QPointF(izquierda / escala, arriba / escala);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.translate(-dibujo.origin);
    pintor.setPen(pluma);
    pintor.setBrush(Qt::NoBrush);
    for (const QPainterPath& trazo : trazos)
        pintor.drawPath(trazo);
    pintor.end();
    dibujo.image = imagen;
    return dibujo;
}

// Where a picture made with its origin on a device pixel goes: the logical point of the
// device pixel nearest to `punto`, for a painter that maps logical to device pixels by
// `aDispositivo` (one scale for both axes, and a shift).
QPointF enPixelEntero(const QTransform& aDispositivo, QPointF punto) {
    const QPointF d = aDispositivo.map(punto);
    const QPointF desplazamiento(aDispositivo.dx(), aDispositivo.dy());
    return (QPointF(std::round(d.x()), std::round(d.y())) - desplazamiento) / aDispositivo.m11();
}

} // namespace

void GraphicPainter::paint(QPainter& painter, const MapViewport& view, const Graphic& graphic,
                           QPointF labelShift) {
    const Symbol* simbolo = graphic.symbol();
    if (!simbolo)
        return;
    // On a screen that only scales, a picture goes onto whole device pixels as it is: a copy
    // of its pixels, far cheaper than laying out a text, stroking a line or filtering an image
    // every frame.
    const QTransform aDispositivo = painter.deviceTransform();
    const bool sinGiro = aDispositivo.type() <= QTransform::TxScale &&
                         aDispositivo.m11() == aDispositivo.m22() && aDispositivo.m11() > 0;
    const double escala = aDispositivo.m11();
    const QRectF pantalla(QPointF(0, 0), view.viewSize());
    // A line symbol draws only along a polyline, the others only at a point.
    if (graphic.geometry().type() == Geometry::Type::Polyline) {
        const auto* linea = qobject_cast<const SimpleLineSymbol*>(simbolo);
        if (!linea)
            return;
        QColor color = linea->color();
        color.setAlphaF(static_cast<float>(std::clamp(linea->opacity(), 0.0, 1.0)));
        const QPen pluma(color, linea->width(), estiloDe(linea->style()), Qt::RoundCap,
                         Qt::RoundJoin);
        const Geometry::Path* primero = nullptr;
        for (const Geometry::Path& camino : graphic.geometry().paths())
            if (!primero && !camino.isEmpty())
                primero = &camino;
        if (!primero)
            return;
        const QPointF ancla = primero->first();
        const QPointF desde = view.toScreen(ancla);
        Graphic::LinePicture& guardada = graphic.linePicture();
        if (sinGiro && (guardada.resolution != view.resolution() || guardada.ratio != escala))
            guardada = dibujarLinea(trazosDesde(graphic, ancla, view.resolution()), pluma,
                                    view.resolution(), escala);
        if (sinGiro && !guardada.image.isNull()) {
            const QPointF esquina = enPixelEntero(aDispositivo, desde) + guardada.origin;
            if (QRectF(esquina, guardada.image.deviceIndependentSize()).intersects(pantalla))
                painter.drawImage(esquina, guardada.image);
            return;
        }
        const double borde = linea->width() / 2 + 1;
        painter.setPen(pluma);
        painter.setBrush(Qt::NoBrush);
        for (QPainterPath& trazo : trazosDesde(graphic, ancla, view.resolution())) {
            trazo.translate(desde);
            if (trazo.controlPointRect()
                    .adjusted(-borde, -borde, borde, borde)
                    .intersects(pantalla))
                painter.drawPath(trazo);
        }
        return;
    }
    const QPointF punto = view.toScreen(graphic.point());
    const QRectF ampliada =
        pantalla.adjusted(-kMargenGrafico, -kMargenGrafico, kMargenGrafico, kMargenGrafico);
    if (!ampliada.contains(punto))
        return;
    const auto colocar = [&](const QImage& dibujo, QPointF esquina) {
        painter.drawImage(enPixelEntero(aDispositivo, punto + esquina), dibujo);
    };
    if (const auto* imagen = qobject_cast<const PictureMarkerSymbol*>(simbolo)) {
        if (imagen->image().isNull())
            return;
        if (sinGiro && imagen->angle() == 0) {
            const QImage dibujo = imagen->imageFor(escala);
            colocar(dibujo, -QPointF(dibujo.width(), dibujo.height()) / (2 * escala));
            return;
        }
        painter.save();
        painter.translate(punto);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, imagen->smooth());
        painter.rotate(imagen->angle());
        const QSizeF tamano = imagen->image().deviceIndependentSize();
        painter.drawImage(QRectF(QPointF(-tamano.width() / 2, -tamano.height() / 2), tamano),
                          imagen->image());
        painter.restore();
    } else if (const auto* texto = qobject_cast<const TextSymbol*>(simbolo)) {
        if (sinGiro) {
            const TextSymbol::Picture& dibujo = texto->picture(escala);
            if (!dibujo.image.isNull())
                colocar(dibujo.image, dibujo.origin + labelShift);
            return;
        }
        painter.save();
        painter.translate(punto + labelShift);
        texto->paint(painter);
        painter.restore();
    }
}
