#pragma once

#include "guia/FuenteGuia.h"

#include <QString>

namespace guia {

// Reads mapa.txt, the features drawn on the offline tiles: relieve <base altitude>,
// teselas <level> <west> <south> <east> <north>, teselas-sectores <level> <margin in m>, cerro,
// pueblo, and rio / carretera followed by their punto <lon> <lat> lines.
bool leerMapa(const QString& ruta, MapaFuente& mapa, QString* error);

} // namespace guia
