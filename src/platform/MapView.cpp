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

void MapView::setExtent(const Extent& extent, const QMarginsF& margins) {
    if (extent_ == extent && margins_ == margins)
        return;
    extent_ = extent;
    margins_ = margins;
    emit extentChanged();
}

QMarginsF MapView::margins() const {
    if (margins_.isNull())
        return margins_;
    return margins_ + QMarginsF(0, 0, 0, reservedBottom_);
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
    const double necesaria = MapViewport::fittingResolution(extent_, viewSize, margins());
    return std::max(necesaria, OfflineTiledMapServiceLayer::resolution(kFinestFitLevel));
}
