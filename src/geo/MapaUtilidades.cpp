/*
 * Converts GPS positions to Web Mercator plane coordinates and builds distances, sight angles and
 * map graphics on them. The geodesy functions work on their arguments alone, while the drawing
 * calls look up the current map screen each time, project the position, wrap it with a symbol in a
 * Graphic and add that to the screen's layer. Marker pictures come from a table loaded when the
 * single instance is created. Fitting works the other way: it reads back the graphics already in
 * the layer and derives an extent, margins and symbol footprints, so it has to follow the drawing.
 */
#include "geo/MapaUtilidades.h"

#include "app/DatosView.h"
#include "model/TextoCorto.h"
#include "platform/DensidadPantalla.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/PantallaMapa.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/Pictures.h"
#include "platform/ScreenDensity.h"
#include "platform/SimpleLineSymbol.h"
#include "platform/TextSymbol.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double aRadianes(double grados) {
    return grados * kPi / 180.0;
}

// The order is a contract with indiceDensidad, whose 0, 1 or 2 picks a slot in IconosDeTipo. Each
// number is also part of a picture's file name, so changing one here means renaming the files.
constexpr std::array<int, 3> kDensidades = {160, 240, 320};
constexpr double kDensidadDeReferencia = 160.0;
constexpr double kFactorAjuste = 1.5;
// Pixels between the outermost symbol and the screen's edge, so that a marker does not touch
// the edge (and its smoothed rim is not shaved off).
constexpr double kHolguraAjuste = 6;

// The projection takes longitude first, whereas positions are often written latitude first;
// swapping them here would misplace markers, tracks and angles alike.
QPointF enPlano(const PuntoGPS& p) {
    const MapaUtilidades::PuntoPlano plano =
        MapaUtilidades::proyectarWebMercator(p.longitud, p.latitud);
    return {plano.x, plano.y};
}

// Where the target lies from the observer on the map's plane.
QPointF enPlanoDesde(const PuntoGPS& observador, const PuntoGPS& objetivo) {
    return enPlano(objetivo) - enPlano(observador);
}

// Null when the current view is not a map screen. Callers ask again on each call instead of
// keeping the pointer, since the current view can change between two drawings.
PantallaMapa* pantallaActual() {
    return PantallaMapa::de(DatosView::getInstance()->viewActual);
}
} // namespace

// Spherical law of cosines: the angle between both positions, in degrees, times metrosPorGrado.
// From latitude 0 to latitude 1 on one meridian the angle is 1 degree, hence 111194 m. The search
// in Busqueda rules out rows by latitude difference times the same constant, so a different scale
// here would break that shortcut.
double MapaUtilidades::calcularDistanciaEntre2Puntos(double longitud1, double latitud1,
                                                     double longitud2, double latitud2) {
    const double phi1 = aRadianes(latitud1);
    const double lambda1 = aRadianes(longitud1);
    const double phi2 = aRadianes(latitud2);
    const double lambda2 = aRadianes(longitud2);
    // Rounding can carry the cosine just above 1 for equal positions; arccos would give NaN.
    const double c = std::clamp(std::sin(phi1) * std::sin(phi2) +
                                    std::cos(phi1) * std::cos(phi2) * std::cos(lambda1 - lambda2),
                                -1.0, 1.0);
    const double sigmaGrados = std::acos(c) * 180.0 / kPi;
    return sigmaGrados * metrosPorGrado;
}

MapaUtilidades::PuntoPlano MapaUtilidades::proyectarWebMercator(double longitud, double latitud) {
    const double lambda = aRadianes(longitud);
    const double phi = aRadianes(latitud);
    // The equator maps to y = 0 and y grows northwards without bound: latitude -90 gives minus
    // infinity. Lengths are stretched by 1 / cos(latitude), so at 60 degrees a ground metre takes
    // about two plane units.
    return {radioWebMercator * lambda, radioWebMercator * std::log(std::tan(kPi / 4 + phi / 2))};
}

// Results run from -pi/2 up to, but not including, 3 pi/2: (1, 0) gives pi/2, (-1, 0) gives -pi/2
// and (-1, -1) gives 5 pi/4. A caller that needs 0..2 pi can pass the result through
// dentroDeUnaVuelta.
double MapaUtilidades::anguloDesdeEjeY(double dx, double dy) {
    const double r = std::sqrt(dx * dx + dy * dy);
    // These defaults stand for a vector along the y axis, so that a zero length skips the division
    // and yields acos(1) = 0.
    double c = 0, s = 1;
    if (r != 0) {
        c = dx / r;
        s = dy / r;
    }
    const double angulo = std::acos(s);
    if (c < 0)
        return s >= 0 ? -angulo : 2 * kPi - angulo;
    return angulo;
}

