#include "PantallaDePrueba.h"

#include "geo/MapaUtilidades.h"
#include "model/Escuela.h"
#include "model/PuntoGPS.h"
#include "model/Sector.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/LabelPlacer.h"
#include "platform/MapItem.h"
#include "platform/MapView.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/TextSymbol.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// A place of the demo guide: where its marker stands and how many routes it has.
struct Lugar {
    qint64 id;
    const char* nombre;
    double longitud;
    double latitud;
    int vias;
};

// The schools map: each school at its first sector.
const std::vector<Lugar> kEscuelas = {
    {1, "Risco de la Garza", -6.2480, 39.3628, 12},
    {2, "Peñas del Almendro", -6.3365, 39.3238, 8},
    {3, "Cañón del Norva", -6.2875, 39.4098, 9},
    {4, "Los Canchales de Albar", -6.2545, 39.4468, 7},
    {5, "Sierra de Valdelobos", -6.3860, 39.4575, 3},
    {6, "El Berrocal Nuevo", -6.1960, 39.3050, 0},
};
// The map of Risco de la Garza, the school whose sectors stand closest together.
const std::vector<Lugar> kSectoresGarza = {
    {101, "El Espolón", -6.2480, 39.3628, 4},        {102, "Placa Grande", -6.2465, 39.3645, 2},
    {103, "La Cueva del Cuco", -6.2450, 39.3662, 2}, {104, "Los Bloques", -6.2505, 39.3648, 1},
    {105, "Paredón Norte", -6.2410, 39.3688, 1},     {106, "El Balcón", -6.2428, 39.3672, 1},
    {107, "Risco Chico", -6.2445, 39.3610, 1},
};

// A map screen with the places drawn as the guide draws them, fitted, in a map item of one
// size, painted once.
struct Mapa {
    PantallaDePrueba pantalla;
    std::vector<std::unique_ptr<QObject>> lugares;
    MapItem item;
    QImage cuadro;

    Mapa(const std::vector<Lugar>& datos, bool escuelas, QSizeF tamano) {
        for (const Lugar& l : datos) {
            QObject* objeto = nullptr;
            if (escuelas) {
                auto* e = new Escuela(l.id, QString::fromUtf8(l.nombre));
                e->setNumVias(l.vias);
                objeto = e;
            } else {
                auto* s = new Sector(l.id, 1, QString::fromUtf8(l.nombre));
                s->setNumVias(l.vias);
                objeto = s;
            }
            lugares.emplace_back(objeto);
            MapaUtilidades::getInstance()->dibujaHito(
                PuntoGPS(l.longitud, l.latitud),
                QString(escuelas ? MapaUtilidades::ICONO_ESCUELA : MapaUtilidades::ICONO_SECTOR),
                QString::fromUtf8(l.nombre), objeto);
        }
        EXPECT_TRUE(MapaUtilidades::ajustarMapaAGraficos());
        item.setSize(tamano);
        item.setMap(pantalla.map());
        cuadro = QImage(tamano.toSize(), QImage::Format_ARGB32_Premultiplied);
        pintar();
    }
    void pintar() {
        cuadro.fill(Qt::white);
        QPainter p(&cuadro);
        item.paint(&p);
    }
    QPointF enPantalla(const Graphic* g) const { return item.viewport().toScreen(g->point()); }
    std::vector<const Graphic*> rotulos() const {
        std::vector<const Graphic*> r;
        for (const Graphic* g : pantalla.myGraphicsLayer()->graphics())
            if (qobject_cast<const TextSymbol*>(g->symbol()))
                r.push_back(g);
        return r;
    }
    std::vector<const Graphic*> visibles() const {
        std::vector<const Graphic*> r;
        for (const Graphic* g : rotulos())
            if (item.labels().shown(g))
                r.push_back(g);
        return r;
    }
    // The pictures that keep labels off them, on the screen.
    std::vector<QRectF> dibujos() const {
        std::vector<QRectF> r;
        for (const Graphic* g : pantalla.myGraphicsLayer()->graphics()) {
            const auto* imagen = qobject_cast<const PictureMarkerSymbol*>(g->symbol());
            if (imagen && !imagen->image().isNull() && g->labelObstacle())
                r.push_back(imagen->footprint().translated(enPantalla(g)));
        }
        return r;
    }
};

// How far a box lies from a point: 0 inside it.
double distancia(const QRectF& caja, QPointF p) {
    const double dx = std::max({caja.left() - p.x(), 0.0, p.x() - caja.right()});
    const double dy = std::max({caja.top() - p.y(), 0.0, p.y() - caja.bottom()});
    return std::hypot(dx, dy);
}

