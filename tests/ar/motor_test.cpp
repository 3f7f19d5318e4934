// The augmented-reality engine with a screen that shows nothing: its nearby search, the markers
// built at the barrier, the search again after a walk, and the markers moved to a new screen.
#include "MotorDePrueba.h"

#include "app/DatosView.h"
#include "ar/RealidadAumentada.h"
#include "geo/LocalizadorGPS.h"
#include "geo/MapaUtilidades.h"
#include "model/Busqueda.h"
#include "model/ListaObjetos.h"
#include "model/TextoCorto.h"
#include "model/Via.h"
#include "platform/SensorSources.h"
#include "storage/Semaforo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList nombresDe(const QList<Via*>& vias) {
    QStringList n;
    for (const Via* v : vias)
        n << v->nombre();
    return n;
}

class MotorRA : public ::testing::Test {
protected:
    void SetUp() override {
        SensorSources::install(&posicion, &acelerometro, &brujula);
        ASSERT_TRUE(fixture::arrancarHastaReady());
        ASSERT_NE(LocalizadorGPS::existente(), nullptr);
        ir(0);
        // As the screen does before it asks for the engine.
        DatosView::getInstance()->ARView = &pantalla;
        DatosView::getInstance()->updateSensores = true;
    }
    void TearDown() override { DatosView::getInstance()->updateSensores = false; }

    // A fix `metros` north of the start.
    void ir(double metros) {
        posicion.deliverFix(ra::kLongitud, ra::alNorte(metros), ra::kAltitud, 5, 5);
    }
    RealidadAumentada* creadoYCargado() {
        RealidadAumentada* motor = RealidadAumentada::getInstance();
        return espera::hastaBarreraLibre() ? motor : nullptr;
    }
    static ListaObjetos* resultados() { return Busqueda::deLaGuia()->resultadosBusqueda(); }

    fixture::Carpetas carpetas{ra::guiaCercana()};
    ScriptedPositionSource posicion;
    ScriptedAccelerometerSource acelerometro;
    ScriptedCompassExtension brujula;
    PantallaRAFalsa pantalla;
};

TEST_F(MotorRA, CreationSearchesWithin200MetresAndBuildsTheMarkersAtTheBarrier) {
    Busqueda::deLaGuia()->setNombreVia(QStringLiteral("criterion of the search tab"));
    RealidadAumentada* motor = RealidadAumentada::getInstance();
    EXPECT_EQ(RealidadAumentada::existente(), motor);
    EXPECT_DOUBLE_EQ(motor->anguloCamara, 54);
    EXPECT_DOUBLE_EQ(motor->resolucionX, 360);
    EXPECT_DOUBLE_EQ(motor->resolucionY, 640);
    EXPECT_DOUBLE_EQ(motor->inicioX, 180);
    EXPECT_DOUBLE_EQ(motor->inicioY, 320);
    EXPECT_DOUBLE_EQ(motor->puntoGPSAnterior.latitud, ra::kLatitud);
    EXPECT_DOUBLE_EQ(motor->puntoGPSAnterior.altitud, ra::kAltitud);
    Busqueda* busqueda = Busqueda::deLaGuia();
    EXPECT_EQ(busqueda->nombreVia(), QStringLiteral("-1")) << "the shared criteria are reset";
    EXPECT_DOUBLE_EQ(busqueda->distanciaMaximaDesdeUsuario(), 200);
    EXPECT_TRUE(motor->imagenes.isEmpty()) << "no marker before the search has answered";
    EXPECT_GT(Semaforo::getInstance()->enVuelo(), 0);

    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(nombresDe(motor->vias), (QStringList{"Arista", "Placa"}));
    ASSERT_EQ(motor->imagenes.size(), 2);
    ASSERT_EQ(motor->textos.size(), 2);
    EXPECT_EQ(pantalla.eventos,
              (QStringList{"+imagen 0", "+texto Arista", "+imagen 1", "+texto Placa"}));
    EXPECT_EQ(motor->getVia(motor->imagenes[1]), motor->vias[1]);
    EXPECT_EQ(motor->getVia(motor->textos[1]), nullptr) << "a label is not a marker picture";
    EXPECT_EQ(motor->getVia(&pantalla), nullptr);
    EXPECT_EQ(motor->getVia(nullptr), nullptr);
}

// Each marker i is its picture, identified "i", and its label, with the name of route i.
void esperarMarcadores(const RealidadAumentada* motor, const QStringList& nombres) {
    ASSERT_EQ(nombresDe(motor->vias), nombres);
    ASSERT_EQ(motor->imagenes.size(), nombres.size());
    ASSERT_EQ(motor->textos.size(), nombres.size());
    for (int i = 0; i < nombres.size(); ++i) {
        EXPECT_EQ(motor->imagenes[i]->identifier(), QString::number(i));
        EXPECT_EQ(motor->imagenes[i]->text(), nombres[i]);
        EXPECT_EQ(motor->textos[i]->text(), nombres[i]);
        EXPECT_EQ(motor->getVia(motor->imagenes[i]), motor->vias[i]);
    }
}