// -pi/2 becomes 3 pi/2. Exactly 2 pi stays as it is, and 5 pi only comes down to 3 pi, still out
// of range.
double MapaUtilidades::dentroDeUnaVuelta(double radianes) {
    if (radianes > 2 * kPi)
        return radianes - 2 * kPi;
    if (radianes < 0)
        return radianes + 2 * kPi;
    return radianes;
}

double MapaUtilidades::calcularAnguloHorizontalDosPuntos(const PuntoGPS& observador,
                                                         const PuntoGPS& objetivo) {
    const QPointF d = enPlanoDesde(observador, objetivo);
    const double dx = d.x();
    const double dy = d.y();
    const double r = std::sqrt(dx * dx + dy * dy);
    const double c = dx / r;
    const double s = dy / r;

    // Angle counter-clockwise from the x axis, in 0..2 pi. Arccosine alone cannot tell the upper
    // half plane from the lower, so the lower quadrants are handled apart: (-1, -1) gives pi +
    // pi/4, or 225 degrees.
    double theta;
    if (s >= 0)
        theta = std::acos(c);
    else if (c >= 0)
        theta = 2 * kPi + std::asin(s);
    else
        theta = kPi + std::acos(std::fabs(c));

    double a = theta * 360.0 / (2 * kPi) - observador.orientacion + 90.0;
    // A single correction: callers with orientations outside [-180, 180) fold the rest.
    if (a > 360)
        a -= 360;
    else if (a < 0)
        a += 360;
    // The negation turns the counter-clockwise angle into a clockwise one. With orientacion 0,
    // north (theta 90, a 180) gives 0, east 90, west -90 and south -180. Being subtracted before
    // the negation, orientacion ends up added: north with orientacion 30 has a = 150 and gives 30.
    return -(a - 180);
}

double MapaUtilidades::calcularAnguloVerticalDosPuntos(const PuntoGPS& observador,
                                                       const PuntoGPS& objetivo) {
    const QPointF plano = enPlanoDesde(observador, objetivo);
    const double dx = plano.x();
    const double dy = plano.y();
    // The horizontal leg stays in plane units, as the marker placement was tuned with it.
    const double h = std::sqrt(dx * dx + dy * dy);
    const double dz = objetivo.altitud - observador.altitud;
    const double d = std::sqrt(dz * dz + h * h);
    const double s = dz / d;
    const double c = h / d;
    // Arccosine of the horizontal share is never negative, so the sign comes from the height
    // difference: a leg of 100 with a rise of 100 gives 45 degrees, and with a drop of 100 gives
    // -45.
    const double angulo = s >= 0 ? std::acos(c) : -std::acos(c);
    return angulo * 360.0 / (2 * kPi);
}

namespace {
MapaUtilidades* instancia = nullptr;
}

// The first call pays for reading the picture files; later calls reuse them.
MapaUtilidades* MapaUtilidades::getInstance() {
    if (!instancia)
        instancia = new MapaUtilidades;
    return instancia;
}

