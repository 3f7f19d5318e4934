#include "platform/MapItem.h"

#include "platform/Graphic.h"
#include "platform/GraphicPainter.h"
#include "platform/GraphicsLayer.h"
#include "platform/MapView.h"
#include "platform/OfflineTiledMapServiceLayer.h"
#include "platform/TextSymbol.h"
#include "platform/TileCache.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// Behind the tiles and wherever none is at hand: a pale land colour, so an empty area reads as
// map still to come rather than as a fault.
const QColor kFondo(0xE9, 0xE5, 0xDC);
// A wheel notch (120 units) zooms by the square root of two; two notches by a level.
constexpr double kUnidadesPorNivel = 240;

// A label at a point: drawn only where and when the label layout places it.
bool esRotulo(const Graphic& g) {
    return g.geometry().type() == Geometry::Type::Point &&
           qobject_cast<const TextSymbol*>(g.symbol());
}
} // namespace

MapItem::MapItem(QQuickItem* parent) : QQuickPaintedItem(parent), tiles_(new TileCache(this)) {
    setFillColor(kFondo);
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    connect(tiles_, &TileCache::tileLoaded, this, [this] {
        prepareFrame();
        update();
    });
}

MapItem::~MapItem() = default;

void MapItem::setMap(MapView* map) {
    if (map_ == map)
        return;
    if (map_) {
        disconnect(map_, nullptr, this, nullptr);
        disconnect(map_->myGraphicsLayer(), nullptr, this, nullptr);
        for (Graphic* g : map_->myGraphicsLayer()->graphics())
            disconnect(g, nullptr, this, nullptr);
    }
    map_ = map;
    if (map_) {
        connect(map_, &MapView::extentChanged, this, [this] {
            prepareFrame();
            update();
        });
        GraphicsLayer* capa = map_->myGraphicsLayer();
        connect(capa, &GraphicsLayer::graphicAdded, this, [this](Graphic* g) {
            watchGraphic(g);
            update();
        });
        connect(capa, &GraphicsLayer::countChanged, this, [this] { update(); });
        for (Graphic* g : capa->graphics())
            watchGraphic(g);
    }
    prepareFrame();
    update();
    emit mapChanged();
}

void MapItem::watchGraphic(Graphic* graphic) {
    connect(graphic, &Graphic::geometryChanged, this, [this] { update(); });
    connect(graphic, &Graphic::symbolChanged, this, [this] { update(); });
}

MapViewport MapItem::viewport() const {
    if (!map_)
        return MapViewport(Extent(), size());
    return MapViewport(map_->extent(), size(), map_->margins(size()));
}

void MapItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        prepareFrame();
        update();
    }
}

// Runs on the event thread, where the requests may start; paint() only reads the result.
void MapItem::prepareFrame() {
    frame_.clear();
    const MapViewport vista = viewport();
    if (!map_ || vista.isEmpty()) {
        emit framePrepared();
        return;
    }
    const OfflineTiledMapServiceLayer* capa = map_->baseLayer();
    const MapViewport::TileRange rango = vista.tileRange();
    for (int columna = rango.firstColumn; columna <= rango.lastColumn; ++columna) {
        for (int fila = rango.firstRow; fila <= rango.lastRow; ++fila) {
            const QRectF destino = vista.tileRect(rango.level, fila, columna);
            const QImage propia = tiles_->tile(capa->tileUrl(rango.level, fila, columna));
            if (!propia.isNull()) {
                frame_.push_back({destino, propia, QRectF(0, 0, propia.width(), propia.height())});
                continue;
            }
            // Until (or unless) the tile arrives, the part of an installed coarser tile that
            // covers it, enlarged: a blurred map beats a blank one at the crag.
            for (int k = 1; k <= kFallbackLevels && rango.level - k >= 0; ++k) {
                const int nivel = rango.level - k;
                const QImage gruesa =
                    tiles_->installedTile(capa->tileUrl(nivel, fila >> k, columna >> k));
                if (gruesa.isNull())
                    continue;
                const QRectF origen =
                    MapViewport::ancestorPart(k, fila, columna, QSizeF(gruesa.size()));
                frame_.push_back({destino, gruesa, origen});
                break;
            }
        }
    }
    emit framePrepared();
}

void MapItem::paint(QPainter* painter) {
    // Neighbouring tiles share an edge that rarely falls on a whole device pixel. Smoothed, each
    // would cover the shared pixel only in part and the background would show through as a
    // faint line; each edge is put on the device pixel nearest to it instead, the same one for
    // both tiles, so they join without a seam or an overlap.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QTransform aDispositivo = painter->deviceTransform();
    const bool soloEscala = aDispositivo.type() <= QTransform::TxScale;
    const QTransform aLogico = aDispositivo.inverted();
    for (const TilePiece& pieza : frame_) {
        QRectF destino = pieza.target;
        if (soloEscala) {
            const QRectF d = aDispositivo.mapRect(pieza.target);
            destino =
                aLogico.mapRect(QRectF(QPointF(std::round(d.left()), std::round(d.top())),
                                       QPointF(std::round(d.right()), std::round(d.bottom()))));
        }
        painter->drawImage(destino, pieza.image, pieza.source);
    }
    if (!map_)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    const MapViewport vista = viewport();
    const QList<Graphic*>& graficos = map_->myGraphicsLayer()->graphics();
    labels_.place(graficos, vista);
    // Lines and pictures in the layer's order, then the labels the layout shows, above every
    // picture: none covers a place's picture, and the device marker never hides a label.
    for (const Graphic* g : graficos)
        if (!esRotulo(*g))
            GraphicPainter::paint(*painter, vista, *g);
    for (const Graphic* g : graficos)
        if (labels_.shown(g))
            GraphicPainter::paint(*painter, vista, *g, labels_.shift(g));
}

