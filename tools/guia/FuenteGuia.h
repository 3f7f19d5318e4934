#pragma once

#include <QString>

#include <optional>
#include <vector>

// The guide as its author wrote it, after reading and completing (ids, positions and generated
// points filled in). Plain records: the writer and the painters only read them.
namespace guia {

struct PuntoFuente {
    double longitud = 0;
    double latitud = 0;
    double altitud = 0;
    double precisionHor = 0;
};

struct ViaFuente {
    int id = 0;
    std::optional<QString> nombre;
    std::optional<QString> nivel;
    std::optional<double> longitudVia;
    int numero = 0;
    PuntoFuente punto;
};

struct FotoFuente {
    int numero = 0;
    bool vertical = false;
};

struct RecorridoFuente {
    int id = 0;
    std::optional<int> idParking;
    std::optional<int> idSectorInicio;
    int idSector = 0;
    bool invertido = false;
    // Points as stored: in walking order, or from the end back to the start when invertido.
    std::vector<PuntoFuente> puntos;
    // Number of points to generate between start and end when the author wrote none.
    int puntosGenerados = 0;
    QString origen;
};

struct SectorFuente {
    int id = 0;
    QString nombre;
    PuntoFuente punto;
    std::vector<ViaFuente> vias;
    std::vector<FotoFuente> fotos;
    std::optional<RecorridoFuente> recorrido;
    QString origen;
};

struct ParkingFuente {
    int id = 0;
    QString nombre;
    PuntoFuente punto;
    QString origen;
};

struct EscuelaFuente {
    int id = 0;
    QString nombre;
    QString descripcion;
    std::vector<ParkingFuente> parkings;
    std::vector<SectorFuente> sectores;
    QString origen;
};

struct Coordenada {
    double longitud = 0;
    double latitud = 0;
};

struct LineaMapa {
    QString nombre;
    std::vector<Coordenada> puntos;
};

struct CerroFuente {
    QString nombre;
    Coordenada centro;
    double altura = 0; // metres above the base of the relief
    double radio = 0;  // metres
};

struct PuebloFuente {
    QString nombre;
    Coordenada posicion;
};

struct ZonaTeselas {
    int nivel = 0;
    Coordenada suroeste;
    Coordenada noreste;
};

// Tiles of one level around the walk of every sector (its start, track and crag), widened by a
// margin, so that the close-in levels cost only where someone looks that close.
struct ZonaSectores {
    int nivel = 0;
    double margen = 0; // metres
};

struct MapaFuente {
    double altitudBase = 300;
    std::vector<ZonaTeselas> zonas;
    std::vector<ZonaSectores> alrededorDeSectores;
    std::vector<LineaMapa> rios;
    std::vector<LineaMapa> carreteras;
    std::vector<CerroFuente> cerros;
    std::vector<PuebloFuente> pueblos;
};

struct GuiaFuente {
    std::vector<EscuelaFuente> escuelas;
    MapaFuente mapa;
    // Names that route rules draw from with {nombre}.
    std::vector<QString> nombresVias;
};

} // namespace guia
