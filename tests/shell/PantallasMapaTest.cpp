/*
 * Checks the three map screens of the guide: what each draws and in what order, where its map
 * stands, when its flag in DatosView goes on and off, and what taps and buttons push. SetUp visits
 * the school and the sector first, so that the sectors and the track of La Proa are in the guide
 * before a map is made. A map made after that has finished drawing and is no longer busy when
 * crear returns, so these cases check it without waiting. Graphics are read as text through
 * describir, and taps reach the layer through tocar.
 */
#include "support/Espera.h"

#include "PantallasDePrueba.h"

#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "geo/LocalizadorGPS.h"
#include "geo/MapaUtilidades.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Parking.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "platform/Browser.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/MapView.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/SimpleLineSymbol.h"
#include "platform/TextSymbol.h"
#include "platform/ViewNavigator.h"
#include "views/EscuelaMapaView.h"
#include "views/EscuelaView.h"
#include "views/EscuelasMapaView.h"
#include "views/SectorMapaView.h"
#include "views/SectorView.h"

#include <QFileInfo>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Longitude goes first, as in PuntoGPS(-6.30, 39.40). The result is in the map's plane, the same
// units as the points of graphics and the extents.
QPointF enPlano(const PuntoGPS& p) {
    const MapaUtilidades::PuntoPlano plano =
        MapaUtilidades::proyectarWebMercator(p.longitud, p.latitud);
    return {plano.x, plano.y};
}

// What a graphic is, in a few letters: "escuela Peña Alta" for a school marker, "texto Peña
// Alta" for its label, "linea" for a track, with the name of the object it carries.
QString describir(const Graphic* g) {
    QString que;
    if (qobject_cast<const SimpleLineSymbol*>(g->symbol()))
        que = QStringLiteral("linea");
    else if (const auto* t = qobject_cast<const TextSymbol*>(g->symbol()))
        que = QStringLiteral("texto '%1'").arg(t->text());
    else if (const auto* p = qobject_cast<const PictureMarkerSymbol*>(g->symbol()))
        que = QStringLiteral("imagen %1").arg(QFileInfo(p->source()).baseName());
    // The carried object gives the name, not the symbol: a parking marker carries its sector and
    // reads 'imagen iconoParking160 de La Proa'. The device's graphics carry neither a school nor
    // a sector and end in '-'.
    const QObject* a = g->attributes();
    const QString de = qobject_cast<const Escuela*>(a)  ? qobject_cast<const Escuela*>(a)->nombre()
                       : qobject_cast<const Sector*>(a) ? qobject_cast<const Sector*>(a)->nombre()
                                                        : QStringLiteral("-");
    return que + QStringLiteral(" de ") + de;
}

// Keeps the layer's order, so comparing two lists checks the drawing order and the number of
// graphics at once.
QStringList describir(const GraphicsLayer* capa) {
    QStringList lista;
    for (const Graphic* g : capa->graphics())
        lista << describir(g);
    return lista;
}

// The small guide, started up to the point where the schools are loaded, with the school
// screen and the sector screen of La Proa already visited, as the map buttons are reached.
class PantallasMapaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture::arrancarHastaReady());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        {
            // The order of the two visits matters: the school screen loads the sectors, and only
            // then does getSector(10) give a sector to open. Both screens end with their blocks;
            // the sectors and the track remain in the guide.
            auto escuelaVista = crear<EscuelaView>(escuela(1));
            ASSERT_TRUE(espera::hastaBarreraLibre());
        }
        proa = escuela(1)->getSector(10);
        ASSERT_NE(proa, nullptr);
        {
            auto sectorVista = crear<SectorView>(proa);
            ASSERT_TRUE(espera::hastaBarreraLibre());
        }
        ASSERT_NE(proa->recorrido(), nullptr);
    }
    void TearDown() override {
        EXPECT_TRUE(espera::hastaBarreraLibre());
        Browser::setOpener({});
    }

    template <class T> std::unique_ptr<T> crear(QObject* data) {
        return crearPantalla<T>(navegador, data);
    }

    static Escuela* escuela(qint64 id) { return Guia::getInstance()->getEscuela(id); }

    // Taps the graphic at the point of `g` as the map item would, at the map's own scale.
    static Graphic* tocar(VistaMapa& vista, const Graphic* g, QPointF desplazamiento = {}) {
        // Plane units per pixel for a map of 360 by 540. An offset of {0, -30} becomes 30 times
        // this scale to the north, which is above the point on the screen.
        const double escala = vista.map()->resolutionFor({360, 540});
        // Screen pixels grow downwards, the plane's y northwards.
        const QPointF enElPlano(desplazamiento.x() * escala, -desplazamiento.y() * escala);
        // Hands back the graphic that was hit, or null for none, so callers can tell a tap without
        // effect from a miss.
        return vista.myGraphicsLayer()->tap(g->point() + enElPlano, escala);
    }

    fixture::Carpetas carpetas{fixture::guiaPequena()};
    PantallasDePrueba registro;
    ViewNavigator navegador{QStringLiteral("EscuelasView"), &registro};
    Sector* proa = nullptr;
};

