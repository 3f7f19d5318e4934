/*
 * Checks the pop-up that records an ascent of a route: which date it starts from, which climbing
 * types it accepts, when it can be confirmed and what confirming stores. The chosen date lives in
 * the shared DatosView as three texts, so it outlasts each controller, while the climbing type
 * belongs to the controller and starts empty. A test sets the date first, then creates a
 * controller, chooses a type and presses a button. Confirming pops the screen before the write has
 * finished, so the database and the model are read after waiting for the barrier.
 */
#include "support/Espera.h"

#include "PantallasDePrueba.h"

#include "app/DatosView.h"
#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "storage/DAO.h"
#include "support/GuiaAbierta.h"
#include "views/PopUpRealizadaView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ascent pop-up opened from the route screen of a route of the small guide, on a fixed
// today: the 5th of March 2026.
class PopUpRealizadaViewTest : public ::testing::Test {
protected:
    // Today is fixed before any controller is created, because creating one may copy it into the
    // shared date. The two pushes leave three screens on the stack, so a length of 3 means the
    // pop-up is open and 2 that it has popped.
    void SetUp() override {
        PopUpRealizadaView::setHoy([] { return QDate(2026, 3, 5); });
        ASSERT_TRUE(fixture::arrancarHastaReady());
        fisura = fixture::abrirVia(1, 10, 100);
        ASSERT_NE(fisura, nullptr);
        navegador.push(QStringLiteral("ViaView"), fisura);
        navegador.push(QStringLiteral("PopUpRealizadaView"), fisura);
    }
    void TearDown() override {
        EXPECT_TRUE(espera::hastaBarreraLibre());
        // An empty function takes the fixed day away again. It is set on the class, not on one
        // controller, so it would otherwise carry over into later tests in the same run.
        PopUpRealizadaView::setHoy({});
    }

    // Gives the caller a new controller that has already run creationComplete, the step in which
    // missing parts of the date are filled in. Date fields that a test wants to choose must be set
    // before this call.
    std::unique_ptr<PopUpRealizadaView> crear() {
        auto vista = std::make_unique<PopUpRealizadaView>();
        vista->attach(&navegador, fisura);
        vista->creationComplete();
        return vista;
    }
    static void fijarFecha(const QString& dia, const QString& mes, const QString& ano) {
        DatosView* datos = DatosView::getInstance();
        datos->setDiaSeleccionado(dia);
        datos->setMesSeleccionado(mes);
        datos->setAnoSeleccionado(ano);
    }
    // Joined as year, month and day, the form that date(fecha) gives, so the text can be compared
    // directly with a stored row.
    static QString fechaMostrada() {
        DatosView* datos = DatosView::getInstance();
        return datos->anoSeleccionado() + u'-' + datos->mesSeleccionado() + u'-' +
               datos->diaSeleccionado();
    }
    // The date() call leaves out any time of day, so the rows compare by day alone, as in
    // "100|TR|2026-03-05".
    QStringList escaladas() {
        return fixture::consultar(
            carpetas.rutaUsuario(),
            QStringLiteral("SELECT idVia, tipoEscalada, date(fecha) FROM viasCompletadas"));
    }

    fixture::Carpetas carpetas{fixture::guiaPequena()};
    PantallasDePrueba registro;
    ViewNavigator navegador{QStringLiteral("EscuelasView"), &registro};
    Via* fisura = nullptr;
};

