#include "platform/OverlayLabelPlacer.h"

#include "platform/OverlayElement.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

// Around the screen, so that a label pushed a little past its edge still sees its neighbours.
constexpr double kBorder = 64;
// The side of the grids' cells, about a label's height, in pixels.
constexpr double kCell = 48;
// Between a count and the label or picture it goes with, and around it, in pixels.
constexpr double kCountGap = 1;

// The square of the shortest distance between two boxes; 0 when they meet.
double gapSquared(const QRectF& a, const QRectF& b) {
    const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return dx * dx + dy * dy;
}

double squaredDistance(QPointF a, QPointF b) {
    const QPointF d = a - b;
    return QPointF::dotProduct(d, d);
}

// The nearest points of two boxes on one axis: the facing edges, or the middle of the overlap.
std::pair<double, double> nearest(double a0, double a1, double b0, double b1) {
    if (a1 < b0)
        return {a1, b0};
    if (b1 < a0)
        return {a0, b1};
    const double medio = (std::max(a0, b0) + std::min(a1, b1)) / 2;
    return {medio, medio};
}

// A count's box before its scale; measured once per text and face, since a layout runs at every
// reading.
// Measured for two figures at least, so that a count which takes in another's keeps its box.
QSizeF countSize(int more, int pixelSize) {
    more = std::max(more, 99);
    static QHash<QPair<int, int>, QSizeF> medidas;
    const QPair<int, int> clave(more, pixelSize);
    auto hallada = medidas.constFind(clave);
    if (hallada == medidas.constEnd())
        hallada = medidas.insert(
            clave, OverlayElement::labelSize(QStringLiteral("+%1").arg(more), pixelSize));
    return *hallada;
}

// The number of lanes of labels `height` tall that fit within reach on one side of a picture.
int lanes(double height) {
    return static_cast<int>((OverlayLabelPlacer::kReach - OverlayLabelPlacer::kGap) /
                            (height + OverlayLabelPlacer::kGap)) +
           1;
}

// Five spots in each lane: centred on the picture, from its left or right edge, and past its
// corners; a lane above and one below at each distance.
constexpr int kPerLane = 5;
constexpr int kFirstLane = 3;

} // namespace

QRectF OverlayLabelPlacer::candidate(const Item& item, int which) {
    const QRectF& p = item.picture;
    const double w = item.anchor.width();
    const double h = item.anchor.height();
    QRectF caja;
    if (which == 0)
        caja = item.anchor;
    else if (which == 1)
        caja = QRectF(p.right() + kGap, p.center().y() - h / 2, w, h);
    else if (which == 2)
        caja = QRectF(p.left() - kGap - w, p.center().y() - h / 2, w, h);
    else {
        const int n = which - kFirstLane;
        const int carril = n / (2 * kPerLane);
        const bool encima = (n / kPerLane) % 2 == 0;
        const double d = kGap + carril * (h + kGap);
        const double top = encima ? p.top() - d - h : p.bottom() + d;
        const double lefts[kPerLane] = {p.center().x() - w / 2, p.left(), p.right() - w,
                                        p.right() + kGap, p.left() - kGap - w};
        caja = QRectF(lefts[n % kPerLane], top, w, h);
    }
    return gapSquared(caja, p) <= kReach * kReach ? caja : QRectF();
}

bool OverlayLabelPlacer::onScreen(const QRectF& box, double slack) const {
    // A hair of room for the rounding of a turned box.
    const double margen = slack + 0.01;
    const double l = screen_.left() - margen;
    const double t = screen_.top() - margen;
    const double r = screen_.right() + margen;
    const double b = screen_.bottom() + margen;
    // The frame only turns: each corner by the same four factors, with nothing made on the heap.
    const double m11 = toScreen_.m11();
    const double m12 = toScreen_.m12();
    const double m21 = toScreen_.m21();
    const double m22 = toScreen_.m22();
    for (const QPointF& e : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const double x = m11 * e.x() + m21 * e.y();
        const double y = m12 * e.x() + m22 * e.y();
        if (x < l || x > r || y < t || y > b)
            return false;
    }
    return true;
}

bool OverlayLabelPlacer::tryAt(Item& item, int which, double room, double slack) {
    const QRectF caja = candidate(item, which);
    if (caja.isNull() || !onScreen(caja, slack))
        return false;
    const QRectF holgada = caja.adjusted(-room, -room, room, room);
    // Its own picture it may cover: where its marker puts it, it does.
    if (!pictures_.fits(holgada, item.pictureId) || !texts_.fits(holgada))
        return false;
    texts_.claim(caja);
    item.spot = which;
    item.box = caja;
    return true;
}

