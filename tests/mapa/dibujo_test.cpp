/*
 * Checks what the drawing service puts on the graphics layer of the current screen: markers with
 * their labels, tracks, and the picture chosen for a screen density. Constructing a
 * PantallaDePrueba makes it the current screen, and calls on the single MapaUtilidades then add
 * graphics to its layer, where the tests read them back through their symbols and geometry. The
 * density override, the installed settings and DatosView's viewActual are shared by the whole
 * process, so tests that change them set the state they need first.
 */
#include "PantallaDePrueba.h"

#include "app/Ajustes.h"
#include "geo/MapaUtilidades.h"
#include "model/TextoCorto.h"
#include "platform/DensidadPantalla.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/SimpleLineSymbol.h"
#include "platform/TextSymbol.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Longitude comes first. Comparing with this result checks that a drawing stands at the projected
// place, not that the projection itself is right.
QPointF plano(double longitud, double latitud) {
    const auto p = MapaUtilidades::proyectarWebMercator(longitud, latitud);
    return {p.x, p.y};
}

// Marker pictures whose pixel size tells the density they were made for (a tenth of it).
class Dibujo : public ::testing::Test {
protected:
    // Writes pictures of 16, 24 and 32 pixels for the school kind alone; other kinds have no file
    // here, which SinObjetoYSinImagen relies on. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(iconos.isValid());
        for (const int densidad : {160, 240, 320}) {
            QImage imagen(densidad / 10, densidad / 10, QImage::Format_ARGB32);
            imagen.fill(Qt::red);
            ASSERT_TRUE(
                imagen.save(iconos.filePath(QStringLiteral("iconoEscuela%1.png").arg(densidad))));
        }
        // The service is one shared instance, so every test of the fixture points it at its own
        // temporary folder.
        MapaUtilidades::getInstance()->cargarIconos(iconos.path());
        // Fixes the density so that results don't depend on the machine's screen or on the
        // settings another test installed.
        DensidadPantalla::sustituir(160);
    }
    // Zero lifts the override, and the density comes from the settings again.
    void TearDown() override { DensidadPantalla::sustituir(0); }

    GraphicsLayer* capa() const { return pantalla.myGraphicsLayer(); }

    // Declared first and so destroyed last: the folder outlives the screen whose markers were made
    // from its files.
    QTemporaryDir iconos;
    PantallaDePrueba pantalla;
    MapaUtilidades* mapa = MapaUtilidades::getInstance();
};

// The nearest density wins, and a tie goes to the denser picture: 200 lies halfway between 160 and
// 240 and takes 240, 199 still takes 160, and 280 takes 320. Below 160 and above 320 the end
// pictures serve.
TEST_F(Dibujo, LaDensidadEligeLaImagen) {
    const struct {
        int dpi;
        const char* archivo;
        int lado; // pixels
    } casos[] = {
        {120, "iconoEscuela160.png", 16}, {160, "iconoEscuela160.png", 16},
        {199, "iconoEscuela160.png", 16}, {200, "iconoEscuela240.png", 24},
        {279, "iconoEscuela240.png", 24}, {280, "iconoEscuela320.png", 32},
        {320, "iconoEscuela320.png", 32}, {640, "iconoEscuela320.png", 32},
    };
    for (const auto& c : casos) {
        // Set before drawing, because the marker is checked for the picture that fits the density
        // in force when it was made.
        DensidadPantalla::sustituir(c.dpi);
        Graphic* marcador =
            mapa->dibujaHito(PuntoGPS(-6.3, 39.4), MapaUtilidades::ICONO_ESCUELA, {});
        ASSERT_NE(marcador, nullptr);
        auto* simbolo = qobject_cast<PictureMarkerSymbol*>(marcador->symbol());
        ASSERT_NE(simbolo, nullptr) << c.dpi;
        EXPECT_TRUE(simbolo->source().endsWith(QLatin1String(c.archivo))) << c.dpi << " dpi";
        EXPECT_EQ(simbolo->image().width(), c.lado) << c.dpi << " dpi";
        EXPECT_TRUE(simbolo->smooth());
        // Every variant takes the room of the 160-dpi picture on the map.
        EXPECT_DOUBLE_EQ(simbolo->footprint().width(), 16) << c.dpi << " dpi";
    }
}

