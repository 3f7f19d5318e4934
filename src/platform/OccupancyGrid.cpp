/*
 * Tells whether a box overlaps any claimed before it, by sorting the boxes into square cells so
 * that only neighbours are compared. A reset sets the area and drops all claims, and must come
 * before the first query. Claiming a box does not test it, so callers ask whether it fits first.
 */
#include "platform/OccupancyGrid.h"

#include <algorithm>
#include <cmath>

void OccupancyGrid::reset(const QRectF& area, double cell) {
    area_ = area;
    cell_ = cell;
    columns_ = std::max(1, static_cast<int>(std::ceil(area.width() / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(area.height() / cell)));
    // The cells keep their room from one layout to the next: a layout runs on every frame.
    cells_.resize(static_cast<std::size_t>(columns_ * rows_));
    for (std::vector<int>& celda : cells_)
        celda.clear();
    claimed_.clear();
}

bool OccupancyGrid::cellsOf(const QRectF& box, Range& range) const {
    const double l = std::max(box.left(), area_.left());
    const double r = std::min(box.right(), area_.right());
    const double t = std::max(box.top(), area_.top());
    const double b = std::min(box.bottom(), area_.bottom());
    if (l >= r || t >= b)
        return false;
    range.c0 = static_cast<int>((l - area_.left()) / cell_);
    // An edge on the area's border would land one past the end: with 96 wide and cells of 32, 96 /
    // 32 gives 3, but the last column is 2.
    range.c1 = std::min(columns_ - 1, static_cast<int>((r - area_.left()) / cell_));
    range.f0 = static_cast<int>((t - area_.top()) / cell_);
    range.f1 = std::min(rows_ - 1, static_cast<int>((b - area_.top()) / cell_));
    return true;
}

bool OccupancyGrid::fits(const QRectF& box, int except) const {
    Range r{};
    if (!cellsOf(box, r))
        return true;
    const double l = box.left();
    const double t = box.top();
    const double rr = box.right();
    const double b = box.bottom();
    for (int f = r.f0; f <= r.f1; ++f) {
        for (int c = r.c0; c <= r.c1; ++c) {
            for (const int i : cells_[static_cast<std::size_t>(f * columns_ + c)]) {
                const Box& o = claimed_[static_cast<std::size_t>(i)];
                // Strict comparisons let boxes that merely share an edge both fit.
                if (i != except && o.left < rr && l < o.right && o.top < b && t < o.bottom)
                    return false;
            }
        }
    }
    return true;
}

int OccupancyGrid::claim(const QRectF& box) {
    Range r{};
    // A box wholly outside the area takes no index and blocks nothing.
    if (!cellsOf(box, r))
        return -1;
    const int indice = static_cast<int>(claimed_.size());
    claimed_.push_back({box.left(), box.top(), box.right(), box.bottom()});
    for (int f = r.f0; f <= r.f1; ++f)
        for (int c = r.c0; c <= r.c1; ++c)
            cells_[static_cast<std::size_t>(f * columns_ + c)].push_back(indice);
    return indice;
}
