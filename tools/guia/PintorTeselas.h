#pragma once

#include "guia/FuenteGuia.h"
#include "guia/Relieve.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

namespace guia {

struct Tesela {
    int z = 0;
    int x = 0;
    int y = 0;

    auto operator<=>(const Tesela&) const = default;
};

// Draws the offline map tiles: relief, rivers, roads (with the access roads to the parkings),
// footpaths of the approach tracks, villages and parkings. No names: the app labels its own
// markers, and a name baked into a tile would stand beside the app's label or under another
// one. Everything is drawn in world pixel coordinates, so a line that crosses a tile border
// continues on the next tile. Painting is const and shares nothing mutable, so tiles can be
// painted on several threads at once.
class PintorTeselas {
public:
    explicit PintorTeselas(const GuiaFuente& guia);

    // Every tile of the zones of mapa.txt and of its close-in levels around each sector's walk,
    // each once, in level, column, row order.
    static std::vector<Tesela> teselas(const GuiaFuente& guia);

    QImage pintar(const Tesela& t) const;

private:
    void pintarLineas(QPainter& p, const Tesela& t) const;
    void pintarLugares(QPainter& p, const Tesela& t) const;

    const GuiaFuente& guia_;
    Relieve relieve_;
    std::vector<std::vector<Coordenada>> accesos_; // parking to the nearest main road
    std::vector<std::vector<Coordenada>> sendas_;  // approach tracks in walking order
};

} // namespace guia
