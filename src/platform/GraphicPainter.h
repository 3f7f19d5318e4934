#pragma once

#include <QPointF>

class Graphic;
class MapViewport;
class QPainter;

// Draws one graphic of a graphics layer as its symbol says: a line along its paths, a picture
// centred on its point and turned, or a text with its offset, background and opacity. Labels
// and pictures at a point are drawn from the pictures their symbols keep, placed on whole
// device pixels, whenever the painter only scales. A label goes `labelShift` pixels from where
// its symbol puts it, as the label layout chose.
class GraphicPainter {
public:
    static void paint(QPainter& painter, const MapViewport& view, const Graphic& graphic,
                      QPointF labelShift = {});
};