TEST_F(Dibujo, LosMarcadoresDeUnTipoCompartenSuImagen) {
    // Loaded premultiplied, as the map blends it, so that no marker needs a copy of its own.
    const Graphic* a = mapa->dibujaHito(PuntoGPS(-6.3, 39.4), MapaUtilidades::ICONO_ESCUELA, {});
    const Graphic* b = mapa->dibujaHito(PuntoGPS(-6.2, 39.5), MapaUtilidades::ICONO_ESCUELA, {});
    ASSERT_TRUE(a && b);
    const auto* sa = qobject_cast<const PictureMarkerSymbol*>(a->symbol());
    const auto* sb = qobject_cast<const PictureMarkerSymbol*>(b->symbol());
    ASSERT_TRUE(sa && sb);
    EXPECT_EQ(sa->image().format(), QImage::Format_ARGB32_Premultiplied);
    // Equal cache keys mean the same pixel data, not just equal pixels. At ratio 1 the 16-pixel
    // picture needs no scaling, so imageFor hands back the loaded image itself.
    EXPECT_EQ(sa->imageFor(1).cacheKey(), sb->imageFor(1).cacheKey());
    EXPECT_EQ(sa->imageFor(1).cacheKey(), sa->image().cacheKey());
}

// An override other than zero beats the installed setting: 250 from the settings, 330 while
// overridden, then 250 again once zero lifts it.
TEST(DensidadPantalla, ElAjusteManda) {
    Ajustes a;
    a.densidad = 250;
    Ajustes::instalar(a);
    EXPECT_EQ(DensidadPantalla::dpi(), 250);
    DensidadPantalla::sustituir(330);
    EXPECT_EQ(DensidadPantalla::dpi(), 330);
    DensidadPantalla::sustituir(0);
    EXPECT_EQ(DensidadPantalla::dpi(), 250);
}

