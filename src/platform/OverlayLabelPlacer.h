#pragma once

#include "platform/OccupancyGrid.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <vector>

class OverlayElement;

// Lays out the name labels of the markers laid over a screen (the augmented-reality markers) so
// that no two overlap and none covers another marker's picture. The pictures stay exactly where
// they are and claim their room first; then the labels, nearest route first, each at the first
// free spot near its own picture: where its marker puts it, beside the picture, or in a lane
// above or below it, never farther than `kReach` from the picture, with a thin leader when it
// stands apart. A label with no free spot is hidden, and the route is counted on the nearest
// shown label of its group ("+3"), or, where no name of the group shows, beside the group's
// nearest picture. A label shown by the last layout keeps its spot while that still fits, and a
// hidden one comes back only with a little room to spare, so the shaking of a hand does not
// change which names show. Every picture and label is turned alike, so the layout works in the
// frame where they stand upright, in which every box is a plain rectangle.
class OverlayLabelPlacer {
public:
    // Between a picture and a label beside it, and between lanes of labels, in pixels.
    static constexpr double kGap = 2;
    // The farthest a shown label's box lies from its own picture's, in pixels.
    static constexpr double kReach = 44;
    // A label farther than this from its picture is joined to it by a leader, in pixels.
    static constexpr double kLeaderFrom = 4;
    // Room on every side a hidden label needs before it shows again, in pixels.
    static constexpr double kRoomToReturn = 3;
    // How far past the screen's edge a shown label may be pushed before it is hidden, in pixels;
    // a label that shows anew stands wholly on the screen.
    static constexpr double kEdgeSlack = 16;
    // Pictures closer than this, or touching, stand in one group, in pixels.
    static constexpr double kGroupRadius = 48;

    struct Marker {
        OverlayElement* picture;
        OverlayElement* label;
        // The route's distance, in metres: the nearer the route, the sooner its label is placed.
        double distance;
        // Where the marker puts its label: its centre on the screen, and its scale.
        QPointF labelCentre;
        double labelScale;
        // False while the marker has no defined place.
        bool placed;
    };

    // Lays out `markers` (pictures already placed) on a screen of `size`, where every picture
    // and label is turned by `angle` degrees; sets each label's transform, whether it shows,
    // its leader and its count. No label or count covers `keepClear`, a text of the screen's own.
    void place(const std::vector<Marker>& markers, QSizeF size, double angle,
               const QRectF& keepClear = QRectF());
    // The next layout keeps no spot of this one, as if every label were new.
    void forget() { spots_.clear(); }

private:
    struct Item {
        std::size_t marker = 0;
        QRectF picture; // upright frame
        QRectF anchor;  // the label where its marker puts it, upright frame
        int pictureId = -1;
        bool wasShown = false;
        int previous = 0; // the spot it had, when shown
        int spot = -1;    // the spot it has now; -1 hidden
        QRectF box;       // where it stands now
        int more = 0;
        QRectF moreBox;
        bool holder = false;
    };

    // Spot `which` of a label: where its marker puts it, right and left of the picture, then
    // lanes above and below. A null box when there is no such spot within reach.
    static QRectF candidate(const Item& item, int which);
    bool onScreen(const QRectF& box, double slack) const;
    bool tryAt(Item& item, int which, double room, double slack);
    void placeLabel(Item& item);
    void group(const std::vector<std::size_t>& order);
    void placeCount(Item& holder, const Marker& marker);
    void apply(const Item& item, const Marker& marker);
    // A label's transform when its box, upright, is `box`.
    QTransform transformOf(const QRectF& box, double scale) const;

    QHash<const OverlayElement*, int> spots_;
    std::vector<Item> items_;
    OccupancyGrid pictures_;
    OccupancyGrid texts_;
    QRectF screen_;
    QTransform toScreen_;
};
