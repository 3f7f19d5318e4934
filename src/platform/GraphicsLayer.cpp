/*
 * Keeps the ordered list of graphics and signals its changes; a tap by position runs the hit test,
 * then shares the announcing path of a tap already resolved.
 */
#include "platform/GraphicsLayer.h"

#include "platform/Graphic.h"

#include <utility>

GraphicsLayer::GraphicsLayer(QObject* parent) : QObject(parent) {}

void GraphicsLayer::add(Graphic* graphic) {
    if (!graphic || graphics_.contains(graphic))
        return;
    graphic->setParent(this);
    graphics_.append(graphic);
    // A graphic deleted by someone else must not stay behind as a dangling entry.
    connect(graphic, &QObject::destroyed, this, [this, graphic] {
        // The graphic is already half destroyed here, so its pointer is only compared, never
        // followed.
        if (graphics_.removeOne(graphic))
            emit countChanged();
    });
    emit graphicAdded(graphic);
    emit countChanged();
}

void GraphicsLayer::clear() {
    if (graphics_.isEmpty())
        return;
    // Emptied before any signal, so slots see a count of zero.
    const QList<Graphic*> quitados = std::exchange(graphics_, {});
    for (Graphic* g : quitados) {
        disconnect(g, &QObject::destroyed, this, nullptr);
        g->deleteLater();
    }
    emit cleared();
    emit countChanged();
}

Graphic* GraphicsLayer::hitTest(QPointF p, double unitsPerPixel, double tolerance) const {
    // Backwards, because the last added lies on top: of overlapping A, then B, B wins.
    for (auto it = graphics_.crbegin(); it != graphics_.crend(); ++it) {
        if ((*it)->hit(p, unitsPerPixel, tolerance))
            return *it;
    }
    return nullptr;
}

Graphic* GraphicsLayer::tap(QPointF p, double unitsPerPixel) {
    Graphic* g = hitTest(p, unitsPerPixel);
    tap(g);
    return g;
}

void GraphicsLayer::tap(Graphic* graphic) {
    // A miss arrives here as null and announces nothing.
    if (graphic && graphics_.contains(graphic))
        emit graphicTapped(graphic, graphic->attributes());
}
