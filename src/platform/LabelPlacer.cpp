#include "platform/LabelPlacer.h"

#include "platform/Graphic.h"
#include "platform/MapViewport.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/TextSymbol.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

// Spots tried around a point: above it, right, left and below its marker.
constexpr int kCandidates = 8;
// How far around the view a point may stand and still reach into it with its label.
constexpr double kBorder = 200;

bool isPicture(const Graphic& g) {
    const auto* imagen = qobject_cast<const PictureMarkerSymbol*>(g.symbol());
    return imagen && !imagen->image().isNull() && g.geometry().type() == Geometry::Type::Point;
}

} // namespace

QRectF LabelPlacer::candidate(const Label& label, int which) {
    const QRectF& t = label.text;
    const QRectF& m = label.marker;
    switch (which) {
    case 1:
        return QRectF(m.right() + kGap, -t.height() / 2, t.width(), t.height());
    case 2:
        return QRectF(m.left() - kGap - t.width(), -t.height() / 2, t.width(), t.height());
    case 3:
        return QRectF(t.left(), m.bottom() + kGap, t.width(), t.height());
    // The corners, when the four sides are taken: beside the marker's top or bottom edge.
    case 4:
        return QRectF(m.right() + kGap, m.top() - t.height(), t.width(), t.height());
    case 5:
        return QRectF(m.left() - kGap - t.width(), m.top() - t.height(), t.width(), t.height());
    case 6:
        return QRectF(m.right() + kGap, m.bottom(), t.width(), t.height());
    case 7:
        return QRectF(m.left() - kGap - t.width(), m.bottom(), t.width(), t.height());
    default:
        return t;
    }
}

LabelPlacer::Rank LabelPlacer::rankOf(const Graphic& label) {
    const QObject* objeto = label.attributes();
    if (!objeto)
        return {0, 0, 0, false};
    const QMetaObject* clase = objeto->metaObject();
    auto encontrada = properties_.find(clase);
    if (encontrada == properties_.end()) {
        const auto propiedad = [clase](const char* nombre) {
            const int i = clase->indexOfProperty(nombre);
            return i < 0 ? QMetaProperty() : clase->property(i);
        };
        encontrada = properties_.insert(
            clase, {propiedad("distancia"), propiedad("numVias"), propiedad("id")});
    }
    const Properties& p = *encontrada;
    Rank rango{0, 0, 0, true};
    if (p.distance.isValid())
        rango.distance = p.distance.read(objeto).toDouble();
    if (p.routes.isValid())
        rango.routes = p.routes.read(objeto).toInt();
    if (p.id.isValid())
        rango.id = p.id.read(objeto).toLongLong();
    return rango;
}

LabelPlacer::Cells LabelPlacer::cellsOf(const QRectF& dentro) const {
    return {static_cast<int>((dentro.left() - area_.left()) / kCell),
            std::min(columns_ - 1, static_cast<int>((dentro.right() - area_.left()) / kCell)),
            static_cast<int>((dentro.top() - area_.top()) / kCell),
            std::min(rows_ - 1, static_cast<int>((dentro.bottom() - area_.top()) / kCell))};
}

bool LabelPlacer::fits(const QRectF& box) const {
    const QRectF dentro = box.intersected(area_);
    if (dentro.isEmpty())
        return true;
    const Cells celdas = cellsOf(dentro);
    for (int f = celdas.firstRow; f <= celdas.lastRow; ++f)
        for (int c = celdas.firstColumn; c <= celdas.lastColumn; ++c)
            for (const int i : cells_[static_cast<std::size_t>(f * columns_ + c)])
                if (claimed_[static_cast<std::size_t>(i)].intersects(box))
                    return false;
    return true;
}

void LabelPlacer::claim(const QRectF& box) {
    const QRectF dentro = box.intersected(area_);
    if (dentro.isEmpty())
        return;
    const int indice = static_cast<int>(claimed_.size());
    claimed_.push_back(box);
    const Cells celdas = cellsOf(dentro);
    for (int f = celdas.firstRow; f <= celdas.lastRow; ++f)
        for (int c = celdas.firstColumn; c <= celdas.lastColumn; ++c)
            cells_[static_cast<std::size_t>(f * columns_ + c)].push_back(indice);
}

