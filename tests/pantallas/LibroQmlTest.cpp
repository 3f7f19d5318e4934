/*
 * Checks that an ascent logged in one run of the app is still there in the next, by driving the
 * real screens with taps. The second test launches the first as a child process on its own
 * folders, waits for its result, then opens the same route and reads back what the child logged.
 * Both tests reach the route through one shared helper, which fills the fixture's sector, route
 * and mark fields. The row reader depends on that route, so it can only be called afterwards.
 */
#include "VentanaDeGuia.h"

#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "views/PopUpRealizadaView.h"
#include "views/SectorView.h"
#include "views/ViaView.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// A climber logs an ascent by tapping through the guide, closes the app, and finds it again at
// the next start: two runs of the app, each its own process, on the same data folder.
class LibroQmlTest : public VentanaDeGuia {
protected:
    // Pins today to 5 March 2026, so the expected dates can be written as literals. The app itself
    // starts later, in abrirViaPorToques.
    void SetUp() override { PopUpRealizadaView::setHoy([] { return QDate(2026, 3, 5); }); }
    void TearDown() override {
        VentanaDeGuia::TearDown();
        // The replaced clock is static state and would outlast this fixture, so an empty function
        // clears it.
        PopUpRealizadaView::setHoy({});
    }

    // Starts the app in the window and taps from the schools list down to route 100.
    void abrirViaPorToques() {
        // A failed ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());

        Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
        ASSERT_NE(penaAlta, nullptr);
        ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), penaAlta) != nullptr; }, 5000));
        tocar(filaDe(pagina(), penaAlta));
        ASSERT_TRUE(espera::hastaBarreraLibre());
        sector = penaAlta->getSector(10);
        ASSERT_NE(sector, nullptr);
        ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), sector) != nullptr; }, 5000));
        tocar(filaDe(pagina(), sector), QPointF(80, 20));
        ASSERT_NE(qobject_cast<SectorView*>(aplicacion.guia()->activeView()), nullptr);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        via = Via::getViaDeUnArrayCollection(*sector->vias(), 100);
        ASSERT_NE(via, nullptr);
        ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), via) != nullptr; }, 5000));
        filaEnSector = filaDe(pagina(), via);
        marcaEnSector = llamado(filaEnSector, QStringLiteral("marcaRealizada"));
        ASSERT_NE(marcaEnSector, nullptr);
        // Copied before the tap, because the next screen replaces the page this mark belongs to.
        completadaEnSector = marcaEnSector->property("checked").toBool();
        tocar(filaEnSector, QPointF(120, 20));
        ASSERT_NE(qobject_cast<ViaView*>(aplicacion.guia()->activeView()), nullptr)
            << qPrintable(aplicacion.guia()->lastError());
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }

    // The texts of the ascent rows the route screen shows.
    QStringList escaladasEnPantalla() {
        QStringList textos;
        QQuickItem* lista = llamado(pagina(), QStringLiteral("listaEscaladas"));
        if (!lista)
            return {QStringLiteral("no list")};
        // Follows the model's order and skips ascents that have no row yet, so callers poll until
        // the result is non-empty.
        for (int i = 0; i < via->escaladas()->size(); ++i) {
            QQuickItem* fila = filaDe(lista, via->escaladas()->at(i));
            if (!fila)
                continue;
            textos << llamado(fila, QStringLiteral("tipoEscalada"))->property("text").toString() +
                          QLatin1Char(' ') +
                          llamado(fila, QStringLiteral("fechaEscalada"))->property("text").toString();
        }
        return textos;
    }

    Sector* sector = nullptr;
    Via* via = nullptr;
    QQuickItem* filaEnSector = nullptr;
    QQuickItem* marcaEnSector = nullptr;
    bool completadaEnSector = false;
};

TEST_F(LibroQmlTest, PrimeraSesionQueAnotaUnaEscalada) {
    // Without a parent's folders there is nothing to share, so a plain run of the suite skips this
    // test.
    if (!fixture::usarCarpetasDelPadre())
        GTEST_SKIP() << "runs only as the child of UnaEscaladaAnotadaSigueAhiTrasReiniciar";
    ASSERT_NO_FATAL_FAILURE(abrirViaPorToques());
    EXPECT_FALSE(completadaEnSector);
    EXPECT_TRUE(escaladasEnPantalla().isEmpty());

    tocar(llamado(pagina(), QStringLiteral("botonRealizada")));
    ASSERT_NE(qobject_cast<PopUpRealizadaView*>(aplicacion.guia()->activeView()), nullptr);
    tocar(llamado(pagina(), QStringLiteral("puntoRojo")));
    tocar(llamado(pagina(), QStringLiteral("botonConfirmar")));
    ASSERT_NE(qobject_cast<ViaView*>(aplicacion.guia()->activeView()), nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // A fresh ascent shows the date as it was given until the route is read again.
    EXPECT_TRUE(espera::hasta([&] { return !escaladasEnPantalla().isEmpty(); }, 5000));
    EXPECT_EQ(escaladasEnPantalla(), QStringList{"Punto rojo 2026-03-05"});
}

TEST_F(LibroQmlTest, UnaEscaladaAnotadaSigueAhiTrasReiniciar) {
    // Has to come before the app starts here, so the child's ascent is already stored when this
    // process loads its data. The string must match the suite and test name above.
    ASSERT_TRUE(fixture::primeraEjecucionEnHijo(
        carpetas, QStringLiteral("LibroQmlTest.PrimeraSesionQueAnotaUnaEscalada")));

    ASSERT_NO_FATAL_FAILURE(abrirViaPorToques());
    EXPECT_TRUE(completadaEnSector) << "the sector's row shows the route as climbed";
    EXPECT_TRUE(espera::hasta([&] { return !escaladasEnPantalla().isEmpty(); }, 5000));
    // This process logs nothing itself, so the row comes from the child; read back, 2026-03-05
    // appears day first.
    EXPECT_EQ(escaladasEnPantalla(), QStringList{"Punto rojo 05-03-2026"});

    // The completed list of the logbook has it too.
    Usuario* usuario = Usuario::getInstance();
    usuario->getViasCompletadas();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Stops here on an empty list, before entry 0 is read.
    ASSERT_EQ(usuario->listaViasCompletadas()->size(), 1);
    auto* entrada = usuario->listaViasCompletadas()->en<Via>(0);
    EXPECT_EQ(entrada->id(), 100);
    ASSERT_NE(entrada->escalada(), nullptr);
    // The model holds the code RP, which the route screen shows as "Punto rojo".
    EXPECT_EQ(entrada->escalada()->tipoEscalada(), QStringLiteral("RP"));
    EXPECT_EQ(entrada->escalada()->fechaEscalada(), QStringLiteral("05-03-2026"));
}

} // namespace