TEST_F(PantallasMapaTest, TheSchoolsMapDrawsTheSchoolsThenTheDeviceAndFitsOnlyTheSchools) {
    DatosView* datos = DatosView::getInstance();
    datos->updateMapaEscuelas = false;
    auto vista = crear<EscuelasMapaView>(nullptr);
    EXPECT_EQ(datos->viewActual, vista.get());
    EXPECT_TRUE(datos->updateMapaEscuelas);
    EXPECT_FALSE(vista->busy());
    // El Risco has no parking, so no marker; the device marker comes last, without a label.
    EXPECT_EQ(describir(vista->myGraphicsLayer()),
              (QStringList{"imagen iconoEscuela160 de Peña Alta", "texto 'Peña Alta' de Peña Alta",
                           "imagen iconoGPS160 de -", "texto '' de -"}));
    // Each marker is followed by its label, so the device is at index 2, after the two graphics of
    // the one school.
    Graphic* gps = vista->myGraphicsLayer()->graphics().at(2);
    EXPECT_EQ(Usuario::getInstance()->marcadorMapa, gps);
    EXPECT_EQ(escuela(1)->marcadorMapa, vista->myGraphicsLayer()->graphics().at(0));
    // One school: the map stands at its parking; the device, with no fix yet at 0,0, is left out.
    const Extent e = vista->map()->extent();
    EXPECT_EQ(e.center(), enPlano(PuntoGPS(-6.30, 39.40)));
    EXPECT_FALSE(e.contains(gps->point()));

    vista->deactivate();
    EXPECT_FALSE(datos->updateMapaEscuelas);
}

TEST_F(PantallasMapaTest, TheSchoolMapOfACopyShowsTheGuidesSectorsAndSetsItsFlagLast) {
    DatosView* datos = DatosView::getInstance();
    // A favourites entry carries only id and name.
    Escuela soloId(1, QStringLiteral("Peña Alta"));
    // The screen swaps the copy for the guide's school of the same id; drawing the copy would show
    // no sectors, as it holds none.
    auto vista = crear<EscuelaMapaView>(&soloId);
    EXPECT_EQ(vista->escuela(), escuela(1));
    EXPECT_EQ(datos->viewActual, vista.get());
    EXPECT_TRUE(datos->updateMapaSectores);
    EXPECT_FALSE(vista->busy());
    EXPECT_EQ(describir(vista->myGraphicsLayer()),
              (QStringList{"imagen iconoSector160 de La Proa", "texto 'La Proa' de La Proa",
                           "imagen iconoSector160 de L'Esperó", "texto 'L'Esperó' de L'Esperó",
                           "imagen iconoGPS160 de -", "texto '' de -"}));
    const Extent e = vista->map()->extent();
    EXPECT_TRUE(e.contains(enPlano(proa->puntoGPS)));
    EXPECT_FALSE(e.contains(Usuario::getInstance()->marcadorMapa->point()));
    vista->deactivate();
    EXPECT_FALSE(datos->updateMapaSectores);

    // A school without sectors shows the device alone and keeps the region in view.
    auto vacia = crear<EscuelaMapaView>(escuela(2));
    EXPECT_EQ(vacia->myGraphicsLayer()->count(), 2);
    EXPECT_EQ(vacia->map()->extent(), VistaMapa::Norvaria());
}

