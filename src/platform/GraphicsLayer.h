#pragma once

#include <QList>
#include <QObject>
#include <QPointF>

class Graphic;

// The layer of a map on which markers, labels and lines are drawn, in the order added: a later
// graphic lies above an earlier one. The layer owns its graphics.
class GraphicsLayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Pixels around a symbol that still count as a tap on it.
    static constexpr double tapTolerance = 6;

    explicit GraphicsLayer(QObject* parent = nullptr);

    // Takes ownership; the same graphic added twice stays once.
    void add(Graphic* graphic);
    // Removes every graphic. They are deleted once control returns to the event loop, so a
    // clear from inside a graphic's own signal does not pull it from under its caller; hold
    // graphics through QPointer to see them go.
    void clear();

    const QList<Graphic*>& graphics() const { return graphics_; }
    int count() const { return static_cast<int>(graphics_.size()); }

    // The topmost graphic drawn at `p` (plane coordinates) on a map showing `unitsPerPixel`
    // plane units per pixel, or null.
    Graphic* hitTest(QPointF p, double unitsPerPixel, double tolerance = tapTolerance) const;

    // A tap on the map at `p`: announces the topmost graphic there, with its attribute object,
    // and returns it (null, and nothing announced, when the tap lands on no graphic).
    Q_INVOKABLE Graphic* tap(QPointF p, double unitsPerPixel);
    // A tap that a view has already found on `graphic` (one of this layer's): announces it.
    void tap(Graphic* graphic);

signals:
    void graphicAdded(Graphic* graphic);
    void cleared();
    void countChanged();
    // `attributes` may be null: the device marker and its empty label carry no object.
    void graphicTapped(Graphic* graphic, QObject* attributes);

private:
    QList<Graphic*> graphics_;
};
