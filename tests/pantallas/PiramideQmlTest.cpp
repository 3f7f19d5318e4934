// The grade pyramid of the completed tab in a real 360 x 640 window: what it shows of a full
// logbook without any text over another, and how it follows ascents logged and deleted.
#include "VentanaDeGuia.h"

#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/PopUpRealizadaView.h"

#include <QFont>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Position of the completed tab in the shell; it picks both the tab to select and the navigator
// whose page is searched.
constexpr int pestanaRealizadas = 1;
// The tests count their ascent dates back from this day, so the month totals they expect do not
// depend on when they are run.
const QDate kHoy(2026, 3, 5);

// Routes of every kind of grade the pyramid orders: the top of the scale, letters and signs,
// a refined text, the Roman-shown grades, the unknown one and none at all.
QString guiaDeGrados() {
    // Ids run from 200 to 211 without a gap, so a test can reach each route as 200 + n % 12. The
    // rows go from the hardest grade down, the order the chart is expected to give. '5+' and '4'
    // are expected back as V+ and IV, while the routes with '?' and NULL share a single row.
    return fixture::esquemaGuia() + QStringLiteral(R"sql(
INSERT INTO escuelas VALUES (1, 'Peña Alta', 'Caliza gris');
INSERT INTO sectores VALUES (10, 1, 'La Proa', -6.301, 39.401, 450, 4, 6);
INSERT INTO vias VALUES
  (200, 10, 'Techo', '9a', 12, 1, -6.301, 39.401, 450, 3, 5),
  (201, 10, 'Arista', '8a+', 20, 2, -6.301, 39.401, 450, 3, 5),
  (202, 10, 'Placa', '7c+', 22, 3, -6.301, 39.401, 450, 3, 5),
  (203, 10, 'Diedro', '7a', 25, 4, -6.301, 39.401, 450, 3, 5),
  (204, 10, 'Fisura', '6c+', 25, 5, -6.301, 39.401, 450, 3, 5),
  (205, 10, 'Chimenea', '6b', 25, 6, -6.301, 39.401, 450, 3, 5),
  (206, 10, 'Laja', '6a+/6b', 25, 7, -6.301, 39.401, 450, 3, 5),
  (207, 10, 'Canal', '6a', 25, 8, -6.301, 39.401, 450, 3, 5),
  (208, 10, 'Rampa', '5+', 25, 9, -6.301, 39.401, 450, 3, 5),
  (209, 10, 'Escalón', '4', 25, 10, -6.301, 39.401, 450, 3, 5),
  (210, 10, 'Duda', '?', 25, 11, -6.301, 39.401, 450, 3, 5),
  (211, 10, 'Sin grado', NULL, 25, 12, -6.301, 39.401, 450, 3, 5);
)sql");
}

class PiramideQmlTest : public VentanaDeGuia {
protected:
    PiramideQmlTest() : VentanaDeGuia(guiaDeGrados()) {}

    void SetUp() override {
        PopUpRealizadaView::setHoy([] { return kHoy; });
    }
    void TearDown() override {
        // The views of all tabs are deactivated before the base class runs its own teardown.
        for (int i = 0; i < aplicacion.tabs()->length(); ++i)
            aplicacion.tabs()->navigator(i)->deactivate();
        VentanaDeGuia::TearDown();
        // The date hook is static and would outlive this test, so it is emptied for the next one.
        PopUpRealizadaView::setHoy({});
    }

