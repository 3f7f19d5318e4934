#include "Costuras.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace costuras {

namespace {

// Across a border painted from one continuous picture, the difference is one more sample of the
// column-to-column differences, so it stays near their mean (the demo's painted tiles: at most
// 0.4 on a flat lowland tile whose inside mean is 0.1; about 1.1 times the mean where the relief
// is steep). Twice the mean leaves room for steep ground; the 4 (about 1.3 levels of each colour
// of 255) for rounding on tiles with almost no change. A neighbour brightened by 8 levels adds
// 24 and is found on every kind of tile.
constexpr double kFactor = 2;
constexpr double kHolgura = 4;
// A flat fill stays flat through JPEG; the flattest tile the demo installs still spans 6 grey
// levels of shading.
constexpr int kRellenoPlano = 2;

// Pixel i of line `linea`, where lines are columns for a right neighbour and rows for a lower one.
QRgb pixel(const QImage& imagen, Lado lado, int linea, int i) {
    return lado == Lado::Derecha ? imagen.pixel(linea, i) : imagen.pixel(i, linea);
}

// The mean absolute colour difference between two lines of pixels, leaving out the quarter of
// the pixels that differ most: those are where a road, a river, a track or a contour crosses or
// runs along the line, which belong to the picture. A seam runs the whole border.
double diferencia(const QImage& a, int lineaA, const QImage& b, int lineaB, Lado lado) {
    const int largo = lado == Lado::Derecha ? a.height() : a.width();
    std::vector<int> diferencias(largo);
    for (int i = 0; i < largo; ++i) {
        const QRgb x = pixel(a, lado, lineaA, i);
        const QRgb y = pixel(b, lado, lineaB, i);
        diferencias[i] = std::abs(qRed(x) - qRed(y)) + std::abs(qGreen(x) - qGreen(y)) +
                         std::abs(qBlue(x) - qBlue(y));
    }
    const int cuantas = largo - largo / 4;
    std::nth_element(diferencias.begin(), diferencias.begin() + cuantas, diferencias.end());
    double suma = 0;
    for (int i = 0; i < cuantas; ++i)
        suma += diferencias[i];
    return suma / cuantas;
}

} // namespace

Costura medir(const QImage& tesela, const QImage& vecina, Lado lado) {
    const int lineas = lado == Lado::Derecha ? tesela.width() : tesela.height();
    double dentro = 0;
    for (const QImage* imagen : {&tesela, &vecina})
        for (int i = 1; i < lineas; ++i)
            dentro += diferencia(*imagen, i - 1, *imagen, i, lado);
    return {diferencia(tesela, lineas - 1, vecina, 0, lado), dentro / (2 * (lineas - 1))};
}

bool hayCostura(const Costura& c) {
    return c.borde > kFactor * c.dentro + kHolgura;
}

bool esRellenoPlano(const QImage& tesela) {
    int claro = 0;
    int oscuro = 255;
    for (int y = 0; y < tesela.height(); ++y) {
        for (int x = 0; x < tesela.width(); ++x) {
            claro = std::max(claro, qGray(tesela.pixel(x, y)));
            oscuro = std::min(oscuro, qGray(tesela.pixel(x, y)));
        }
    }
    return claro - oscuro <= kRellenoPlano;
}

} // namespace costuras
