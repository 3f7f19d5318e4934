#pragma once

#include "platform/Extent.h"
#include "platform/GraphicsLayer.h"
#include "platform/OfflineTiledMapServiceLayer.h"

#include <QMarginsF>
#include <QObject>
#include <QSizeF>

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
    // What a fitting sets: the extent to show whole, with `margins` screen pixels left free
    // between it and each edge of the view, so that the pictures and labels drawn around the
    // points at the extent's border stay on the screen whatever the view's size.
    void setExtent(const Extent& extent, const QMarginsF& margins);
    // The margins a fitted extent keeps, with the reserved strip added at the bottom; none
    // after a pan or zoom.
    QMarginsF margins() const;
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
    QMarginsF margins_;
    double reservedBottom_ = 0;
    OfflineTiledMapServiceLayer* baseLayer_;
    GraphicsLayer* graphicsLayer_;
};
