#pragma once

#include <QRectF>

#include <vector>

// The boxes claimed so far on one layout of labels, filed by the cells of a grid over an area so
// that the question "is this box still free?" looks at the few boxes near it, not at all of them.
// A box outside the area is always free and claims nothing.
class OccupancyGrid {
public:
    // Empties the grid and lays it over `area` in square cells of side `cell`.
    void reset(const QRectF& area, double cell);

    // Whether `box` meets no claimed box but the one numbered `except`.
    bool fits(const QRectF& box, int except = -1) const;
    // The number of the box claimed, for `fits` to overlook; -1 when it lies outside the area.
    int claim(const QRectF& box);
    const QRectF& area() const { return area_; }

private:
    struct Range {
        int c0, c1, f0, f1;
    };
    // A claimed box by its edges: the test that runs most in a layout, kept to four compares.
    struct Box {
        double left, top, right, bottom;
    };
    // The cells `box` reaches into; false when it lies outside the area.
    bool cellsOf(const QRectF& box, Range& range) const;

    QRectF area_;
    double cell_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    // Each cell lists the claimed boxes that reach into it.
    std::vector<std::vector<int>> cells_;
    std::vector<Box> claimed_;
};