namespace pruebas {
// Only the test support calls this, between tests, so that the next one starts as a new process
// does; nothing in the app does.
void reiniciarMapaUtilidades() {
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas

MapaUtilidades::MapaUtilidades() {
    cargarIconos(Pictures::folder());
}

// The comparison is exact and case-sensitive: "GPS" has a picture name, "gps" has none.
QString MapaUtilidades::nombreIcono(const QString& tipo) {
    if (tipo == ICONO_ESCUELA)
        return QStringLiteral("iconoEscuela");
    if (tipo == ICONO_SECTOR)
        return QStringLiteral("iconoSector");
    if (tipo == ICONO_PARKING)
        return QStringLiteral("iconoParking");
    if (tipo == ICONO_GPS)
        return QStringLiteral("iconoGPS");
    if (tipo == ICONO_VIA)
        return QStringLiteral("iconoVia");
    return {};
}

void MapaUtilidades::cargarIconos(const QString& carpeta) {
    dIconos.clear();
    const QDir dir(carpeta);
    for (const QLatin1String tipo :
         {ICONO_ESCUELA, ICONO_SECTOR, ICONO_PARKING, ICONO_GPS, ICONO_VIA}) {
        IconosDeTipo iconos;
        for (std::size_t i = 0; i < kDensidades.size(); ++i) {
            Icono& icono = iconos[i];
            icono.archivo = dir.filePath(nombreIcono(tipo) + QString::number(kDensidades[i]) +
                                         QStringLiteral(".png"));
            // A missing picture leaves a null image: the marker is still drawn, invisibly, so
            // its label and taps keep working.
            if (QFileInfo(icono.archivo).isFile() && icono.imagen.load(icono.archivo)) {
                // Premultiplied, as the map blends it: every marker of the kind then shares
                // this one picture instead of converting a copy of its own.
                icono.imagen.convertTo(QImage::Format_ARGB32_Premultiplied);
                // Has to come after loading, which replaces the image. A 240 dpi picture gets 240
                // / 160 = 1.5, so 48 of its pixels take the room of 32 in the 160 dpi one.
                icono.imagen.setDevicePixelRatio(kDensidades[i] / kDensidadDeReferencia);
            }
        }
        dIconos.insert(tipo, iconos);
    }
}

int MapaUtilidades::indiceDensidad(int dpi) {
    return ScreenDensity::variant(dpi, 0, 1, 2);
}

Graphic* MapaUtilidades::dibujaHito(const PuntoGPS& punto, const QString& tipo,
                                    const QString& etiqueta, QObject* atributos) {
    PantallaMapa* pantalla = pantallaActual();
    if (!pantalla)
        return nullptr;
    const QPointF p = enPlano(punto);

    // An unknown kind yields three default entries, hence a null image and an empty file name; the
    // marker and its label are still added.
    const Icono icono = dIconos.value(tipo).at(indiceDensidad(DensidadPantalla::dpi()));
    auto imagen = std::make_unique<PictureMarkerSymbol>(icono.imagen, icono.archivo);
    imagen->setSmooth(true);
    auto* marcador = new Graphic(Geometry::point(p), std::move(imagen), atributos);

    // A label is drawn whole, and measured on every paint.
    auto texto = std::make_unique<TextSymbol>(TextoCorto::recortar(etiqueta, TextoCorto::kRotulo));
    texto->setFontFamily(fuenteEtiqueta);
    texto->setYOffset(-30);
    // An empty label still gets its graphic, but without a backdrop, as there is no text to set
    // off.
    if (!etiqueta.isEmpty()) {
        texto->setBackground(true);
        texto->setBackgroundColor(QColor::fromRgb(0xFFFFFF));
        texto->setOpacity(0.8);
    }
    auto* rotulo = new Graphic(Geometry::point(p), std::move(texto), atributos);

    // The label goes second so that it lies above its picture.
    pantalla->myGraphicsLayer()->add(marcador);
    pantalla->myGraphicsLayer()->add(rotulo);
    return marcador;
}

// Each position is projected by itself and no vertices are added between them. An empty list still
// adds a line graphic to the layer and returns it.
Graphic* MapaUtilidades::dibujaRecorrido(const QList<PuntoGPS>& puntos, QObject* atributos) {
    PantallaMapa* pantalla = pantallaActual();
    if (!pantalla)
        return nullptr;
    Geometry::Path camino;
    camino.reserve(puntos.size());
    for (const PuntoGPS& punto : puntos)
        camino.append(enPlano(punto));
    auto simbolo = std::make_unique<SimpleLineSymbol>(SimpleLineSymbol::Style::Solid,
                                                      QColor::fromRgb(0xD01D1D), 0.8, 6);
    auto* linea = new Graphic(Geometry::polyline({camino}), std::move(simbolo), atributos);
    pantalla->myGraphicsLayer()->add(linea);
    return linea;
}

// Drawing calls only add to the layer, so a fresh set of markers starts here, as in
// Busqueda::mostrarSectoresMapa.
void MapaUtilidades::vaciarMapa() {
    if (PantallaMapa* pantalla = pantallaActual())
        pantalla->myGraphicsLayer()->clear();
}

std::optional<Extent> MapaUtilidades::extensionAjustada(const QList<Graphic*>& graficos,
                                                        const PosicionDeObjeto& posicionDe) {
    std::optional<Extent> rectangulo = Extent::covering(graficos);
    if (!rectangulo)
        return std::nullopt;
    // A marker and its label share one point, so a lone hito ends up here. Both sides must be 0: a
    // track running straight north has no width but keeps its own rectangle.
    if (rectangulo->width() == 0 && rectangulo->height() == 0 && posicionDe &&
        !graficos.isEmpty() && graficos.first()->attributes()) {
        if (const std::optional<PuntoGPS> posicion = posicionDe(graficos.first()->attributes()))
            rectangulo = Extent::atPoint(enPlano(*posicion));
    }
    // A rectangle of 1000 by 400 units becomes 1500 by 600, which adds 250 at left and right and
    // 100 above and below.
    return rectangulo->expanded(kFactorAjuste);
}

namespace {

// The pixels a graphic's symbol covers around its point (around each vertex, for a line), or
// an empty box.
QRectF cajaDelSimbolo(const Symbol& simbolo) {
    if (const auto* linea = qobject_cast<const SimpleLineSymbol*>(&simbolo)) {
        const double medio = linea->width() / 2;
        return QRectF(-medio, -medio, 2 * medio, 2 * medio);
    }
    return simbolo.footprint();
}

} // namespace

QMarginsF MapaUtilidades::margenesAjuste(const QList<Graphic*>& graficos) {
    // Each side keeps its own maximum, possibly from different symbols. A picture spanning -16..16
    // both ways and a label spanning -40..40 across and -50..-30 down give 46, 56, 46 and 22 with
    // the air. Starting at 0 keeps a symbol lying wholly to one side from producing a negative
    // margin.
    double izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
    for (const Graphic* g : graficos) {
        const Symbol* simbolo = g ? g->symbol() : nullptr;
        if (!simbolo)
            continue;
        const QRectF caja = cajaDelSimbolo(*simbolo);
        if (caja.isEmpty())
            continue;
        izquierda = std::max(izquierda, -caja.left());
        arriba = std::max(arriba, -caja.top());
        derecha = std::max(derecha, caja.right());
        abajo = std::max(abajo, caja.bottom());
    }
    return {izquierda + kHolguraAjuste, arriba + kHolguraAjuste, derecha + kHolguraAjuste,
            abajo + kHolguraAjuste};
}

std::vector<MapView::Footprint> MapaUtilidades::huellasAjuste(const QList<Graphic*>& graficos) {
    std::vector<MapView::Footprint> huellas;
    const double a = kHolguraAjuste;
    for (const Graphic* g : graficos) {
        const Symbol* simbolo = g ? g->symbol() : nullptr;
        if (!simbolo)
            continue;
        const QRectF propia = cajaDelSimbolo(*simbolo);
        // Tested before the air is added: afterwards even an empty symbol would have a box 12
        // pixels wide and claim room at the edge.
        if (propia.isEmpty())
            continue;
        const QRectF caja = propia.adjusted(-a, -a, a, a);
        if (g->geometry().type() == Geometry::Type::Point) {
            huellas.push_back({g->point(), caja});
            continue;
        }
        // A line reaches each edge at the vertex nearest it: two opposite corners of its box
        // stand for all of them.
        bool hayVertice = false;
        // The corners span the vertices of all the line's paths and need not be vertices
        // themselves: (0, 5) and (3, 1) give (0, 1) and (3, 5). The first vertex sets both,
        // because starting from the default (0, 0) would stretch the box to the plane's origin.
        QPointF menor, mayor;
        for (const Geometry::Path& camino : g->geometry().paths())
            for (const QPointF& p : camino) {
                menor = hayVertice ? QPointF(std::min(menor.x(), p.x()), std::min(menor.y(), p.y()))
                                   : p;
                mayor = hayVertice ? QPointF(std::max(mayor.x(), p.x()), std::max(mayor.y(), p.y()))
                                   : p;
                hayVertice = true;
            }
        // A track without points has no place on the map and so no footprint, although
        // margenesAjuste still counts its line width.
        if (!hayVertice)
            continue;
        huellas.push_back({menor, caja});
        huellas.push_back({mayor, caja});
    }
    return huellas;
}

// Measures what the layer holds at the moment of the call, so the markers and tracks to be fitted
// must already be drawn.
bool MapaUtilidades::ajustarMapaAGraficos(const PosicionDeObjeto& posicionDe) {
    PantallaMapa* pantalla = pantallaActual();
    if (!pantalla)
        return false;
    const std::optional<Extent> extension =
        extensionAjustada(pantalla->myGraphicsLayer()->graphics(), posicionDe);
    if (!extension)
        return false;
    const QList<Graphic*>& graficos = pantalla->myGraphicsLayer()->graphics();
    // Two units meet here: the extent and the footprints' positions are in plane units, the
    // margins and the footprints' boxes in screen pixels.
    pantalla->map()->setExtent(*extension, margenesAjuste(graficos), huellasAjuste(graficos));
    return true;
}
