#pragma once

#include "model/PuntoGPS.h"
#include "platform/Extent.h"
#include "platform/MapView.h"

#include <QHash>
#include <QImage>
#include <QLatin1String>
#include <QList>
#include <QMarginsF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class Graphic;
class QObject;

// Geodesy shared by distances, sector arrows, the device marker and the augmented reality
// (class-level: the functions keep no state and never fail, degenerate input gives NaN), and
// the drawing service that puts markers, labels and tracks on the map of the current screen.
class MapaUtilidades {
public:
    static constexpr double radioWebMercator = 6378137.0;
    static constexpr int referenciaEspacial = 102100;
    // Metres per degree of great-circle arc, fixed by the guide's distance figures.
    static constexpr double metrosPorGrado = 111194.0;

    struct PuntoPlano {
        double x;
        double y;
    };

    // Longitude before latitude, for both positions.
    static double calcularDistanciaEntre2Puntos(double longitud1, double latitud1, double longitud2,
                                                double latitud2);
    // Bearing of the target seen from the observer, clockwise from north, minus the
    // observer's orientacion, folded once.
    static double calcularAnguloHorizontalDosPuntos(const PuntoGPS& observador,
                                                    const PuntoGPS& objetivo);
    // Elevation of the target in degrees, positive above the observer.
    static double calcularAnguloVerticalDosPuntos(const PuntoGPS& observador,
                                                  const PuntoGPS& objetivo);
    static PuntoPlano proyectarWebMercator(double longitud, double latitud);
    // The direction of the plane vector (dx, dy) in radians: the arccosine of its y share,
    // taken the other way round when x is negative; a vector of length 0 gives 0. The device
    // marker's turn and the augmented-reality placement both measure it so.
    static double anguloDesdeEjeY(double dx, double dy);
    // An angle at most one turn outside 0..2 pi, brought back into it once.
    static double dentroDeUnaVuelta(double radianes);

    // Marker kinds: the only kinds that have pictures.
    static constexpr QLatin1String ICONO_ESCUELA{"escuela"};
    static constexpr QLatin1String ICONO_SECTOR{"sector"};
    static constexpr QLatin1String ICONO_PARKING{"parking"};
    static constexpr QLatin1String ICONO_GPS{"GPS"};
    static constexpr QLatin1String ICONO_VIA{"via"};

    // The label's font, shipped with the application.
    static constexpr QLatin1String fuenteEtiqueta{"Nilland-ExtraBold"};

    // One picture of a kind: the file it comes from and its image (null when the file is
    // missing), with the device pixel ratio of its density so every variant takes the same room.
    struct Icono {
        QString archivo;
        QImage imagen;
    };
    // The pictures of one kind for 160, 240 and 320 dpi, in that order.
    using IconosDeTipo = std::array<Icono, 3>;

    // Kind text -> its three pictures, filled when the service is created.
    QHash<QString, IconosDeTipo> dIconos;

    static MapaUtilidades* getInstance();

    // The picture files are <carpeta>/<name><density>.png, e.g. iconoEscuela240.png.
    // The service loads them from the folder "pictures" beside the executable when created.
    void cargarIconos(const QString& carpeta);
    // The picture names of a kind without the density ("iconoEscuela"); empty for other kinds.
    static QString nombreIcono(const QString& tipo);
    // Which of the three pictures suits a screen density: 0 below 200 dpi, 1 from 200 up to but
    // not including 280, 2 from 280.
    static int indiceDensidad(int dpi);

    // The drawing calls act on the graphics layer of the current screen
    // (DatosView::viewActual); when that is not a map screen they do nothing and return null.

    // The picture marker of `tipo` at the point, then its label above it; both carry
    // `atributos`. Returns the marker.
    Graphic* dibujaHito(const PuntoGPS& punto, const QString& tipo, const QString& etiqueta,
                        QObject* atributos = nullptr);
    // One line through the points in their order (an empty path for no points).
    Graphic* dibujaRecorrido(const QList<PuntoGPS>& puntos, QObject* atributos = nullptr);
    void vaciarMapa();

    // Where an attached object stands, for the fitting of a map whose graphics all stand at one
    // point; none when the object has no position.
    using PosicionDeObjeto = std::function<std::optional<PuntoGPS>(QObject*)>;

    // The visible extent that fits these graphics: their bounding rectangle, or, when that has
    // no width and no height, the point rectangle at the position of the object attached to the
    // first graphic (the bounding rectangle itself when there is no such position); enlarged 1.5
    // times about its centre. None when no graphic has a coordinate.
    static std::optional<Extent> extensionAjustada(const QList<Graphic*>& graficos,
                                                   const PosicionDeObjeto& posicionDe = {});
    // The screen pixels that the symbols of these graphics reach beyond their points on each
    // side (the widest picture and label, half a line's width), and a little air: a fitted
    // map keeps them free at its edges, so nothing drawn at the extent's border is cut.
    static QMarginsF margenesAjuste(const QList<Graphic*>& graficos);
    // Where each of these graphics stands and what its symbol covers around it, with the same
    // air: a view keeps at each edge only the room the graphics near it need.
    static std::vector<MapView::Footprint> huellasAjuste(const QList<Graphic*>& graficos);
    // Sets that extent, for the graphics of the current map screen, as its map's visible
    // extent, with their margins. Returns false, with the map as it was, when there is no map
    // screen or nothing to fit.
    static bool ajustarMapaAGraficos(const PosicionDeObjeto& posicionDe = {});

private:
    MapaUtilidades();
};
