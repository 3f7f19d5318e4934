#pragma once

#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QPointF>
#include <QRectF>

#include <vector>

class Graphic;
class MapViewport;

// Chooses, for one view of a map, which labels show and where, so that no two overlap and none
// covers a marker's picture. The pictures claim their room first, where they stand; then the
// labels, most important first, each at the first spot around its point that is still free
// (above it, as its symbol says, then right, left and below its marker, then its four
// corners); a label with no free spot is hidden until the view makes room. A label shown in the
// previous layout keeps its spot while that still fits, and a hidden one comes back only with a
// little room to spare, so a small move of the map does not make labels flicker. Only point
// graphics with a text take part; a picture the graphic marks as no obstacle (the device
// marker) neither blocks nor hides one.
class LabelPlacer {
public:
    // Between a marker's picture and a label beside it, in pixels.
    static constexpr double kGap = 2;
    // The farthest a placed label's box lies from its own point, in pixels.
    static constexpr double kReach = 40;
    // Room on every side a hidden label needs before it shows again, in pixels.
    static constexpr double kRoomToReturn = 2;
    // The side of the grid's cells, about a label's width, in pixels.
    static constexpr double kCell = 64;

    // Lays out the labels of `graphics` (in the order a layer draws them) for `view`.
    void place(const QList<Graphic*>& graphics, const MapViewport& view);

    // Whether the last layout shows this label, and how far it moves it from where its symbol
    // puts it (in pixels).
    bool shown(const Graphic* label) const { return placed_.contains(label); }
    QPointF shift(const Graphic* label) const { return placed_.value(label).shift; }
    // The screen box of a shown label, as the last layout placed it.
    QRectF box(const Graphic* label) const { return placed_.value(label).box; }

private:
    struct Spot {
        QRectF box;
        QPointF shift;
        int candidate = 0;
    };
    struct Label {
        const Graphic* graphic;
        QPointF point;
        // The label where its symbol puts it and its own marker's picture, both from the point.
        QRectF text;
        QRectF marker;
        bool wasShown;
    };
    // The order of importance, read from what a label's attributes carry.
    struct Rank {
        double distance;
        int routes;
        qint64 id;
        bool hasObject;
    };
    // Where the rank's properties sit on one kind of attribute object.
    struct Properties {
        QMetaProperty distance;
        QMetaProperty routes;
        QMetaProperty id;
    };

    static QRectF candidate(const Label& label, int which);
    Rank rankOf(const Graphic& label);
    // The cells of the grid a box within the view reaches into, first and last of each way.
    struct Cells {
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    Cells cellsOf(const QRectF& inside) const;
    bool fits(const QRectF& box) const;
    void claim(const QRectF& box);
    bool tryAt(const Label& label, int which, double room);

    QHash<const Graphic*, Spot> placed_;
    QHash<const QMetaObject*, Properties> properties_;
    // The grid over the view: each cell lists the boxes claimed so far that reach into it.
    QRectF area_;
    QRectF view_; // the screen itself
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::vector<int>> cells_;
    std::vector<QRectF> claimed_;
};