// An empty name still adds a label graphic, so a marker always brings two graphics; what changes
// is that the label has no background and stays fully opaque.
TEST_F(Dibujo, HitoConYSinEtiqueta) {
    const struct {
        const char* etiqueta;
        bool fondo;
        double opacidad;
    } casos[] = {{"", false, 1.0}, {"Peña Alta", true, 0.8}};
    for (const auto& c : casos) {
        // Starts from an empty layer, so that the count of 2 and the positions 0 and 1 belong to
        // this case.
        mapa->vaciarMapa();
        QObject escuela;
        Graphic* marcador =
            mapa->dibujaHito(PuntoGPS(-6.3, 39.4, 900, 5), MapaUtilidades::ICONO_ESCUELA,
                             QString::fromUtf8(c.etiqueta), &escuela);
        ASSERT_EQ(capa()->count(), 2) << c.etiqueta;
        // The marker first, so that its label lies above it.
        EXPECT_EQ(capa()->graphics().at(0), marcador);
        EXPECT_NE(qobject_cast<PictureMarkerSymbol*>(marcador->symbol()), nullptr);
        const Graphic* rotulo = capa()->graphics().at(1);
        auto* texto = qobject_cast<TextSymbol*>(rotulo->symbol());
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(texto->text(), QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(texto->fontFamily(), QStringLiteral("Nilland-ExtraBold"));
        EXPECT_EQ(texto->yOffset(), -30);
        EXPECT_EQ(texto->background(), c.fondo) << c.etiqueta;
        if (c.fondo) {
            // The mask drops the alpha byte: the colour must be white, while opacity is checked on
            // its own below.
            EXPECT_EQ(texto->backgroundColor().rgb() & 0xFFFFFF, 0xFFFFFFu);
        }
        EXPECT_DOUBLE_EQ(texto->opacity(), c.opacidad) << c.etiqueta;
        EXPECT_EQ(marcador->attributes(), &escuela);
        EXPECT_EQ(rotulo->attributes(), &escuela);
        // The 900 and 5 given with the position have no effect on where the marker stands.
        EXPECT_EQ(marcador->point(), plano(-6.3, 39.4));
        EXPECT_EQ(rotulo->point(), marcador->point());
        // 102100 is the well-known identifier of Web Mercator, the plane the points were projected
        // to.
        EXPECT_EQ(marcador->geometry().spatialReference(), 102100);
        // Emptied while escuela still exists, so that no graphic on the layer refers to an object
        // that has gone.
        mapa->vaciarMapa();
    }
}

// A label is drawn whole and measured on every paint: a name of any length is cut first.
TEST_F(Dibujo, UnaEtiquetaEnormeSeCorta) {
    // Five characters repeated 200,000 times make a name of one million.
    const QString enorme = QStringLiteral("Peña ").repeated(200'000);
    mapa->dibujaHito(PuntoGPS(-6.3, 39.4), MapaUtilidades::ICONO_ESCUELA, enorme);
    ASSERT_EQ(capa()->count(), 2);
    auto* texto = qobject_cast<TextSymbol*>(capa()->graphics().at(1)->symbol());
    ASSERT_NE(texto, nullptr);
    // The limit includes the ellipsis, so kRotulo - 1 characters of the name remain; chopped(1)
    // takes the ellipsis off to compare them with its start.
    EXPECT_EQ(texto->text().size(), TextoCorto::kRotulo);
    EXPECT_TRUE(enorme.startsWith(texto->text().chopped(1)));
    EXPECT_TRUE(texto->text().endsWith(QChar(u'…')));
    EXPECT_TRUE(texto->background());
    mapa->vaciarMapa();
}

TEST_F(Dibujo, SinObjetoYSinImagen) {
    // The device marker carries no object; the kind has no picture in this folder.
    Graphic* marcador = mapa->dibujaHito(PuntoGPS(), MapaUtilidades::ICONO_GPS, {});
    ASSERT_NE(marcador, nullptr);
    EXPECT_EQ(marcador->attributes(), nullptr);
    EXPECT_EQ(capa()->graphics().at(1)->attributes(), nullptr);
    // A default position projects to the origin, with a tolerance because the projection's
    // floating-point arithmetic need not give an exact zero.
    EXPECT_NEAR(marcador->point().x(), 0, 1e-6);
    EXPECT_NEAR(marcador->point().y(), 0, 1e-6);
    auto* simbolo = qobject_cast<PictureMarkerSymbol*>(marcador->symbol());
    // A missing picture doesn't stop the drawing: the marker is added with a null image, and its
    // source still names the file for 160 dpi.
    EXPECT_TRUE(simbolo->image().isNull());
    EXPECT_TRUE(simbolo->source().endsWith(QLatin1String("iconoGPS160.png")));
}

TEST_F(Dibujo, DibujarDosVecesAnadeDosVecesYVaciarQuitaTodo) {
    QPointer<Graphic> primero = mapa->dibujaHito(PuntoGPS(-6.3, 39.4), MapaUtilidades::ICONO_SECTOR,
                                                 QStringLiteral("Cueva"));
    mapa->dibujaHito(PuntoGPS(-6.3, 39.4), MapaUtilidades::ICONO_SECTOR, QStringLiteral("Cueva"));
    mapa->dibujaRecorrido({PuntoGPS(-6.3, 39.4), PuntoGPS(-6.31, 39.41)});
    // Two graphics for each marker and one for the track: 2 + 2 + 1. Equal drawings are not
    // merged.
    EXPECT_EQ(capa()->count(), 5);

    mapa->vaciarMapa();
    EXPECT_EQ(capa()->count(), 0);
    // The graphics leave the layer at once but are deleted later; no event loop runs here, so the
    // pending deletions are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primero.isNull());

    mapa->dibujaHito(PuntoGPS(-6.3, 39.4), MapaUtilidades::ICONO_SECTOR, QStringLiteral("Cueva"));
    EXPECT_EQ(capa()->count(), 2);
}

TEST_F(Dibujo, Recorrido) {
    QObject sector;
    // The longitudes go east and then back west, so a path that sorted its points would fail; the
    // third value of each point doesn't enter the path.
    const QList<PuntoGPS> puntos = {PuntoGPS(-6.30, 39.40, 700), PuntoGPS(-6.29, 39.41, 720),
                                    PuntoGPS(-6.31, 39.39, 650)};
    Graphic* linea = mapa->dibujaRecorrido(puntos, &sector);
    ASSERT_NE(linea, nullptr);
    ASSERT_EQ(capa()->graphics(), QList<Graphic*>{linea});
    EXPECT_EQ(linea->attributes(), &sector);
    EXPECT_EQ(linea->geometry().type(), Geometry::Type::Polyline);
    EXPECT_EQ(linea->geometry().spatialReference(), 102100);
    ASSERT_EQ(linea->geometry().paths().size(), 1);
    EXPECT_EQ(linea->geometry().paths().at(0),
              (Geometry::Path{plano(-6.30, 39.40), plano(-6.29, 39.41), plano(-6.31, 39.39)}));

    auto* simbolo = qobject_cast<SimpleLineSymbol*>(linea->symbol());
    ASSERT_NE(simbolo, nullptr);
    EXPECT_EQ(simbolo->style(), SimpleLineSymbol::Style::Solid);
    // 13638941 is 0xD01D1D: red 208, green 29, blue 29. The mask leaves out the alpha, since
    // opacity is checked separately.
    EXPECT_EQ(simbolo->color().rgb() & 0xFFFFFF, 13638941u);
    EXPECT_DOUBLE_EQ(simbolo->opacity(), 0.8);
    EXPECT_DOUBLE_EQ(simbolo->width(), 6);
}

// A track without points still yields a graphic holding one empty path, not a list without paths,
// so reading path 0 stays valid.
TEST_F(Dibujo, RecorridoSinPuntos) {
    Graphic* linea = mapa->dibujaRecorrido({});
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(capa()->count(), 1);
    ASSERT_EQ(linea->geometry().paths().size(), 1);
    EXPECT_TRUE(linea->geometry().paths().at(0).isEmpty());
    EXPECT_EQ(linea->attributes(), nullptr);
}

// Uses no fixture, since that would supply a screen. Both a null current view and an object that
// is not a map screen must leave every call without effect.
TEST(DibujoSinMapa, NoHaceNadaYDevuelveNulo) {
    MapaUtilidades* mapa = MapaUtilidades::getInstance();
    QObject otraPantalla;
    for (QObject* actual : {static_cast<QObject*>(nullptr), &otraPantalla}) {
        DatosView::getInstance()->viewActual = actual;
        EXPECT_EQ(mapa->dibujaHito(PuntoGPS(-6.3, 39.4), MapaUtilidades::ICONO_ESCUELA,
                                   QStringLiteral("Peña Alta")),
                  nullptr);
        EXPECT_EQ(mapa->dibujaRecorrido({PuntoGPS(-6.3, 39.4)}), nullptr);
        mapa->vaciarMapa();
        EXPECT_FALSE(MapaUtilidades::ajustarMapaAGraficos());
    }
    // Cleared before otraPantalla goes out of scope, so that the shared DatosView doesn't go on
    // naming it.
    DatosView::getInstance()->viewActual = nullptr;
}

// The service must look up the current screen on each call instead of keeping the first one it
// found.
TEST(PantallaActual, CadaLlamadaVaALaPantallaDeEseMomento) {
    MapaUtilidades* mapa = MapaUtilidades::getInstance();
    PantallaDePrueba primera;
    mapa->dibujaHito(PuntoGPS(-6.3, 39.4), MapaUtilidades::ICONO_ESCUELA, {});
    {
        PantallaDePrueba segunda;
        mapa->dibujaRecorrido({});
        EXPECT_EQ(segunda.myGraphicsLayer()->count(), 1);
        // Switches back by hand while segunda still exists, so emptying must reach primera's two
        // graphics and leave segunda's track alone.
        DatosView::getInstance()->viewActual = &primera;
        mapa->vaciarMapa();
        EXPECT_EQ(segunda.myGraphicsLayer()->count(), 1);
    }
    EXPECT_EQ(primera.myGraphicsLayer()->count(), 0);
}

} // namespace
