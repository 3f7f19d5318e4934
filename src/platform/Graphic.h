#pragma once

#include "platform/Geometry.h"
#include "platform/Symbol.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <memory>

// One thing drawn on a graphics layer: a geometry in the map plane, the symbol that draws it,
// and the object it stands for (read back when it is tapped). The point can be moved and a
// picture marker turned after it is drawn; each change is announced so the map repaints.
class Graphic : public QObject {
    Q_OBJECT
    Q_PROPERTY(Symbol* symbol READ symbol NOTIFY symbolChanged)
    Q_PROPERTY(QObject* attributes READ attributes WRITE setAttributes NOTIFY attributesChanged)
    Q_PROPERTY(QPointF point READ point NOTIFY geometryChanged)

public:
    // The graphic owns its symbol; the attribute object belongs to whoever passed it and may
    // be null (the device marker carries none).
    Graphic(const Geometry& geometry, std::unique_ptr<Symbol> symbol, QObject* attributes = nullptr,
            QObject* parent = nullptr);

    const Geometry& geometry() const { return geometry_; }
    Symbol* symbol() const { return symbol_; }
    QObject* attributes() const { return attributes_; }
    // The point of a point geometry.
    QPointF point() const { return geometry_.point(); }

    void setGeometry(const Geometry& geometry);
    // Keeps the spatial reference and makes the geometry a point at `p`.
    void setPoint(QPointF p);
    void setSymbol(std::unique_ptr<Symbol> symbol);
    void setAttributes(QObject* attributes);
    // Turns the picture of a picture marker (degrees, clockwise); false, with nothing changed,
    // when the symbol is not a picture marker.
    bool setMarkerAngle(double degrees);

    // Whether the graphic's picture keeps labels off it (true unless set otherwise). The
    // device marker's is not: it moves with the user and must never hide a place's name, which
    // is drawn above it instead.
    bool labelObstacle() const { return labelObstacle_; }
    void setLabelObstacle(bool obstacle) { labelObstacle_ = obstacle; }

    // Whether a tap at `p` (plane coordinates) lands on what the graphic draws on a map showing
    // `unitsPerPixel` plane units per screen pixel, allowing `tolerance` pixels around it.
    bool hit(QPointF p, double unitsPerPixel, double tolerance) const;

    // A line as the map painter last drew it, for one scale (plane units per pixel) and one
    // pixel ratio: the picture, whose top-left corner lies `origin` logical pixels from the
    // first vertex, or a null image when the line was too large to keep. The graphic forgets
    // it whenever its geometry or its symbol changes; only the painter reads and writes it.
    struct LinePicture {
        QImage image;
        QPointF origin;
        double resolution = 0;
        double ratio = 0;
    };
    LinePicture& linePicture() const { return linePicture_; }

signals:
    void geometryChanged();
    void symbolChanged();
    void attributesChanged();

private:
    bool hitsLine(QPointF p, double unitsPerPixel, double tolerance) const;

    Geometry geometry_;
    Symbol* symbol_ = nullptr;
    QPointer<QObject> attributes_;
    bool labelObstacle_ = true;
    mutable LinePicture linePicture_;
};
