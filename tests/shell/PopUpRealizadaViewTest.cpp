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
        PopUpRealizadaView::setHoy({});
    }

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
    static QString fechaMostrada() {
        DatosView* datos = DatosView::getInstance();
        return datos->anoSeleccionado() + u'-' + datos->mesSeleccionado() + u'-' +
               datos->diaSeleccionado();
    }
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
        fisura->setCompletada(caso.completada);
        for (const QString& tipo : {QStringLiteral("OS"), QStringLiteral("FL"),
                                    QStringLiteral("RP"), QStringLiteral("TR")}) {
            auto vista = crear();
            EXPECT_EQ(vista->vistaYFlashEnabled(), !caso.completada) << caso.nombre;
            EXPECT_FALSE(vista->botonConfirmarEnabled()) << caso.nombre;
            vista->setTipoEscalada(tipo);
            const bool elegible = caso.elegibles.contains(tipo);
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
    EXPECT_TRUE(fisura->completada());
    EXPECT_EQ(Usuario::getInstance()->listaViasCompletadas()->size(), 1);
}

TEST_F(PopUpRealizadaViewTest, CancelPopsAndStoresNothing) {
    auto vista = crear();
    vista->setTipoEscalada(PopUpRealizadaView::kPuntoRojo);
    vista->botonCancelarClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(navegador.length(), 2);
    EXPECT_TRUE(escaladas().isEmpty());
    EXPECT_FALSE(fisura->completada());
}

} // namespace