    // Starts the app with a logbook already filled by `anotar` and leaves it on the completed tab.
    // The ascents are logged once the data is ready and before the window opens, so the page is
    // first shown with them in place. Each wait lets pending work finish before the next step
    // relies on it. A failed assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void abrirRealizadas(const std::function<void(Usuario*)>& anotar) {
        ASSERT_NO_FATAL_FAILURE(sinServicioDeComentarios());
        ASSERT_TRUE(fixture::arrancarHastaReady());
        Usuario::getInstance()->setUsuarioNuevo(false);
        anotar(Usuario::getInstance());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        ASSERT_NO_FATAL_FAILURE(abrirVentana());
        aplicacion.arrancar();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        aplicacion.tabs()->setSelectedIndex(pestanaRealizadas);
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }

    QQuickItem* paginaRealizadas() {
        return qobject_cast<QQuickItem*>(
            aplicacion.tabs()->navigator(pestanaRealizadas)->activeItem());
    }
    // Looked up again on each call, so no pointer is kept from one state of the page to the next.
    QQuickItem* piramide() { return llamado(paginaRealizadas(), QStringLiteral("piramide")); }

    // The texts of the visible items named `nombre` in the pyramid, top to bottom.
    QStringList textos(const QString& nombre) {
        // With no pyramid, or a hidden one, the list stays empty, which lets a test poll this
        // method until the rows appear. Items are sorted by their height in the scene because the
        // order of children need not be the order on screen. Items at the same height may come in
        // either order, so labels set side by side are best checked with contains().
        QList<QQuickItem*> items;
        if (QQuickItem* raiz = piramide())
            reunir(
                raiz, [&](QQuickItem* i) { return i->objectName() == nombre; }, items);
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        QStringList t;
        for (QQuickItem* i : items)
            t << i->property("text").toString();
        return t;
    }

    static void reunir(QQuickItem* item, const std::function<bool(QQuickItem*)>& cumple,
                       QList<QQuickItem*>& items) {
        // A hidden item ends the search of its whole branch, root included. Matches are appended
        // in depth-first order, and `items` is not cleared first.
        if (!item->isVisible())
            return;
        if (cumple(item))
            items << item;
        for (QQuickItem* hijo : item->childItems())
            reunir(hijo, cumple, items);
    }
};

// Where the glyphs of a text item are drawn, in the scene: its content's size placed in its box
// by its alignment.
QRectF dondeSePinta(QQuickItem* texto) {
    // The drawn size is capped at the item's own box. In a box 100 wide, content 40 wide starts at
    // 60 when aligned right, at 30 when centred and at 0 otherwise; the vertical axis works alike.
    // Comparing whole boxes instead would report overlaps between the empty parts of wide labels.
    const double ancho = std::min(texto->property("contentWidth").toDouble(), texto->width());
    const double alto = std::min(texto->property("contentHeight").toDouble(), texto->height());
    const int h = texto->property("horizontalAlignment").toInt();
    const int v = texto->property("verticalAlignment").toInt();
    const double x = h == Qt::AlignRight     ? texto->width() - ancho
                     : h == Qt::AlignHCenter ? (texto->width() - ancho) / 2
                                             : 0;
    const double y = v == Qt::AlignBottom    ? texto->height() - alto
                     : v == Qt::AlignVCenter ? (texto->height() - alto) / 2
                                             : 0;
    return texto->mapRectToScene(QRectF(x, y, ancho, alto));
}