TEST_F(MotorRA, AWalkOfMoreThan50MetresSearchesAgainAndKeepsTheMarkersOfRoutesStillNear) {
    RealidadAumentada* motor = creadoYCargado();
    ASSERT_NE(motor, nullptr);
    pantalla.eventos.clear();

    // Just under 50 m as the distance function measures it: no search.
    const double casi = 49.9999;
    ASSERT_LE(MapaUtilidades::calcularDistanciaEntre2Puntos(ra::kLongitud, ra::kLatitud,
                                                            ra::kLongitud, ra::alNorte(casi)),
              50);
    ir(casi);
    EXPECT_EQ(Semaforo::getInstance()->enVuelo(), 0);
    EXPECT_EQ(resultados()->size(), 2);

    const QList<OverlayElement*> imagenes = motor->imagenes;
    const QList<OverlayElement*> textos = motor->textos;
    ir(50.1);
    EXPECT_GT(Semaforo::getInstance()->enVuelo(), 0) << "50.1 m from the last search";
    EXPECT_TRUE(resultados()->isEmpty());
    // Until the answer, the old markers are still placed, each with its own route. Nothing here
    // spins the event loop: the worker may already have answered, and its answer is delivered
    // only there.
    ASSERT_EQ(nombresDe(motor->vias), (QStringList{"Arista", "Placa"}));
    EXPECT_FALSE(motor->imagenes[0]->transform().isIdentity());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_NO_FATAL_FAILURE(esperarMarcadores(motor, {"Arista", "Placa", "Lejana"}));
    EXPECT_EQ(pantalla.eventos, (QStringList{"+imagen 2", "+texto Lejana"}))
        << "the routes still near keep what the screen shows of them";
    EXPECT_EQ(motor->imagenes.mid(0, 2), imagenes);
    EXPECT_EQ(motor->textos.mid(0, 2), textos);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(motor->vias[i], resultados()->en<Via>(i)) << "the routes of the new search";

    // 320 m north the near routes are others: the first goes, the others move down.
    pantalla.eventos.clear();
    ir(320);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_NO_FATAL_FAILURE(esperarMarcadores(motor, {"Placa", "Lejana", "Otra"}));
    EXPECT_EQ(pantalla.eventos,
              (QStringList{"-imagen 0", "-texto Arista", "+imagen 2", "+texto Otra"}));
    EXPECT_EQ(motor->imagenes[0], imagenes[1]);
    EXPECT_EQ(motor->textos[0], textos[1]);
    EXPECT_EQ(pantalla.elementos,
              (QList<OverlayElement*>{motor->imagenes[0], motor->textos[0], motor->imagenes[1],
                                      motor->textos[1], motor->imagenes[2], motor->textos[2]}));
    EXPECT_DOUBLE_EQ(motor->puntoGPSAnterior.latitud, ra::alNorte(320));

    // Back at the start none of these is near any more but the first: a set of its own.
    pantalla.eventos.clear();
    const QList<OverlayElement*> lejos = motor->imagenes;
    ir(0);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_NO_FATAL_FAILURE(esperarMarcadores(motor, {"Arista", "Placa"}));
    EXPECT_EQ(motor->imagenes[1], lejos[0]);
    EXPECT_FALSE(lejos.contains(motor->imagenes[0])) << "a route that comes back is new";
    EXPECT_EQ(pantalla.eventos, (QStringList{"-imagen 1", "-texto Lejana", "-imagen 2",
                                             "-texto Otra", "+imagen 0", "+texto Arista"}));
}

TEST_F(MotorRA, ANewScreenReceivesTheExistingMarkersInTheirOrder) {
    RealidadAumentada* motor = creadoYCargado();
    ASSERT_NE(motor, nullptr);
    PantallaRAFalsa nueva(800, 1280);
    DatosView::getInstance()->ARView = &nueva;
    motor->reAddVias();
    EXPECT_EQ(nueva.eventos,
              (QStringList{"+imagen 0", "+texto Arista", "+imagen 1", "+texto Placa"}));
    EXPECT_DOUBLE_EQ(motor->resolucionX, 360) << "the size of the first screen stays";
    motor->reAddVias();
    EXPECT_EQ(nueva.elementos.size(), 4) << "adding them again changes nothing";
}

TEST_F(MotorRA, MarkersBuiltAfterTheScreenWasLeftWaitForTheNextScreen) {
    auto efimera = std::make_unique<PantallaRAFalsa>();
    DatosView::getInstance()->ARView = efimera.get();
    RealidadAumentada* motor = RealidadAumentada::getInstance();
    efimera.reset();
    EXPECT_EQ(DatosView::getInstance()->ARView, nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(motor->imagenes.size(), 2);
    DatosView::getInstance()->ARView = &pantalla;
    motor->reAddVias();
    EXPECT_EQ(pantalla.elementos.size(), 4);
}

// The same routes, the first with a name of a million characters. These folders are made after
// the base fixture's, so theirs are the settings in force when SetUp starts the app.
class MotorRANombreEnorme : public MotorRA {
protected:
    fixture::Carpetas conNombreEnorme{
        ra::guiaCercana() +
        QStringLiteral("UPDATE vias SET nombre = replace(hex(zeroblob(200000)), '00', 'Peña ') "
                       "WHERE id = 100;")};
};

// A label is drawn whole over the camera picture: a name of any length is cut first.
TEST_F(MotorRANombreEnorme, AHugeNameIsCutBeforeItBecomesALabel) {
    RealidadAumentada* motor = creadoYCargado();
    ASSERT_NE(motor, nullptr);
    ASSERT_EQ(motor->textos.size(), 2);
    ASSERT_EQ(motor->vias[0]->nombre().size(), 1'000'000);
    const QString etiqueta = motor->textos[0]->text();
    EXPECT_EQ(etiqueta.size(), TextoCorto::kRotulo);
    EXPECT_TRUE(motor->vias[0]->nombre().startsWith(etiqueta.chopped(1)));
    EXPECT_TRUE(etiqueta.endsWith(QChar(u'…')));
    EXPECT_EQ(motor->imagenes[0]->text(), etiqueta);
    EXPECT_EQ(motor->textos[1]->text(), QStringLiteral("Placa"));
}

} // namespace
