#pragma once

#include "platform/Extent.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// How a map item of a given size shows a visible extent: the scale, the mapping between the
// plane and the item's pixels, the tiles to draw and the extents that panning and zooming lead
// to. Plain geometry, so that the item only paints and forwards input.
class MapViewport {
public:
    // The tiles of one level that cover what the view shows, inclusive on both ends.
    struct TileRange {
        int level = 0;
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;

        int count() const { return (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1); }
        friend bool operator==(const TileRange&, const TileRange&) = default;
    };

    // The coarsest scale a user can zoom out to: the world's width across a phone.
    static constexpr int kCoarsestLevel = 1;

    // Shows the whole of `extent` centred in a view of `viewSize` logical pixels, at a scale
    // no finer than the map's finest fit level and no coarser than kCoarsestLevel. With
    // `margins`, the extent fits in the view less those pixels on each side; it stays centred
    // where the margins leave room for that, and moves off centre only as far as they demand.
    MapViewport(const Extent& extent, QSizeF viewSize, const QMarginsF& margins = {});

    // The scale at which `extent` fits in a view of `viewSize` less `margins`, before the
    // limits of the zoom range; a view the margins leave no room in ignores them.
    static double fittingResolution(const Extent& extent, QSizeF viewSize,
                                    const QMarginsF& margins);

    QSizeF viewSize() const { return viewSize_; }
    QPointF center() const { return center_; }
    // Plane units per logical pixel.
    double resolution() const { return resolution_; }
    bool isEmpty() const { return viewSize_.width() <= 0 || viewSize_.height() <= 0; }

    // The item's pixel (y downwards) of a plane point, and back.
    QPointF toScreen(QPointF planePoint) const;
    QPointF toPlane(QPointF screenPoint) const;
    // The plane rectangle the whole view shows; what the item writes back after a gesture.
    Extent visibleExtent() const;

    // The tile level whose pixels come closest to the view's pixels.
    int tileLevel() const;
    // The tiles of tileLevel() under the view; an empty range for an empty view.
    TileRange tileRange() const;
    // Where a tile lands in the item's pixels.
    QRectF tileRect(int level, int row, int column) const;

    // The part of the tile `levelsUp` levels above (row, column) that covers that tile, in the
    // pixels of the coarser tile's picture of `imageSize`.
    static QRectF ancestorPart(int levelsUp, int row, int column, QSizeF imageSize);

    // The extent that shows `planePoint` at the view's centre at this scale.
    Extent centredOn(QPointF planePoint) const;

    // The extent after dragging the map by `delta` pixels: what was under the finger stays
    // under it.
    Extent panned(QPointF delta) const;
    // The extent after magnifying by `factor` (above 1 zooms in) about the item pixel `anchor`,
    // which keeps the plane point under it; the scale stays within the zoom range.
    Extent zoomed(double factor, QPointF anchor) const;

    // The finest and coarsest scales offered.
    static double finestResolution();
    static double coarsestResolution();

private:
    MapViewport(QPointF center, double resolution, QSizeF viewSize);

    QPointF center_;
    double resolution_ = 1;
    QSizeF viewSize_;
};
