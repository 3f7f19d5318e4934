#include "VentanaDeGuia.h"

#include "app/Ajustes.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/MapItem.h"
#include "platform/MapView.h"
#include "platform/SimpleLineSymbol.h"
#include "platform/TabbedShell.h"
#include "platform/TextSymbol.h"
#include "platform/ViewNavigator.h"
#include "views/VentanaPrincipal.h"
#include "views/VistaMapa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The demo guide's three maps as a user first sees them, on a phone and on a tablet: every
// marker, label and track the model fitted the map to lies whole inside the map's view, clear of
// the controls over it.
class AjusteMapasQmlTest : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override {
        const QString demo =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("guia"));
        ASSERT_TRUE(QFileInfo::exists(QDir(demo).filePath(QStringLiteral("bdEscalada.db"))));
        QQuickStyle::setStyle(QStringLiteral("Material"));
        fixture::instalarAjustes(demo, datos.path());
        Ajustes ajustes = Ajustes::actuales();
        ajustes.servidorComentarios = QUrl(QStringLiteral("http://127.0.0.1:1"));
        ajustes.servidorTeselas = QUrl(QStringLiteral("http://127.0.0.1:1"));
        Ajustes::instalar(ajustes);
        ventana = std::make_unique<VentanaPrincipal>(160);
        QString error;
        ASSERT_TRUE(ventana->abrir(error)) << qPrintable(error);
        ventana->ventana()->resize(GetParam());
        ventana->ventana()->show();
        ASSERT_TRUE(espera::hasta([this] { return ventana->splashTerminado(); }, 15000));
        ASSERT_TRUE(espera::hastaBarreraLibre());
        ASSERT_NE(Guia::getInstance()->getEscuela(1), nullptr);
    }

    void TearDown() override {
        if (ventana)
            ventana->aplicacion().guia()->deactivate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(espera::hastaBarreraLibre());
        ventana.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ViewNavigator* guia() { return ventana->aplicacion().guia(); }

    void mostrar(const QString& tipo, QObject* datosPantalla) {
        guia()->push(tipo, datosPantalla);
        ASSERT_NE(guia()->activeView(), nullptr) << qPrintable(guia()->lastError());
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }

    // The map item of the map screen now shown, once the page has given it the width of the
    // screen pane (the window's, less the list beside it on a tablet).
    MapItem* mapaColocado() {
        auto* pagina = qobject_cast<QQuickItem*>(guia()->activeItem());
        auto* mapa = qobject_cast<MapItem*>(llamado(pagina, QStringLiteral("mapa")));
        auto* panel = ventana->ventana()->findChild<QQuickItem*>(QStringLiteral("contenido"));
        const bool colocado = espera::hasta(
            [&] {
                const double ancho = panel ? panel->width() : 0;
                return mapa && ancho > 0 && mapa->width() == ancho && mapa->height() > 0 &&
                       mapa->height() < GetParam().height();
            },
            5000);
        EXPECT_TRUE(colocado) << "the map was never laid out";
        return colocado ? mapa : nullptr;
    }

    // Where a graphic's symbol is drawn in the map item.
    static QRectF dibujado(const MapViewport& vista, const Graphic& g) {
        if (const auto* linea = qobject_cast<const SimpleLineSymbol*>(g.symbol())) {
            QRectF caja;
            for (const Geometry::Path& camino : g.geometry().paths())
                for (const QPointF& p : camino)
                    caja = caja.united(QRectF(vista.toScreen(p), QSizeF(0, 0.001)));
            const double medio = linea->width() / 2;
            return caja.adjusted(-medio, -medio, medio, medio);
        }
        return g.symbol()->footprint().translated(vista.toScreen(g.point()));
    }

    // Every graphic that carries a guide object (all but the device marker and its empty label,
    // which the fitting leaves out) is drawn inside the map.
    void todoDentro(const QString& que) {
        MapItem* mapa = mapaColocado();
        ASSERT_NE(mapa, nullptr) << qPrintable(que);
        const MapViewport vista = mapa->viewport();
        const QRectF marco(QPointF(0, 0), mapa->size());
        // The controls over the map: the graphics stay clear of them too.
        QList<QRectF> controles;
        for (const char* nombre : {"botonCentrar", "escala"}) {
            QQuickItem* control = llamado(mapa, QString::fromLatin1(nombre));
            ASSERT_NE(control, nullptr) << nombre;
            controles << control->mapRectToItem(mapa, control->boundingRect());
        }
        int comprobados = 0;
        for (const Graphic* g : mapa->map()->myGraphicsLayer()->graphics()) {
            if (!g->attributes() || !g->symbol())
                continue;
            const QRectF caja = dibujado(vista, *g);
            if (caja.isEmpty())
                continue;
            ++comprobados;
            EXPECT_TRUE(marco.contains(caja))
                << qPrintable(que) << ": a graphic at " << caja.x() << "," << caja.y() << " "
                << caja.width() << "x" << caja.height() << " outside " << marco.width() << "x"
                << marco.height();
            for (const QRectF& control : controles)
                EXPECT_FALSE(control.intersects(caja))
                    << qPrintable(que) << ": a graphic at " << caja.x() << "," << caja.y()
                    << " under a control at " << control.x() << "," << control.y();
        }
        EXPECT_GT(comprobados, 0) << qPrintable(que);
    }

    // The names of the places whose labels the map's last frame left out, once it has drawn
    // one; a frame that shows them all ends the wait early.
    QStringList sinRotulo(const QString& que) {
        MapItem* mapa = mapaColocado();
        EXPECT_NE(mapa, nullptr) << qPrintable(que);
        if (!mapa)
            return {QStringLiteral("no map")};
        QStringList ocultos;
        espera::hasta(
            [&] {
                ocultos.clear();
                for (const Graphic* g : mapa->map()->myGraphicsLayer()->graphics()) {
                    const auto* texto = qobject_cast<const TextSymbol*>(g->symbol());
                    if (g->attributes() && texto && !mapa->labels().shown(g))
                        ocultos << texto->text();
                }
                return ocultos.isEmpty();
            },
            3000);
        return ocultos;
    }

    QTemporaryDir datos;
    std::unique_ptr<VentanaPrincipal> ventana;
};

