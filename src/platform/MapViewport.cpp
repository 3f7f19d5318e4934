#include "platform/MapViewport.h"

#include "platform/MapView.h"
#include "platform/OfflineTiledMapServiceLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// The centre on one axis that keeps [low - before, high + after] (in plane units) inside a view
// `span` units long: the middle of [low, high] when there is room for that, otherwise as near
// to it as the margins allow.
double centreKeepingMargins(double low, double high, double before, double after, double span) {
    const double middle = (low + high) / 2;
    const double least = high + after - span / 2;
    const double most = low - before + span / 2;
    if (least > most)
        return (least + most) / 2;
    return std::clamp(middle, least, most);
}

} // namespace

double MapViewport::fittingResolution(const Extent& extent, QSizeF viewSize,
                                      const QMarginsF& margins) {
    double width = viewSize.width() - margins.left() - margins.right();
    double height = viewSize.height() - margins.top() - margins.bottom();
    if (width <= 0 || height <= 0) {
        width = viewSize.width();
        height = viewSize.height();
    }
    return std::max(extent.width() / width, extent.height() / height);
}

MapViewport::MapViewport(const Extent& extent, QSizeF viewSize, const QMarginsF& margins)
    : center_(extent.center()), viewSize_(viewSize) {
    double necesaria = finestResolution();
    if (!isEmpty())
        necesaria = fittingResolution(extent, viewSize, margins);
    // NaN from a broken extent must not reach the scale: it would poison every pixel.
    if (!std::isfinite(necesaria))
        necesaria = coarsestResolution();
    resolution_ = std::clamp(necesaria, finestResolution(), coarsestResolution());
    const bool caben = viewSize.width() - margins.left() - margins.right() > 0 &&
                       viewSize.height() - margins.top() - margins.bottom() > 0;
    if (!isEmpty() && caben && !margins.isNull()) {
        // Screen y grows downwards and the plane's upwards: the top margin lies beyond ymax.
        center_ = {
            centreKeepingMargins(extent.xmin, extent.xmax, margins.left() * resolution_,
                                 margins.right() * resolution_, viewSize.width() * resolution_),
            centreKeepingMargins(extent.ymin, extent.ymax, margins.bottom() * resolution_,
                                 margins.top() * resolution_, viewSize.height() * resolution_)};
    }
    if (!std::isfinite(center_.x()) || !std::isfinite(center_.y()))
        center_ = {};
}

MapViewport::MapViewport(QPointF center, double resolution, QSizeF viewSize)
    : center_(center),
      resolution_(std::clamp(resolution, finestResolution(), coarsestResolution())),
      viewSize_(viewSize) {}

double MapViewport::finestResolution() {
    return OfflineTiledMapServiceLayer::resolution(MapView::kFinestFitLevel);
}

double MapViewport::coarsestResolution() {
    return OfflineTiledMapServiceLayer::resolution(kCoarsestLevel);
}

QPointF MapViewport::toScreen(QPointF p) const {
    return {(p.x() - center_.x()) / resolution_ + viewSize_.width() / 2,
            (center_.y() - p.y()) / resolution_ + viewSize_.height() / 2};
}

QPointF MapViewport::toPlane(QPointF s) const {
    return {center_.x() + (s.x() - viewSize_.width() / 2) * resolution_,
            center_.y() - (s.y() - viewSize_.height() / 2) * resolution_};
}

Extent MapViewport::visibleExtent() const {
    const double medioAncho = viewSize_.width() / 2 * resolution_;
    const double medioAlto = viewSize_.height() / 2 * resolution_;
    return {center_.x() - medioAncho, center_.y() - medioAlto, center_.x() + medioAncho,
            center_.y() + medioAlto};
}

int MapViewport::tileLevel() const {
    const double nivel = std::log2(OfflineTiledMapServiceLayer::resolution(0) / resolution_);
    return std::clamp(static_cast<int>(std::lround(nivel)), OfflineTiledMapServiceLayer::kMinLevel,
                      OfflineTiledMapServiceLayer::kMaxLevel);
}

MapViewport::TileRange MapViewport::tileRange() const {
    if (isEmpty())
        return {};
    const int nivel = tileLevel();
    // A hair inside the view: a tile that only touches its border shows nothing, and rounding
    // must not make it look as if it reached in.
    const double margen = resolution_ * 1e-3;
    Extent visible = visibleExtent();
    visible = {visible.xmin + margen, visible.ymin + margen, visible.xmax - margen,
               visible.ymax - margen};
    // tileAt clamps to the plane, so a view reaching past the world's edge asks for no tile
    // that does not exist.
    const QPoint noroeste =
        OfflineTiledMapServiceLayer::tileAt({visible.xmin, visible.ymax}, nivel);
    const QPoint sureste = OfflineTiledMapServiceLayer::tileAt({visible.xmax, visible.ymin}, nivel);
    return {nivel, noroeste.x(), sureste.x(), noroeste.y(), sureste.y()};
}

QRectF MapViewport::tileRect(int level, int row, int column) const {
    const Extent e = OfflineTiledMapServiceLayer::tileExtent(level, row, column);
    return QRectF(toScreen({e.xmin, e.ymax}), toScreen({e.xmax, e.ymin}));
}

Extent MapViewport::centredOn(QPointF planePoint) const {
    return MapViewport(planePoint, resolution_, viewSize_).visibleExtent();
}

Extent MapViewport::panned(QPointF delta) const {
    const QPointF centro(center_.x() - delta.x() * resolution_,
                         center_.y() + delta.y() * resolution_);
    return MapViewport(centro, resolution_, viewSize_).visibleExtent();
}

Extent MapViewport::zoomed(double factor, QPointF anchor) const {
    if (!(factor > 0) || !std::isfinite(factor))
        return visibleExtent();
    const double nueva = std::clamp(resolution_ / factor, finestResolution(), coarsestResolution());
    const QPointF fijo = toPlane(anchor);
    // The anchor's plane point stays at the same pixel at the new scale.
    const QPointF centro(fijo.x() - (anchor.x() - viewSize_.width() / 2) * nueva,
                         fijo.y() + (anchor.y() - viewSize_.height() / 2) * nueva);
    return MapViewport(centro, nueva, viewSize_).visibleExtent();
}

QRectF MapViewport::ancestorPart(int levelsUp, int row, int column, QSizeF imageSize) {
    const double partes = std::ldexp(1.0, levelsUp);
    const double ancho = imageSize.width() / partes;
    const double alto = imageSize.height() / partes;
    // The offset inside the coarser tile: the low bits of the finer tile's indices.
    const int mascara = (1 << levelsUp) - 1;
    return {(column & mascara) * ancho, (row & mascara) * alto, ancho, alto};
}
