#pragma once

#include <QImage>

// Measures of how tiles join and whether one is a blank fill, shared by the tests of the painted
// tiles and of the installed demo guide.
namespace costuras {

enum class Lado { Derecha, Abajo };

// The mean absolute colour difference (red, green and blue summed, per pixel) across the border
// between a tile and its neighbour on that side, and the same measure between neighbouring
// columns (or rows) inside both tiles, averaged over every pair of them.
struct Costura {
    double borde = 0;
    double dentro = 0;
};

Costura medir(const QImage& tesela, const QImage& vecina, Lado lado);

// A seam is a border that changes much more than the picture does from one column to the next.
bool hayCostura(const Costura& c);

// A tile that is one flat colour, allowing for what JPEG compression adds to a flat fill.
bool esRellenoPlano(const QImage& tesela);

} // namespace costuras