struct Caso {
    const char* nombre;
    const std::vector<Lugar>* lugares;
    bool escuelas;
    QSizeF tamano;
    // Levels zoomed out from the fitted view.
    int nivelesFuera;
    // The place whose label matters most: the most routes, then the smallest id.
    qint64 primero;
};

void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nombre;
}

class Rotulos : public ::testing::TestWithParam<Caso> {};

TEST_P(Rotulos, NoSeSolapanYSeQuedanJuntoASuPunto) {
    const Caso& caso = GetParam();
    Mapa mapa(*caso.lugares, caso.escuelas, caso.tamano);
    if (caso.nivelesFuera > 0) {
        mapa.item.zoomAt(std::exp2(-caso.nivelesFuera),
                         QPointF(caso.tamano.width() / 2, caso.tamano.height() / 2));
        mapa.pintar();
    }
    const LabelPlacer& capa = mapa.item.labels();
    const std::vector<const Graphic*> visibles = mapa.visibles();
    ASSERT_FALSE(visibles.empty());
    for (std::size_t i = 0; i < visibles.size(); ++i) {
        const QRectF caja = capa.box(visibles[i]);
        const QString texto = static_cast<const TextSymbol*>(visibles[i]->symbol())->text();
        for (std::size_t j = i + 1; j < visibles.size(); ++j)
            EXPECT_FALSE(caja.intersects(capa.box(visibles[j])))
                << qPrintable(texto) << " / "
                << qPrintable(static_cast<const TextSymbol*>(visibles[j]->symbol())->text());
        for (const QRectF& dibujo : mapa.dibujos())
            EXPECT_FALSE(caja.intersects(dibujo)) << qPrintable(texto);
        EXPECT_LE(distancia(caja, mapa.enPantalla(visibles[i])), LabelPlacer::kReach)
            << qPrintable(texto);
        // The box drawn is the label's own, moved as a whole.
        const QRectF propia =
            visibles[i]->symbol()->footprint().translated(mapa.enPantalla(visibles[i]));
        EXPECT_EQ(caja.size(), propia.size());
        EXPECT_EQ(caja.topLeft(), propia.topLeft() + capa.shift(visibles[i]));
        // The fitted view leaves room for the labels where their symbols put them; one moved
        // beside its marker must not then be cut by the screen's edge.
        if (caso.nivelesFuera == 0) {
            EXPECT_TRUE(QRectF(QPointF(0, 0), caso.tamano).contains(caja)) << qPrintable(texto);
        }
    }
    bool primeroVisto = false;
    for (const Graphic* g : visibles)
        if (const auto* objeto = g->attributes();
            objeto && objeto->property("id").toLongLong() == caso.primero)
            primeroVisto = true;
    EXPECT_TRUE(primeroVisto);

    // A pixel of drag shows the same labels in the same spots.
    std::vector<std::pair<const Graphic*, QPointF>> antes;
    for (const Graphic* g : visibles)
        antes.emplace_back(g, capa.shift(g));
    for (const QPointF paso : {QPointF(1, 0), QPointF(0, -1)}) {
        mapa.item.panBy(paso);
        mapa.pintar();
        std::vector<std::pair<const Graphic*, QPointF>> despues;
        for (const Graphic* g : mapa.visibles())
            despues.emplace_back(g, capa.shift(g));
        EXPECT_EQ(despues, antes);
    }
}

const Caso kCasos[] = {
    {"EscuelasTelefono", &kEscuelas, true, {360, 588}, 0, 1},
    {"EscuelasTelefonoUnNivelFuera", &kEscuelas, true, {360, 588}, 1, 1},
    {"EscuelasTableta", &kEscuelas, true, {800, 1106}, 0, 1},
    {"EscuelasTabletaUnNivelFuera", &kEscuelas, true, {800, 1106}, 1, 1},
    {"SectoresTelefono", &kSectoresGarza, false, {360, 588}, 0, 101},
    {"SectoresTelefonoUnNivelFuera", &kSectoresGarza, false, {360, 588}, 1, 101},
    {"SectoresTableta", &kSectoresGarza, false, {800, 1106}, 0, 101},
    {"SectoresTabletaUnNivelFuera", &kSectoresGarza, false, {800, 1106}, 1, 101},
};

INSTANTIATE_TEST_SUITE_P(MapasDeLaDemo, Rotulos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.nombre);
                         });