TEST_F(PiramideQmlTest, AFullLogbookShowsEveryLabelWholeAndNoneOverAnotherOnAPhone) {
    // Every grade in every climbing type, one the app does not store among them, over the last
    // twelve months, with one month of more than nine ascents.
    ASSERT_NO_FATAL_FAILURE(abrirRealizadas([](Usuario* u) {
        const QStringList tipos = {"OS", "FL", "RP", "TR", "vista"};
        // Each of the 12 routes gets four ascents, and since 12 and 5 share no factor, those four
        // are of different types. The first twelve ascents fall on 2 to 5 March, three a day. From
        // i = 12 they go back a week at a time, from 84 days (11 December 2025) to 329 days (10
        // April 2025), so March keeps exactly twelve.
        for (int i = 0; i < 48; ++i) {
            const QDate dia = i < 12 ? kHoy.addDays(-(i % 4)) : kHoy.addDays(-(i * 7));
            u->addViaCompletada(200 + i % 12, tipos.at(i % tipos.size()),
                                dia.toString(Qt::ISODate));
        }
    }));
    // Twelve routes make eleven rows, because the unknown grade and the missing one are counted
    // together.
    ASSERT_TRUE(espera::hasta(
        [&] {
            return piramide() && piramide()->isVisible() && textos("gradoPiramide").size() == 11;
        },
        5000));
    EXPECT_EQ(textos("gradoPiramide"), (QStringList{"9a", "8a+", "7c+", "7a", "6c+", "6b", "6a+/6b",
                                                    "6a", "V+", "IV", "?"}));
    // The last row adds the four ascents of the '?' route to the four of the route without a
    // grade: 8.
    EXPECT_EQ(textos("cuentaPiramide"),
              (QStringList{"4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "8"}));
    EXPECT_TRUE(textos("nombreMes").contains("mar"));
    EXPECT_TRUE(textos("cuentaMes").contains("12")) << qPrintable(textos("cuentaMes").join(' '));

    QList<QQuickItem*> etiquetas;
    reunir(
        piramide(),
        [](QQuickItem* i) {
            return i->inherits("QQuickText") && !i->property("text").toString().isEmpty();
        },
        etiquetas);
    // Guards the loop below, which would pass without checking anything if no labels were
    // collected.
    ASSERT_GT(etiquetas.size(), 30);
    const auto quien = [](QQuickItem* i) {
        return (i->objectName() + " '" + i->property("text").toString() + "'").toStdString();
    };
    for (int a = 0; a < etiquetas.size(); ++a) {
        const QRectF caja = dondeSePinta(etiquetas[a]);
        EXPECT_GE(caja.left(), 0) << quien(etiquetas[a]);
        EXPECT_LE(caja.right(), 360) << quien(etiquetas[a]);
        EXPECT_FALSE(etiquetas[a]->property("truncated").toBool()) << quien(etiquetas[a]);
        EXPECT_GE(etiquetas[a]->property("font").value<QFont>().pixelSize(), 12)
            << quien(etiquetas[a]);
        // Starting at a + 1 compares each pair once. Rectangles that only share an edge do not
        // count as intersecting.
        for (int b = a + 1; b < etiquetas.size(); ++b)
            EXPECT_FALSE(caja.intersects(dondeSePinta(etiquetas[b])))
                << quien(etiquetas[a]) << " and " << quien(etiquetas[b]);
    }
}

TEST_F(PiramideQmlTest, FollowsEveryAscentLoggedOrDeletedAndAnEmptyLogbookShowsNoChart) {
    ASSERT_NO_FATAL_FAILURE(abrirRealizadas([](Usuario*) {}));
    QQuickItem* vacio = llamado(paginaRealizadas(), QStringLiteral("textoVacio"));
    ASSERT_NE(vacio, nullptr);
    ASSERT_TRUE(espera::hasta([&] { return vacio->isVisible(); }, 5000));
    // The chart item exists even with nothing logged; it is hidden rather than missing.
    ASSERT_NE(piramide(), nullptr);
    EXPECT_FALSE(piramide()->isVisible());

    Usuario* usuario = Usuario::getInstance();
    // Two ascents of the 6a route and one of the 7a, in mixed order and in three different months,
    // so the expected 7a over 6a can come neither from the counts nor from the order of logging.
    usuario->addViaCompletada(207, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
    usuario->addViaCompletada(203, QStringLiteral("OS"), QStringLiteral("2026-02-14"));
    usuario->addViaCompletada(207, QStringLiteral("FL"), QStringLiteral("2025-11-20"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_TRUE(espera::hasta([&] { return textos("gradoPiramide").size() == 2; }, 5000));
    EXPECT_EQ(textos("gradoPiramide"), (QStringList{"7a", "6a"}));
    EXPECT_EQ(textos("cuentaPiramide"), (QStringList{"1", "2"}));
    EXPECT_FALSE(vacio->isVisible());

    // The delete button of the 7a's row takes its grade off the pyramid.
    const auto borrar = [&](qint64 idVia) {
        const ListaObjetos* lista = usuario->listaViasCompletadas();
        for (QObject* o : lista->objetos())
            if (static_cast<Via*>(o)->id() == idVia) {
                QQuickItem* fila = nullptr;
                // The row may appear some time after its ascent is listed, so the search is
                // repeated. The result of the wait is ignored because `fila` itself is checked
                // next.
                espera::hasta([&] { return (fila = filaDe(paginaRealizadas(), o)) != nullptr; },
                              5000);
                ASSERT_NE(fila, nullptr);
                tocar(llamado(fila, QStringLiteral("botonEliminar")));
                ASSERT_TRUE(espera::hastaBarreraLibre());
                // Leaves at once: the tap has changed the list this loop is walking, so going on
                // could use a stale position.
                return;
            }
        FAIL() << "no ascent of route " << idVia;
    };
    ASSERT_NO_FATAL_FAILURE(borrar(203));
    ASSERT_TRUE(espera::hasta([&] { return textos("gradoPiramide").size() == 1; }, 5000));
    EXPECT_EQ(textos("gradoPiramide"), QStringList{"6a"});
    EXPECT_EQ(textos("cuentaPiramide"), QStringList{"2"});

    // The route was logged twice and each call deletes one ascent, so two calls are needed. The
    // second would reach FAIL if the first had removed both.
    ASSERT_NO_FATAL_FAILURE(borrar(207));
    ASSERT_NO_FATAL_FAILURE(borrar(207));
    ASSERT_TRUE(espera::hasta([&] { return vacio->isVisible(); }, 5000));
    EXPECT_FALSE(piramide()->isVisible());
}

} // namespace
