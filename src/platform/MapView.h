#pragma once

#include "platform/Extent.h"
#include "platform/GraphicsLayer.h"
#include "platform/OfflineTiledMapServiceLayer.h"

#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

// The map of one map screen: the visible part of the plane, the tiled base layer and the
// graphics layer above it. The map item renders this model and writes back what the user pans
// and zooms to; model code sets the visible extent after drawing.
class MapView : public QObject {
    Q_OBJECT
    Q_PROPERTY(Extent extent READ extent WRITE setExtent NOTIFY extentChanged)
    Q_PROPERTY(OfflineTiledMapServiceLayer* baseLayer READ baseLayer CONSTANT)
    Q_PROPERTY(GraphicsLayer* myGraphicsLayer READ myGraphicsLayer CONSTANT)
    Q_PROPERTY(
        double reservedBottom READ reservedBottom WRITE setReservedBottom NOTIFY extentChanged)

public:
    // The base layer reads the installation folder and the tile server from the settings.
    explicit MapView(QObject* parent = nullptr);
    // Takes ownership of `baseLayer`.
    explicit MapView(OfflineTiledMapServiceLayer* baseLayer, QObject* parent = nullptr);

    // The whole world until something is set.
    Extent extent() const { return extent_; }
    // What a pan or zoom writes back: exactly what the view shows, with no margins.
    void setExtent(const Extent& extent);
    // One graphic a fitting keeps on the screen: where it stands in the plane and the pixels
    // its symbol covers around that point (y downwards).
    struct Footprint {
        QPointF point;
        QRectF pixels;
        friend bool operator==(const Footprint&, const Footprint&) = default;
    };
    // What a fitting sets: the extent to show whole, with `margins` screen pixels left free
    // between it and each edge of the view, so that the pictures and labels drawn around the
    // points at the extent's border stay on the screen whatever the view's size. Given the
    // footprints of what was fitted, a view keeps only the margins those need where they stand:
    // a wide label in the middle of the extent takes no room at its edges.
    void setExtent(const Extent& extent, const QMarginsF& margins,
                   std::vector<Footprint> footprints = {});
    // The margins a fitted extent keeps, with the reserved strip added at the bottom; none
    // after a pan or zoom.
    QMarginsF margins() const;
    // The margins a view of `viewSize` pixels keeps: no wider than margins(), and only as wide
    // on each side as the footprints need at the scale that results.
    QMarginsF margins(QSizeF viewSize) const;
    // Pixels along the view's bottom edge that the screen covers with its own controls (the
    // scale, the centring button): a fitted extent keeps its graphics above them.
    double reservedBottom() const { return reservedBottom_; }
    void setReservedBottom(double pixels);

    // The deepest level a fitted map zooms to: a single marker (a zero-size extent) is shown at
    // this level, with the streets around it.
    static constexpr int kFinestFitLevel = 17;
    // Plane units per pixel that show the whole visible extent, inside its margins, in a view
    // of `viewSize` pixels, never finer than kFinestFitLevel (and the coarsest level for an
    // empty view).
    double resolutionFor(QSizeF viewSize) const;

    OfflineTiledMapServiceLayer* baseLayer() const { return baseLayer_; }
    GraphicsLayer* myGraphicsLayer() const { return graphicsLayer_; }

signals:
    void extentChanged();

private:
    Extent extent_;
    // The margins the footprints need at `resolution` plane units per pixel, the reserved strip
    // included.
    QMarginsF neededMargins(double resolution) const;

    QMarginsF margins_;
    std::vector<Footprint> footprints_;
    double reservedBottom_ = 0;
    OfflineTiledMapServiceLayer* baseLayer_;
    GraphicsLayer* graphicsLayer_;
};