TEST_F(PantallasMapaTest, TheSectorMapDrawsTrackParkingSectorAndDevice) {
    DatosView* datos = DatosView::getInstance();
    auto vista = crear<SectorMapaView>(proa);
    EXPECT_EQ(datos->viewActual, vista.get());
    EXPECT_TRUE(datos->updateMapaRecorridos);
    EXPECT_FALSE(vista->busy());
    EXPECT_EQ(describir(vista->myGraphicsLayer()),
              (QStringList{"linea de La Proa", "imagen iconoParking160 de La Proa",
                           "texto '' de La Proa", "imagen iconoSector160 de La Proa",
                           "texto '' de La Proa", "imagen iconoGPS160 de -", "texto '' de -"}));
    // The sector remembers the line of its track; the line is drawn first, so it is at index 0.
    EXPECT_EQ(proa->marcadorRecorridoMapa, vista->myGraphicsLayer()->graphics().at(0));
    // The last fitting covers the parking and the sector.
    const Extent e = vista->map()->extent();
    EXPECT_TRUE(e.contains(enPlano(PuntoGPS(-6.30, 39.40))));
    EXPECT_TRUE(e.contains(enPlano(proa->puntoGPS)));
    vista->deactivate();
    EXPECT_FALSE(datos->updateMapaRecorridos);

    // L'Esperó's track starts at another sector, not at a parking: no parking marker.
    auto otra = crear<SectorMapaView>(escuela(1)->getSector(11));
    // SectorView does offer a parking for this same sector by following the chain of tracks; this
    // screen looks only at the start of the sector's own track.
    EXPECT_EQ(otra->parking(), nullptr);
}

// Each graphic added during creation records the state at that moment: whether the screen was
// already current, its map flag, and its busy indicator; the three screens do these steps in
// different orders.
TEST_F(PantallasMapaTest, CreationStepsRunInTheirOrderAroundTheDrawing) {
    DatosView* datos = DatosView::getInstance();
    struct Caso {
        const char* nombre;
        std::function<VistaMapa*()> hacer;
        // A pointer, so the handler reads the flag as it stands when each graphic arrives, not as
        // it was when the table was built.
        bool* bandera;
        QObject* data;
        QStringList esperado;
    };
    // One holder for all cases: each hacer puts its new screen here, which destroys the previous
    // one, already deactivated by then.
    std::unique_ptr<VistaMapa> vista;
    const Caso casos[] = {
        // Flag and busy first, then the schools, then the device.
        {"schools map", [&] { return (vista = std::make_unique<EscuelasMapaView>()).get(); },
         &datos->updateMapaEscuelas, nullptr,
         QStringList(4, QStringLiteral("actual bandera libre"))},
        // The sectors and the device first; the flag and busy last.
        {"school map", [&] { return (vista = std::make_unique<EscuelaMapaView>()).get(); },
         &datos->updateMapaSectores, escuela(1),
         QStringList(6, QStringLiteral("actual - ocupada"))},
        // Track, parking and sector; busy hidden before the device; the flag last.
        {"sector map", [&] { return (vista = std::make_unique<SectorMapaView>()).get(); },
         &datos->updateMapaRecorridos, proa,
         QStringList(5, QStringLiteral("actual - ocupada")) +
             QStringList(2, QStringLiteral("actual - libre"))},
    };
    for (const Caso& caso : casos) {
        *caso.bandera = false;
        VistaMapa* v = caso.hacer();
        // Attached by hand instead of with crear, because the handler has to be connected before
        // creationComplete, which does the drawing.
        v->attach(&navegador, caso.data);
        QStringList momentos;
        // The signal is handled directly, in the middle of the creation, so each entry shows the
        // state between two steps. 'actual - ocupada' means the screen is current, its flag still
        // off and busy still shown.
        QObject::connect(v->myGraphicsLayer(), &GraphicsLayer::graphicAdded, v, [&, v] {
            momentos << QStringLiteral("%1 %2 %3")
                            .arg(datos->viewActual == v ? "actual" : "otra",
                                 *caso.bandera ? "bandera" : "-", v->busy() ? "ocupada" : "libre");
        });
        v->creationComplete();
        // One entry is expected for each graphic: 4 on the schools map, 6 on the school map, and 5
        // + 2 = 7 on the sector map, where busy goes off between the sector's label and the
        // device's marker.
        EXPECT_EQ(momentos, caso.esperado) << caso.nombre;
        EXPECT_TRUE(*caso.bandera) << caso.nombre;
        EXPECT_FALSE(v->busy()) << caso.nombre;
        v->deactivate();
    }
}