// A tap follows what the frame draws: a shown label is tapped where the layout put it, even
// beside its marker; where a label was moved from or is hidden nothing answers for it, and
// the marker of a hidden label still opens its place.
TEST(Rotulos, UnToqueDaEnElRotuloDondeSeDibujaYEnNadaDondeNoSeDibuja) {
    int movidos = 0;
    int ocultos = 0;
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.nombre);
        Mapa mapa(*caso.lugares, caso.escuelas, caso.tamano);
        mapa.item.zoomAt(std::exp2(-caso.nivelesFuera),
                         QPointF(caso.tamano.width() / 2, caso.tamano.height() / 2));
        mapa.pintar();
        const LabelPlacer& capa = mapa.item.labels();
        // Whether a tap at `p` would meet any picture or shown label drawn there.
        const auto libre = [&](QPointF p) {
            const double t = GraphicsLayer::tapTolerance;
            for (const QRectF& dibujo : mapa.dibujos())
                if (dibujo.adjusted(-t, -t, t, t).contains(p))
                    return false;
            for (const Graphic* g : mapa.visibles())
                if (capa.box(g).adjusted(-t, -t, t, t).contains(p))
                    return false;
            return true;
        };
        for (const Graphic* g : mapa.rotulos()) {
            const QString texto = static_cast<const TextSymbol*>(g->symbol())->text();
            const QPointF suSitio =
                g->symbol()->footprint().translated(mapa.enPantalla(g)).center();
            if (capa.shown(g)) {
                EXPECT_EQ(mapa.item.tapAt(capa.box(g).center()), g) << qPrintable(texto);
                if (capa.shift(g) == QPointF() || !libre(suSitio))
                    continue;
                ++movidos;
                EXPECT_EQ(mapa.item.tapAt(suSitio), nullptr) << qPrintable(texto);
                continue;
            }
            // The picture drawn just before the label at its point is its marker.
            const auto& todos = mapa.pantalla.myGraphicsLayer()->graphics();
            const Graphic* marcador = todos.at(todos.indexOf(g) - 1);
            const Graphic* tocado = mapa.item.tapAt(
                marcador->symbol()->footprint().translated(mapa.enPantalla(marcador)).center());
            ASSERT_NE(tocado, nullptr) << qPrintable(texto);
            if (tocado == marcador)
                ++ocultos;
            EXPECT_NE(tocado, g) << qPrintable(texto);
            if (libre(suSitio)) {
                EXPECT_EQ(mapa.item.tapAt(suSitio), nullptr) << qPrintable(texto);
            }
        }
    }
    // The demo maps do move and hide labels, so both kinds of tap were tried.
    EXPECT_GT(movidos, 0);
    EXPECT_GT(ocultos, 0);
}

// Five places a couple of hundred metres apart: from far away their markers stand on one another
// and there is not room beside them for every label, so some are hidden, never the one with the
// most routes; close in, every label shows again.
TEST(Rotulos, UnRotuloSinSitioSeOcultaHastaQueAcercarseLeDejaSitio) {
    const std::vector<Lugar> juntos = {{1, "Risco Chico", -6.2445, 39.3610, 1},
                                       {2, "Risco Grande", -6.2425, 39.3630, 5},
                                       {3, "Placa Alta", -6.2465, 39.3630, 2},
                                       {4, "Placa Baja", -6.2425, 39.3590, 3},
                                       {5, "El Muro", -6.2465, 39.3590, 4}};
    Mapa mapa(juntos, true, {360, 588});
    mapa.item.zoomAt(8, QPointF(180, 294));
    mapa.pintar();
    EXPECT_EQ(mapa.visibles().size(), juntos.size());
    mapa.item.zoomAt(1.0 / 256, QPointF(180, 294));
    mapa.pintar();
    const std::vector<const Graphic*> lejos = mapa.visibles();
    EXPECT_LT(lejos.size(), juntos.size());
    EXPECT_TRUE(std::any_of(lejos.begin(), lejos.end(), [](const Graphic* g) {
        return g->attributes()->property("id").toLongLong() == 2;
    }));
    mapa.item.zoomAt(256, QPointF(180, 294));
    mapa.pintar();
    EXPECT_EQ(mapa.visibles().size(), juntos.size());
}

// The device marker standing on a place's label moves it nowhere and hides nothing.
TEST(Rotulos, ElMarcadorDelMovilNoApartaNiOcultaElRotuloDeUnLugar) {
    Mapa mapa({kEscuelas[0], kEscuelas[5]}, true, {360, 588});
    const Graphic* rotulo = mapa.rotulos().front();
    ASSERT_TRUE(mapa.item.labels().shown(rotulo));
    const QRectF antes = mapa.item.labels().box(rotulo);
    const QPointF encima = mapa.item.viewport().toPlane(antes.center());
    Graphic* movil = MapaUtilidades::getInstance()->dibujaHito(
        PuntoGPS(0, 0), QString(MapaUtilidades::ICONO_GPS), QString());
    ASSERT_TRUE(movil);
    movil->setLabelObstacle(false);
    movil->setPoint(encima);
    mapa.pintar();
    ASSERT_TRUE(mapa.item.labels().shown(rotulo));
    EXPECT_EQ(mapa.item.labels().box(rotulo), antes);
}

} // namespace