void MapItem::panBy(QPointF delta) {
    if (map_ && !viewport().isEmpty())
        map_->setExtent(viewport().panned(delta));
}

void MapItem::zoomAt(double factor, QPointF anchor) {
    if (map_ && !viewport().isEmpty())
        map_->setExtent(viewport().zoomed(factor, anchor));
}

Graphic* MapItem::drawnAt(QPointF position) {
    if (!map_)
        return nullptr;
    const MapViewport vista = viewport();
    if (vista.isEmpty())
        return nullptr;
    const QList<Graphic*>& graficos = map_->myGraphicsLayer()->graphics();
    // The layout of the view as it stands, which is the one painted unless the view or the
    // graphics changed since the last frame; laying out the same view again changes nothing.
    labels_.place(graficos, vista);
    // Top down, as paint() draws: the labels shown, then the lines and pictures.
    const double t = GraphicsLayer::tapTolerance;
    for (auto it = graficos.crbegin(); it != graficos.crend(); ++it)
        if (labels_.shown(*it) && labels_.box(*it).adjusted(-t, -t, t, t).contains(position))
            return *it;
    const QPointF enElPlano = vista.toPlane(position);
    for (auto it = graficos.crbegin(); it != graficos.crend(); ++it)
        if (!esRotulo(**it) && (*it)->hit(enElPlano, vista.resolution(), t))
            return *it;
    return nullptr;
}

Graphic* MapItem::tapAt(QPointF position) {
    Graphic* g = drawnAt(position);
    if (g)
        map_->myGraphicsLayer()->tap(g);
    return g;
}

void MapItem::pressAt(QPointF position, quint64 /*timestamp*/) {
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = position;
    lastPosition_ = position;
}

void MapItem::moveTo(QPointF position) {
    if (!pressed_)
        return;
    if (!dragging_ && QLineF(pressPosition_, position).length() > kTapSlop)
        dragging_ = true;
    if (dragging_) {
        panBy(position - lastPosition_);
        lastPosition_ = position;
    }
}

void MapItem::releaseAt(QPointF position, quint64 timestamp) {
    if (!pressed_)
        return;
    moveTo(position);
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        hadTap_ = false;
        return;
    }
    const auto intervalo =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const bool doble = hadTap_ && timestamp - lastTapTime_ <= intervalo &&
                       QLineF(lastTapPosition_, position).length() <= 2 * kTapSlop;
    if (doble) {
        hadTap_ = false;
        zoomAt(2, position);
        return;
    }
    hadTap_ = true;
    lastTapTime_ = timestamp;
    lastTapPosition_ = position;
    // Last: the tap may take the user to another screen, which deletes this item.
    tapAt(position);
}

void MapItem::mousePressEvent(QMouseEvent* event) {
    pressAt(event->position(), event->timestamp());
    event->accept();
}

void MapItem::mouseMoveEvent(QMouseEvent* event) {
    moveTo(event->position());
    event->accept();
}

void MapItem::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    releaseAt(event->position(), event->timestamp());
}

void MapItem::mouseUngrabEvent() {
    pressed_ = false;
    dragging_ = false;
}

void MapItem::wheelEvent(QWheelEvent* event) {
    const double pasos = event->angleDelta().y();
    if (pasos != 0)
        zoomAt(std::exp2(pasos / kUnidadesPorNivel), event->position());
    event->accept();
}

void MapItem::touchEvent(QTouchEvent* event) {
    const QList<QEventPoint>& puntos = event->points();
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        pressed_ = dragging_ = pinching_ = false;
        return;
    }
    int abajo = 0;
    for (const QEventPoint& p : puntos)
        abajo += p.state() != QEventPoint::Released ? 1 : 0;
    if (abajo >= 2) {
        const QPointF a = puntos[0].position();
        const QPointF b = puntos[1].position();
        const double distancia = QLineF(a, b).length();
        const QPointF centro = (a + b) / 2;
        // A second finger ends any tap or drag of the first.
        pressed_ = dragging_ = hadTap_ = false;
        if (pinching_ && pinchDistance_ > 0 && distancia > 0) {
            zoomAt(distancia / pinchDistance_, pinchCenter_);
            panBy(centro - pinchCenter_);
        }
        pinching_ = true;
        pinchDistance_ = distancia;
        pinchCenter_ = centro;
        return;
    }
    if (pinching_) {
        // Lifting the fingers of a pinch one by one neither taps nor drags.
        if (abajo == 0)
            pinching_ = false;
        return;
    }
    if (puntos.isEmpty())
        return;
    const QEventPoint& p = puntos.first();
    switch (p.state()) {
    case QEventPoint::Pressed:
        pressAt(p.position(), event->timestamp());
        break;
    case QEventPoint::Released:
        releaseAt(p.position(), event->timestamp());
        break;
    default:
        moveTo(p.position());
        break;
    }
}