TEST_P(AjusteMapasQmlTest, NoMarkerLabelOrTrackIsCutByTheEdge) {
    Escuela* escuela = Guia::getInstance()->getEscuela(1);
    ASSERT_NO_FATAL_FAILURE(mostrar(QStringLiteral("EscuelasMapaView"), nullptr));
    ASSERT_NO_FATAL_FAILURE(todoDentro(QStringLiteral("schools map")));

    // The school's and the sector's screens load what their maps draw.
    ASSERT_NO_FATAL_FAILURE(mostrar(QStringLiteral("EscuelaView"), escuela));
    ASSERT_NO_FATAL_FAILURE(mostrar(QStringLiteral("EscuelaMapaView"), escuela));
    ASSERT_NO_FATAL_FAILURE(todoDentro(QStringLiteral("school map")));

    Sector* sector = escuela->getSector(101);
    ASSERT_NE(sector, nullptr);
    ASSERT_NO_FATAL_FAILURE(mostrar(QStringLiteral("SectorView"), sector));
    ASSERT_NO_FATAL_FAILURE(mostrar(QStringLiteral("SectorMapaView"), sector));
    ASSERT_NO_FATAL_FAILURE(todoDentro(QStringLiteral("sector map")));
}

// As the maps first open, the fitted view has room for the name of every school and sector.
TEST_P(AjusteMapasQmlTest, EveryPlaceIsNamedOnTheFittedMaps) {
    Escuela* escuela = Guia::getInstance()->getEscuela(1);
    ASSERT_NO_FATAL_FAILURE(mostrar(QStringLiteral("EscuelasMapaView"), nullptr));
    EXPECT_EQ(sinRotulo(QStringLiteral("schools map")), QStringList{});
    ASSERT_NO_FATAL_FAILURE(mostrar(QStringLiteral("EscuelaView"), escuela));
    ASSERT_NO_FATAL_FAILURE(mostrar(QStringLiteral("EscuelaMapaView"), escuela));
    EXPECT_EQ(sinRotulo(QStringLiteral("school map")), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, AjusteMapasQmlTest,
                         ::testing::Values(QSize(360, 640), QSize(800, 1280)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return info.param.width() == 360 ? "Phone" : "Tablet";
                         });

} // namespace