TEST_F(PantallasMapaTest, TheDeviceMarkerFollowsTheFixesOnlyWhileItsMapIsShown) {
    LocalizadorGPS* gps = LocalizadorGPS::getInstance();
    // This fix arrives before the map exists, so the marker has to be created at the last known
    // position instead of 0,0.
    gps->geolocationUpdateHandler(-6.301, 39.401, 450, 5, 5);
    auto vista = crear<SectorMapaView>(proa);
    // Turns null if the marker is deleted, so the checks below follow one graphic throughout: a
    // new fix must move it, not draw another in its place.
    QPointer<Graphic> marcador = Usuario::getInstance()->marcadorMapa;
    ASSERT_NE(marcador, nullptr);
    EXPECT_EQ(marcador->point(), enPlano(PuntoGPS(-6.301, 39.401))) << "drawn where the device is";

    gps->geolocationUpdateHandler(-6.3005, 39.4012, 450, 5, 5);
    EXPECT_EQ(marcador->point(), enPlano(PuntoGPS(-6.3005, 39.4012)));
    vista->deactivate();
    gps->geolocationUpdateHandler(-6.2, 39.3, 450, 5, 5);
    EXPECT_EQ(marcador->point(), enPlano(PuntoGPS(-6.3005, 39.4012))) << "a hidden map stands";
}

TEST_F(PantallasMapaTest, ATapOnAMarkerOrItsLabelOpensWhatItCarriesAndTheDeviceMarkerNothing) {
    struct Caso {
        const char* nombre;
        std::function<VistaMapa*()> crear;
        int grafico;            // index in the layer
        QPointF desplazamiento; // pixels from the point
        QString kind;           // empty: nothing happens
        QObject* data;
    };
    std::unique_ptr<VistaMapa> vista;
    const auto escuelas = [&] { return (vista = crear<EscuelasMapaView>(nullptr)).get(); };
    const auto deEscuela = [&] { return (vista = crear<EscuelaMapaView>(escuela(1))).get(); };
    const auto deSector = [&] { return (vista = crear<SectorMapaView>(proa)).get(); };
    // The indices follow the drawing order. On the school map two sectors take 0 to 3, so the
    // device is 4; on the sector map the track is 0, the parking and its label 1 and 2, and the
    // sector 3. Labels are tapped 30 pixels above their point.
    const Caso casos[] = {
        {"school marker", escuelas, 0, {}, QStringLiteral("EscuelaView"), escuela(1)},
        {"school label", escuelas, 1, {0, -30}, QStringLiteral("EscuelaView"), escuela(1)},
        {"device on the schools map", escuelas, 2, {}, QString(), nullptr},
        {"sector label", deEscuela, 1, {0, -30}, QStringLiteral("SectorView"), proa},
        {"device on the school map", deEscuela, 4, {}, QString(), nullptr},
        {"sector on the sector map", deSector, 3, {}, QString(), nullptr},
        {"track on the sector map", deSector, 0, {}, QString(), nullptr},
    };
    for (const Caso& caso : casos) {
        VistaMapa* v = caso.crear();
        const int antes = navegador.length();
        Graphic* objetivo = v->myGraphicsLayer()->graphics().at(caso.grafico);
        // A null here means the tap missed. Without this check the cases where nothing should
        // happen would pass on any miss.
        ASSERT_NE(tocar(*v, objetivo, caso.desplazamiento), nullptr) << caso.nombre;
        if (caso.kind.isEmpty()) {
            EXPECT_EQ(navegador.length(), antes) << caso.nombre;
            EXPECT_FALSE(v->busy()) << caso.nombre;
            continue;
        }
        EXPECT_TRUE(v->busy()) << caso.nombre;
        EXPECT_EQ(navegador.length(), antes + 1) << caso.nombre;
        EXPECT_EQ(navegador.topKind(), caso.kind) << caso.nombre;
        EXPECT_EQ(navegador.topData(), caso.data) << caso.nombre;
    }
}