void OverlayLabelPlacer::placeLabel(Item& item) {
    if (item.spot >= 0)
        return;
    if (item.wasShown && tryAt(item, item.previous, 0, kEdgeSlack))
        return;
    const double room = item.wasShown ? 0 : kRoomToReturn;
    const int spots = kFirstLane + 2 * kPerLane * lanes(item.anchor.height());
    for (int k = 0; k < spots; ++k)
        if (tryAt(item, k, room, 0))
            return;
}

void OverlayLabelPlacer::group(const std::vector<std::size_t>& order) {
    const auto juntos = [](const Item& a, const Item& b, double& d) {
        d = squaredDistance(a.picture.center(), b.picture.center());
        const double radio = std::max(kGroupRadius, (a.picture.width() + b.picture.width()) / 2);
        return d <= radio * radio;
    };
    // Each route without its name joins the nearest shown label of its group; where none shows,
    // the nearest route of the group holds the count, itself included.
    std::vector<std::size_t> conNombre;
    for (const std::size_t i : order)
        if (items_[i].spot >= 0)
            conNombre.push_back(i);
    std::vector<std::size_t> sinNombre;
    for (const std::size_t i : order) {
        Item& item = items_[i];
        if (item.spot >= 0)
            continue;
        Item* mejor = nullptr;
        double menor = std::numeric_limits<double>::infinity();
        for (const std::vector<std::size_t>* lista : {&conNombre, &sinNombre}) {
            for (const std::size_t j : *lista) {
                double d = 0;
                if (juntos(item, items_[j], d) && d < menor) {
                    menor = d;
                    mejor = &items_[j];
                }
            }
            if (mejor)
                break;
        }
        if (mejor) {
            ++mejor->more;
        } else {
            item.more = 1;
            sinNombre.push_back(i);
        }
    }
}

void OverlayLabelPlacer::placeCount(Item& holder, const Marker& marker) {
    const QSizeF tamano = countSize(holder.more, marker.label->fontPixelSize()) * marker.labelScale;
    const double w = tamano.width();
    const double h = tamano.height();
    const QRectF& p = holder.picture;
    const QRectF& b = holder.box;
    std::vector<QRectF> sitios;
    if (holder.spot >= 0) {
        // After the name, before it, or against one of its ends on either side.
        sitios = {QRectF(b.right() + kCountGap, b.center().y() - h / 2, w, h),
                  QRectF(b.left() - kCountGap - w, b.center().y() - h / 2, w, h),
                  QRectF(b.right() - w, b.top() - kCountGap - h, w, h),
                  QRectF(b.right() - w, b.bottom() + kCountGap, w, h),
                  QRectF(b.left(), b.top() - kCountGap - h, w, h),
                  QRectF(b.left(), b.bottom() + kCountGap, w, h)};
    } else {
        sitios = {QRectF(p.right() + kCountGap, p.center().y() - h / 2, w, h),
                  QRectF(p.left() - kCountGap - w, p.center().y() - h / 2, w, h),
                  QRectF(p.center().x() - w / 2, p.top() - kCountGap - h, w, h),
                  QRectF(p.center().x() - w / 2, p.bottom() + kCountGap, w, h),
                  QRectF(p.center().x() - w / 2, p.center().y() - h / 2, w, h)};
    }
    // Clear of every picture where it can be; else over pictures, since it is drawn above them,
    // but never over a name or another count.
    for (const bool libreDeImagenes : {true, false}) {
        for (const QRectF& s : sitios) {
            const QRectF holgada = s.adjusted(-kCountGap, -kCountGap, kCountGap, kCountGap);
            if (!onScreen(s, 0) || !texts_.fits(holgada) ||
                (libreDeImagenes && !pictures_.fits(holgada, holder.pictureId)))
                continue;
            texts_.claim(s);
            holder.moreBox = s;
            return;
        }
    }
    holder.more = 0;
}

QTransform OverlayLabelPlacer::transformOf(const QRectF& box, double scale) const {
    // Scaled, moved to its box, turned: written out, since every label takes one per reading.
    const QPointF origen = toScreen_.map(box.topLeft());
    return QTransform(scale * toScreen_.m11(), scale * toScreen_.m12(), scale * toScreen_.m21(),
                      scale * toScreen_.m22(), origen.x(), origen.y());
}