TEST_F(PopUpRealizadaViewTest, OnlyFieldsNeverShownTakeTodaysDateWithTwoDigits) {
    struct Caso {
        const char* nombre;
        QStringList antes; // day, month, year
        QString esperado;
    };
    // "0" marks a field never shown, and each field is judged by itself: with only 2030 chosen,
    // day and month come from today and give 2030-03-05. A chosen date is kept as it is, even the
    // 31st of November.
    const Caso casos[] = {
        {"first pop-up of the run", {"0", "0", "0"}, "2026-03-05"},
        {"a date chosen before", {"31", "11", "1987"}, "1987-11-31"},
        {"only the year chosen", {"0", "0", "2030"}, "2030-03-05"},
    };
    for (const Caso& caso : casos) {
        fijarFecha(caso.antes[0], caso.antes[1], caso.antes[2]);
        auto vista = crear();
        EXPECT_EQ(vista->fechaHoy(), QDate(2026, 3, 5)) << caso.nombre;
        EXPECT_EQ(fechaMostrada(), caso.esperado) << caso.nombre;
    }
    // The date shown once stays for the next pop-up, even on another day.
    fijarFecha(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    // The controller is destroyed at once, but the date it wrote into DatosView stays. The next
    // one, on another day, finds no "0" left to fill.
    crear();
    PopUpRealizadaView::setHoy([] { return QDate(2026, 12, 24); });
    crear();
    EXPECT_EQ(fechaMostrada(), QStringLiteral("2026-03-05"));
}

TEST_F(PopUpRealizadaViewTest, ACompletedRouteOffersOnlyRedpointAndTopRope) {
    struct Caso {
        const char* nombre;
        bool completada;
        QStringList elegibles;
    };
    const Caso casos[] = {
        {"first ascent", false, {"OS", "FL", "RP", "TR"}},
        {"already completed", true, {"RP", "TR"}},
    };
    for (const Caso& caso : casos) {
        // Set before the controller is created, which then reads the route as it stands.
        fisura->setCompletada(caso.completada);
        for (const QString& tipo : {QStringLiteral("OS"), QStringLiteral("FL"),
                                    QStringLiteral("RP"), QStringLiteral("TR")}) {
            // A new controller for each type, so that a type accepted in one pass cannot keep the
            // button on in the next.
            auto vista = crear();
            EXPECT_EQ(vista->vistaYFlashEnabled(), !caso.completada) << caso.nombre;
            EXPECT_FALSE(vista->botonConfirmarEnabled()) << caso.nombre;
            vista->setTipoEscalada(tipo);
            const bool elegible = caso.elegibles.contains(tipo);
            // A type that is not on offer is refused by the setter itself and leaves the choice
            // empty, so the rule does not rest on the screen hiding its button.
            EXPECT_EQ(vista->tipoEscalada(), elegible ? tipo : QString())
                << caso.nombre << " " << qPrintable(tipo);
            EXPECT_EQ(vista->botonConfirmarEnabled(), elegible)
                << caso.nombre << " " << qPrintable(tipo);
        }
    }
}

TEST_F(PopUpRealizadaViewTest, ConfirmingWithoutATypeStoresNothingAndStaysOpen) {
    auto vista = crear();
    vista->botonConfirmarClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(navegador.length(), 3);
    EXPECT_TRUE(escaladas().isEmpty());
    // The route's own list is checked too, since it could gain an ascent that the table never got.
    EXPECT_TRUE(fisura->escaladas()->isEmpty());
}

TEST_F(PopUpRealizadaViewTest, ConfirmingStoresTheAscentWithTheShownDateAndPops) {
    auto vista = crear();
    vista->setTipoEscalada(PopUpRealizadaView::kTopRope);
    vista->botonConfirmarClickHandler();
    EXPECT_EQ(navegador.length(), 2) << "pops back without waiting for the store";
    EXPECT_EQ(navegador.topKind(), QStringLiteral("ViaView"));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    EXPECT_EQ(escaladas(), QStringList{"100|TR|2026-03-05"});
    ASSERT_EQ(fisura->escaladas()->size(), 1);
    EXPECT_EQ(fisura->escaladas()->en<Escalada>(0)->tipoEscalada(), QStringLiteral("TR"));
    EXPECT_EQ(fisura->escaladas()->en<Escalada>(0)->fechaEscalada(), QStringLiteral("2026-03-05"));
    // One confirmed ascent shows up in the table, in the route's list, in its completed flag and
    // in the user's list of completed routes.
    EXPECT_TRUE(fisura->completada());
    EXPECT_EQ(Usuario::getInstance()->listaViasCompletadas()->size(), 1);
}

// The day list offers 31 days for every month; a day the month does not have keeps the confirm
// button off, and confirming anyway stores nothing and keeps the pop-up open.
TEST_F(PopUpRealizadaViewTest, AnImpossibleDateKeepsConfirmOffAndStoresNothing) {
    struct Caso {
        QStringList fecha; // day, month, year
        bool existe;
    };
    const Caso casos[] = {
        {{"31", "02", "2024"}, false}, // the engine would store the 2nd of March
        {{"29", "02", "2023"}, false}, // a common year
        {{"31", "04", "2024"}, false}, // a 30-day month
        {{"29", "02", "2024"}, true},  // a leap year
        {{"31", "12", "2036"}, true},  // the last day the lists offer
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(qPrintable(caso.fecha.join(u'-')));
        fijarFecha(caso.fecha[0], caso.fecha[1], caso.fecha[2]);
        auto vista = crear();
        // With a type chosen, only the date can keep the button off. Redpoint also stays on offer
        // once the fourth case has completed the route, where OS or FL would be refused in the
        // fifth.
        vista->setTipoEscalada(PopUpRealizadaView::kPuntoRojo);
        EXPECT_EQ(vista->botonConfirmarEnabled(), caso.existe);
        // Called even when the button is off, to show that the handler checks the date for itself.
        vista->botonConfirmarClickHandler();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(navegador.length(), caso.existe ? 2 : 3);
        if (caso.existe) {
            EXPECT_EQ(escaladas().last(), QStringLiteral("100|RP|") + fechaMostrada());
            // A stored ascent has popped the pop-up, so it is pushed again to bring the stack back
            // to three screens for the next case.
            navegador.push(QStringLiteral("PopUpRealizadaView"), fisura);
        }
    }
    EXPECT_EQ(escaladas(), (QStringList{"100|RP|2024-02-29", "100|RP|2036-12-31"}));
}

// The pop-up is built afresh after each date choice, but a date changed while it shows counts
// too: the button follows the date both ways.
TEST_F(PopUpRealizadaViewTest, TheConfirmButtonFollowsTheDate) {
    // The date goes through three stages: the 30th of January exists, changing only the month
    // gives the 30th of February, which does not, and day 28 makes it real again. The type stays
    // chosen throughout, so the button moves with the date alone.
    fijarFecha(QStringLiteral("30"), QStringLiteral("01"), QStringLiteral("2025"));
    auto vista = crear();
    vista->setTipoEscalada(PopUpRealizadaView::kTopRope);
    EXPECT_TRUE(vista->botonConfirmarEnabled());
    DatosView::getInstance()->setMesSeleccionado(QStringLiteral("02"));
    EXPECT_FALSE(vista->botonConfirmarEnabled());
    DatosView::getInstance()->setDiaSeleccionado(QStringLiteral("28"));
    EXPECT_TRUE(vista->botonConfirmarEnabled());
}

TEST_F(PopUpRealizadaViewTest, CancelPopsAndStoresNothing) {
    auto vista = crear();
    // The form is ready to confirm when it is cancelled, so the empty table is the work of the
    // cancel button and not of a missing type.
    vista->setTipoEscalada(PopUpRealizadaView::kPuntoRojo);
    vista->botonCancelarClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(navegador.length(), 2);
    EXPECT_TRUE(escaladas().isEmpty());
    EXPECT_FALSE(fisura->completada());
}

} // namespace