bool LabelPlacer::tryAt(const Label& label, int which, double room) {
    const QRectF caja = candidate(label, which).translated(label.point);
    // A spot beside the marker is taken only where the screen's edge does not cut the label; the
    // symbol's own spot stays allowed, so a label the fitted view leaves room for keeps it.
    if (which != 0 && view_.intersects(caja) && !view_.contains(caja))
        return false;
    if (!fits(caja.adjusted(-room, -room, room, room)))
        return false;
    claim(caja);
    placed_.insert(label.graphic,
                   {caja, caja.topLeft() - label.text.translated(label.point).topLeft(), which});
    return true;
}

void LabelPlacer::place(const QList<Graphic*>& graphics, const MapViewport& view) {
    const QHash<const Graphic*, Spot> anterior = std::exchange(placed_, {});
    claimed_.clear();
    view_ = QRectF(QPointF(0, 0), view.viewSize());
    area_ = view_.adjusted(-kBorder, -kBorder, kBorder, kBorder);
    columns_ = std::max(1, static_cast<int>(std::ceil(area_.width() / kCell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(area_.height() / kCell)));
    cells_.resize(static_cast<std::size_t>(columns_ * rows_));
    for (std::vector<int>& celda : cells_)
        celda.clear();
    if (view.isEmpty())
        return;

    // The pictures first, where they stand: they are always drawn, and labels go around them.
    std::vector<Label> etiquetas;
    std::vector<Rank> rangos;
    const Graphic* previo = nullptr;
    for (const Graphic* g : graphics) {
        const Graphic* marcador = previo;
        previo = g;
        if (g->geometry().type() != Geometry::Type::Point)
            continue;
        const QPointF punto = view.toScreen(g->point());
        if (!area_.contains(punto))
            continue;
        if (isPicture(*g)) {
            if (g->labelObstacle())
                claim(g->symbol()->footprint().translated(punto));
            continue;
        }
        const auto* texto = qobject_cast<const TextSymbol*>(g->symbol());
        if (!texto || texto->footprint().isEmpty())
            continue;
        // A label's own marker is the picture drawn just before it at the same point.
        QRectF propio;
        if (marcador && isPicture(*marcador) && marcador->point() == g->point())
            propio = marcador->symbol()->footprint();
        etiquetas.push_back({g, punto, texto->footprint(), propio, anterior.contains(g)});
        rangos.push_back(rankOf(*g));
    }
    if (etiquetas.empty())
        return;

    // The nearest place first, then the places with more routes, then by id; labels with no
    // object (the device's) last; the layer's order settles the rest.
    std::size_t cercano = etiquetas.size();
    for (std::size_t i = 0; i < rangos.size(); ++i)
        if (rangos[i].hasObject && rangos[i].distance > 0 &&
            (cercano == etiquetas.size() || rangos[i].distance < rangos[cercano].distance))
            cercano = i;
    std::vector<std::size_t> orden(etiquetas.size());
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    std::sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        if ((a == cercano) != (b == cercano))
            return a == cercano;
        const Rank& ra = rangos[a];
        const Rank& rb = rangos[b];
        if (ra.hasObject != rb.hasObject)
            return ra.hasObject;
        if (ra.routes != rb.routes)
            return ra.routes > rb.routes;
        if (ra.id != rb.id)
            return ra.id < rb.id;
        return a < b;
    });

    const auto colocar = [&](const Label& e, double hueco) {
        if (e.wasShown && tryAt(e, anterior.value(e.graphic).candidate, 0))
            return;
        for (int k = 0; k < kCandidates; ++k)
            if (tryAt(e, k, hueco))
                return;
    };
    // The most important label before any other; then those shown last time, where they were,
    // while they still fit; then the rest, each at the first free spot.
    colocar(etiquetas[orden.front()], 0);
    for (const std::size_t i : orden)
        if (etiquetas[i].wasShown && !placed_.contains(etiquetas[i].graphic))
            tryAt(etiquetas[i], anterior.value(etiquetas[i].graphic).candidate, 0);
    for (const std::size_t i : orden) {
        const Label& e = etiquetas[i];
        if (!placed_.contains(e.graphic))
            colocar(e, e.wasShown ? 0 : kRoomToReturn);
    }
}