void OverlayLabelPlacer::apply(const Item& item, const Marker& marker) {
    OverlayElement* etiqueta = marker.label;
    const double s = marker.labelScale;
    const QRectF& caja = item.spot >= 0 ? item.box : item.anchor;
    OverlayElement::Decoration d;
    if (item.more > 0)
        d = {QLineF(), item.more,
             QRectF((item.moreBox.topLeft() - caja.topLeft()) / s, item.moreBox.size() / s)};
    if (item.spot >= 0 && gapSquared(caja, item.picture) > kLeaderFrom * kLeaderFrom) {
        const auto [ex, px] =
            nearest(caja.left(), caja.right(), item.picture.left(), item.picture.right());
        const auto [ey, py] =
            nearest(caja.top(), caja.bottom(), item.picture.top(), item.picture.bottom());
        d.leader =
            QLineF((QPointF(ex, ey) - caja.topLeft()) / s, (QPointF(px, py) - caja.topLeft()) / s);
    }
    // A hidden label still follows its marker, ready to show where its marker puts it.
    etiqueta->setTransform(transformOf(caja, s), s);
    etiqueta->setDecoration(d);
    etiqueta->setShown(item.spot >= 0);
}

void OverlayLabelPlacer::place(const std::vector<Marker>& markers, QSizeF size, double angle,
                               const QRectF& keepClear) {
    const QHash<const OverlayElement*, int> anterior = std::exchange(spots_, {});
    screen_ = QRectF(QPointF(0, 0), size);
    toScreen_ = QTransform().rotate(angle);
    const QTransform derecho = toScreen_.inverted();
    const QRectF area = derecho.mapRect(screen_).adjusted(-kBorder, -kBorder, kBorder, kBorder);
    pictures_.reset(area, kCell);
    texts_.reset(area, kCell);
    if (!keepClear.isEmpty())
        texts_.claim(derecho.mapRect(keepClear));
    items_.clear();

    // The pictures first, where they stand.
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const Marker& m = markers[i];
        const OverlayElement* imagen = m.picture;
        const QRectF natural(0, 0, imagen->naturalWidth(), imagen->naturalHeight());
        if (!m.placed) {
            m.label->setShown(false);
            m.label->setDecoration({});
            continue;
        }
        const QSizeF texto =
            QSizeF(m.label->naturalWidth(), m.label->naturalHeight()) * m.labelScale;
        const QPointF centroTexto = derecho.map(m.labelCentre);
        const QRectF ancla(centroTexto - QPointF(texto.width() / 2, texto.height() / 2), texto);
        // Off the screen a label is not laid out; it still follows its marker.
        if (!screen_.intersects(imagen->transform().mapRect(natural))) {
            m.label->setTransform(transformOf(ancla, m.labelScale), m.labelScale);
            m.label->setShown(false);
            m.label->setDecoration({});
            continue;
        }
        const QPointF centro = derecho.map(imagen->transform().map(natural.center()));
        const QSizeF lado = natural.size() * std::abs(imagen->scale());
        const QRectF caja(centro - QPointF(lado.width() / 2, lado.height() / 2), lado);
        const auto previo = anterior.constFind(m.label);
        Item item;
        item.marker = i;
        item.picture = caja;
        item.anchor = ancla;
        item.pictureId = pictures_.claim(caja);
        item.wasShown = previo != anterior.constEnd();
        item.previous = item.wasShown ? *previo : 0;
        items_.push_back(item);
    }
    if (items_.empty())
        return;

    // The nearest route first, then those shown last time, where they were, while they still
    // fit; then the rest, nearest first, each at its first free spot.
    std::vector<std::size_t> orden(items_.size());
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        return markers[items_[a].marker].distance < markers[items_[b].marker].distance;
    });
    placeLabel(items_[orden.front()]);
    for (const std::size_t i : orden)
        if (items_[i].wasShown && items_[i].spot < 0)
            tryAt(items_[i], items_[i].previous, 0, kEdgeSlack);
    for (const std::size_t i : orden)
        placeLabel(items_[i]);

    group(orden);
    std::vector<std::size_t> conCuenta;
    std::vector<std::size_t> sinSitio;
    for (const std::size_t i : orden) {
        if (items_[i].more == 0)
            continue;
        const int cuenta = items_[i].more;
        placeCount(items_[i], markers[items_[i].marker]);
        if (items_[i].more > 0) {
            conCuenta.push_back(i);
        } else {
            items_[i].more = cuenta;
            sinSitio.push_back(i);
        }
    }
    // A count with no room of its own joins the nearest count shown, so every route in view is
    // either named or counted.
    for (const std::size_t i : sinSitio) {
        Item* mejor = nullptr;
        double menor = std::numeric_limits<double>::infinity();
        for (const std::size_t j : conCuenta) {
            const double d =
                squaredDistance(items_[i].picture.center(), items_[j].picture.center());
            if (d < menor) {
                menor = d;
                mejor = &items_[j];
            }
        }
        if (mejor)
            mejor->more += items_[i].more;
        items_[i].more = 0;
    }
    for (const Item& item : items_) {
        apply(item, markers[item.marker]);
        if (item.spot >= 0)
            spots_.insert(markers[item.marker].label, item.spot);
    }
}
