#include "platform/GraphicPainter.h"

#include "platform/Graphic.h"
#include "platform/MapViewport.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/SimpleLineSymbol.h"
#include "platform/TextSymbol.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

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

} // namespace

void GraphicPainter::paint(QPainter& painter, const MapViewport& view, const Graphic& graphic) {
    const Symbol* simbolo = graphic.symbol();
    if (!simbolo)
        return;
    if (const auto* linea = qobject_cast<const SimpleLineSymbol*>(simbolo)) {
        QColor color = linea->color();
        color.setAlphaF(static_cast<float>(std::clamp(linea->opacity(), 0.0, 1.0)));
        QPen pluma(color, linea->width(), estiloDe(linea->style()), Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pluma);
        painter.setBrush(Qt::NoBrush);
        for (const Geometry::Path& camino : graphic.geometry().paths()) {
            if (camino.isEmpty())
                continue;
            QPainterPath trazo(view.toScreen(camino.first()));
            for (qsizetype i = 1; i < camino.size(); ++i)
                trazo.lineTo(view.toScreen(camino[i]));
            painter.drawPath(trazo);
        }
        return;
    }
    if (graphic.geometry().type() != Geometry::Type::Point)
        return;
    const QPointF punto = view.toScreen(graphic.point());
    const QRectF ampliada =
        QRectF(QPointF(0, 0), view.viewSize())
            .adjusted(-kMargenGrafico, -kMargenGrafico, kMargenGrafico, kMargenGrafico);
    if (!ampliada.contains(punto))
        return;
    painter.save();
    painter.translate(punto);
    if (const auto* imagen = qobject_cast<const PictureMarkerSymbol*>(simbolo)) {
        if (!imagen->image().isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, imagen->smooth());
            painter.rotate(imagen->angle());
            const QSizeF tamano = imagen->image().deviceIndependentSize();
            painter.drawImage(QRectF(QPointF(-tamano.width() / 2, -tamano.height() / 2), tamano),
                              imagen->image());
        }
    } else if (const auto* texto = qobject_cast<const TextSymbol*>(simbolo)) {
        const QRectF caja = texto->footprint();
        if (!caja.isEmpty()) {
            painter.setOpacity(std::clamp(texto->opacity(), 0.0, 1.0));
            if (texto->background()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(texto->backgroundColor());
                painter.drawRoundedRect(caja, 3, 3);
            }
            painter.setFont(texto->font());
            painter.setPen(texto->color());
            painter.drawText(caja, Qt::AlignCenter, texto->text());
        }
    }
    painter.restore();
}