TEST_F(PantallasMapaTest, ListAndUpButtonsPushTheirScreensAndShowBusyWhereTheyShould) {
    struct Caso {
        const char* nombre;
        std::function<ScreenController*()> pulsar;
        QString kind;
        QObject* data;
        bool busy;
    };
    Escuela soloId(1, QStringLiteral("Peña Alta"));
    std::unique_ptr<ScreenController> vista;
    // The button is pressed while the screen still has its own type, because the holder only knows
    // it as a ScreenController. The screen is then kept in the holder, since the checks read busy
    // after the handler returns.
    const auto pulsar = [&vista](auto nueva, auto boton) {
        boton(*nueva);
        vista = std::move(nueva);
        return vista.get();
    };
    // On the school map the list gets the very object the screen was given, &soloId, although the
    // screen shows the guide's school. On the sector map, going up gives the guide's school 1,
    // found from the sector.
    const Caso casos[] = {
        {"schools map: list",
         [&] {
             return pulsar(crear<EscuelasMapaView>(nullptr),
                           [](EscuelasMapaView& v) { v.botonListadoClickHandler(); });
         },
         QStringLiteral("EscuelasView"), nullptr, true},
        {"school map: list, with the object it was given",
         [&] {
             return pulsar(crear<EscuelaMapaView>(&soloId),
                           [](EscuelaMapaView& v) { v.botonListadoClickHandler(); });
         },
         QStringLiteral("EscuelaView"), &soloId, true},
        {"school map: up a level, without busy",
         [&] {
             return pulsar(crear<EscuelaMapaView>(&soloId),
                           [](EscuelaMapaView& v) { v.botonSubirNivelClickHandler(); });
         },
         QStringLiteral("EscuelasView"), nullptr, false},
        {"sector map: list",
         [&] {
             return pulsar(crear<SectorMapaView>(proa),
                           [](SectorMapaView& v) { v.botonListadoClickHandler(); });
         },
         QStringLiteral("SectorView"), proa, true},
        {"sector map: up to the guide's school",
         [&] {
             return pulsar(crear<SectorMapaView>(proa),
                           [](SectorMapaView& v) { v.botonSubirNivelClickHandler(); });
         },
         QStringLiteral("EscuelaView"), escuela(1), true},
        {"map button: nothing",
         [&] {
             return pulsar(crear<SectorMapaView>(proa),
                           [](SectorMapaView& v) { v.botonMapaClickHandler(); });
         },
         QString(), nullptr, false},
    };
    for (const Caso& caso : casos) {
        const int antes = navegador.length();
        ScreenController* v = caso.pulsar();
        // Checked before the cases with an empty kind leave the loop, so the map button also has
        // to leave busy off.
        EXPECT_EQ(v->busy(), caso.busy) << caso.nombre;
        if (caso.kind.isEmpty()) {
            EXPECT_EQ(navegador.length(), antes) << caso.nombre;
            continue;
        }
        EXPECT_EQ(navegador.length(), antes + 1) << caso.nombre;
        EXPECT_EQ(navegador.topKind(), caso.kind) << caso.nombre;
        EXPECT_EQ(navegador.topData(), caso.data) << caso.nombre;
    }
}

TEST_F(PantallasMapaTest, TheParkingButtonOpensTheWebMapAtTheTracksParking) {
    Ajustes ajustes = Ajustes::actuales();
    ajustes.mapaWeb = QUrl(QStringLiteral("https://mapa.example/"));
    Ajustes::instalar(ajustes);
    QList<QUrl> abiertas;
    Browser::setOpener([&abiertas](const QUrl& url) {
        abiertas << url;
        return true;
    });
    auto vista = crear<SectorMapaView>(proa);
    Parking* parking = vista->parking();
    ASSERT_NE(parking, nullptr);
    EXPECT_EQ(parking->id(), 1);
    proa->setNombre(QStringLiteral("Cueva"));
    parking->puntoGPS.latitud = 39.5;
    parking->puntoGPS.longitud = -6.25;
    vista->botonParkingClickHandler();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first().toEncoded(), "https://mapa.example/?q=Cueva@39.5,-6.25");

    // A track that does not start at a parking offers no link.
    abiertas.clear();
    auto sinParking = crear<SectorMapaView>(escuela(1)->getSector(11));
    // parking() is null here; the same opener is still installed, so the emptied list proves that
    // the handler opened nothing.
    sinParking->botonParkingClickHandler();
    EXPECT_TRUE(abiertas.isEmpty());
}

} // namespace
