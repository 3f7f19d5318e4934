#pragma once

#include "platform/LabelPlacer.h"
#include "platform/MapViewport.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QUrl>

#include <vector>

class Graphic;
class MapView;
class QPainter;
class TileCache;
Q_MOC_INCLUDE("platform/MapView.h")

// The map component's item: draws a MapView (its base layer's tiles for the visible extent,
// then the graphics of its graphics layer in the order added) and turns the user's gestures
// into the map's extent: drag to pan, pinch, wheel or double tap to zoom. A tap that is not
// part of a gesture goes to the graphics layer, which announces the topmost graphic under it.
class MapItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(MapView* map READ map WRITE setMap NOTIFY mapChanged)
    // How many tiles of the current view are drawn (from their own level or a coarser one).
    Q_PROPERTY(int tilesShown READ tilesShown NOTIFY framePrepared)

public:
    // Pixels a finger may move and still tap.
    static constexpr double kTapSlop = 10;
    // Levels above a missing tile whose installed tile may stand in for it, enlarged.
    static constexpr int kFallbackLevels = 4;

    explicit MapItem(QQuickItem* parent = nullptr);
    ~MapItem() override;

    MapView* map() const { return map_; }
    void setMap(MapView* map);
    TileCache* tileCache() const { return tiles_; }

    MapViewport viewport() const;
    int tilesShown() const { return static_cast<int>(frame_.size()); }
    // Which labels the last frame showed, and where.
    const LabelPlacer& labels() const { return labels_; }

    // The gestures, in item pixels; each writes the new extent into the map.
    Q_INVOKABLE void panBy(QPointF delta);
    Q_INVOKABLE void zoomAt(double factor, QPointF anchor);
    // A tap at an item pixel: the graphics layer announces what it hit; returns that graphic.
    // What is hit is what the frame draws there: a label where the layout put it, none where
    // the layout hides it.
    Q_INVOKABLE Graphic* tapAt(QPointF position);

    void paint(QPainter* painter) override;

signals:
    void mapChanged();
    void framePrepared();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    // One tile picture placed in the item: the part `source` of `image` fills `target`.
    struct TilePiece {
        QRectF target;
        QImage image;
        QRectF source;
    };

    void prepareFrame();
    // The topmost graphic the frame draws at an item pixel, or null.
    Graphic* drawnAt(QPointF position);
    void watchGraphic(Graphic* graphic);
    void pressAt(QPointF position, quint64 timestamp);
    void moveTo(QPointF position);
    void releaseAt(QPointF position, quint64 timestamp);

    QPointer<MapView> map_;
    TileCache* tiles_;
    std::vector<TilePiece> frame_;
    // Laid out again on every paint, from the previous frame's layout.
    LabelPlacer labels_;

    // The finger (or mouse button) now down.
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressPosition_;
    QPointF lastPosition_;
    // The last tap, for telling a double tap.
    bool hadTap_ = false;
    QPointF lastTapPosition_;
    quint64 lastTapTime_ = 0;
    // Two fingers down: their distance and midpoint at the last update.
    bool pinching_ = false;
    double pinchDistance_ = 0;
    QPointF pinchCenter_;
};
