#include "platform/MapView.h"

#include "platform/MapViewport.h"

#include <algorithm>

MapView::MapView(QObject* parent) : MapView(new OfflineTiledMapServiceLayer, parent) {}

MapView::MapView(OfflineTiledMapServiceLayer* baseLayer, QObject* parent)
    : QObject(parent), extent_(OfflineTiledMapServiceLayer::tileExtent(0, 0, 0)),
      baseLayer_(baseLayer), graphicsLayer_(new GraphicsLayer(this)) {
    baseLayer_->setParent(this);
}

void MapView::setExtent(const Extent& extent) {
    setExtent(extent, QMarginsF());
}

void MapView::setExtent(const Extent& extent, const QMarginsF& margins,
                        std::vector<Footprint> footprints) {
    if (margins.isNull())
        footprints.clear();
    if (extent_ == extent && margins_ == margins && footprints_ == footprints)
        return;
    extent_ = extent;
    margins_ = margins;
    footprints_ = std::move(footprints);
    emit extentChanged();
}

QMarginsF MapView::margins() const {
    if (margins_.isNull())
        return margins_;
    return margins_ + QMarginsF(0, 0, 0, reservedBottom_);
}

QMarginsF MapView::neededMargins(double resolution) const {
    QMarginsF m;
    for (const Footprint& f : footprints_) {
        // How far the point stands inside each edge of the extent, in pixels at this scale.
        const double izquierda = std::max(0.0, f.point.x() - extent_.xmin) / resolution;
        const double derecha = std::max(0.0, extent_.xmax - f.point.x()) / resolution;
        const double arriba = std::max(0.0, extent_.ymax - f.point.y()) / resolution;
        const double abajo = std::max(0.0, f.point.y() - extent_.ymin) / resolution;
        m.setLeft(std::max(m.left(), -f.pixels.left() - izquierda));
        m.setRight(std::max(m.right(), f.pixels.right() - derecha));
        m.setTop(std::max(m.top(), -f.pixels.top() - arriba));
        m.setBottom(std::max(m.bottom(), f.pixels.bottom() - abajo));
    }
    return m + QMarginsF(0, 0, 0, reservedBottom_);
}

QMarginsF MapView::margins(QSizeF viewSize) const {
    QMarginsF m = margins();
    if (footprints_.empty() || viewSize.width() <= 0 || viewSize.height() <= 0)
        return m;
    // Margins needed at a finer scale are never wider than at a coarser one, since the points
    // then stand farther inside the edges. Each round's margins, taken from the last round's
    // scale, are no wider than the last round's, so they give a scale no coarser, at which
    // they still hold: every round is a fit, each as tight as or tighter than the one before.
    for (int ronda = 0; ronda < 4; ++ronda) {
        const double escala =
            std::clamp(MapViewport::fittingResolution(extent_, viewSize, m),
                       MapViewport::finestResolution(), MapViewport::coarsestResolution());
        const QMarginsF n = neededMargins(escala);
        const QMarginsF menores(std::min(m.left(), n.left()), std::min(m.top(), n.top()),
                                std::min(m.right(), n.right()), std::min(m.bottom(), n.bottom()));
        if (menores == m)
            break;
        m = menores;
    }
    return m;
}

void MapView::setReservedBottom(double pixels) {
    if (reservedBottom_ == pixels)
        return;
    reservedBottom_ = pixels;
    emit extentChanged();
}

double MapView::resolutionFor(QSizeF viewSize) const {
    if (viewSize.width() <= 0 || viewSize.height() <= 0)
        return OfflineTiledMapServiceLayer::resolution(OfflineTiledMapServiceLayer::kMinLevel);
    const double necesaria = MapViewport::fittingResolution(extent_, viewSize, margins(viewSize));
    return std::max(necesaria, OfflineTiledMapServiceLayer::resolution(kFinestFitLevel));
}
