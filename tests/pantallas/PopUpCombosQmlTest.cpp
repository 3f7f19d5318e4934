/*
 * Checks that a date part picked from a list reaches the ascent pop-up and, once confirmed, the
 * stored ascent. The fixture opens a route and then the ascent pop-up; a test taps a date button
 * to put the picker on top, taps a row and looks at the pop-up that comes back. The chosen values
 * live in DatosView, which outlasts the pop-up, while the climbing type does not survive the trip.
 * Controls therefore have to be looked up again after each change of view, and the type tapped
 * again before confirming.
 */
#include "VentanaDeGuia.h"

#include "app/DatosView.h"
#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "support/GuiaAbierta.h"
#include "views/PopUpCombosView.h"
#include "views/PopUpRealizadaView.h"
#include "views/ViaView.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The ascent pop-up's date buttons and the list picker they open, tapped in a real window over
// the route screen, on a fixed today: the 5th of March 2026.
class PopUpCombosQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override {
        // Fixed before the pop-up opens, because its buttons start from today's date.
        PopUpRealizadaView::setHoy([] { return QDate(2026, 3, 5); });
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
        fisura = fixture::abrirVia(1, 10, 100);
        ASSERT_NE(fisura, nullptr);
        // The route screen must be the active view first, since the button that opens the pop-up
        // is on it. When a view fails to open, the navigator's last error is printed with the
        // failure.
        aplicacion.guia()->push(QStringLiteral("ViaView"), fisura);
        ASSERT_NE(qobject_cast<ViaView*>(aplicacion.guia()->activeView()), nullptr)
            << qPrintable(aplicacion.guia()->lastError());
        ASSERT_NO_FATAL_FAILURE(tocar(control("botonRealizada")));
        ASSERT_NE(realizada(), nullptr) << qPrintable(aplicacion.guia()->lastError());
    }
    void TearDown() override {
        VentanaDeGuia::TearDown();
        // The hook is static, so it is emptied to keep this date out of later tests.
        PopUpRealizadaView::setHoy({});
    }

    // This and picker() cast the same active view, so a null result means that another view is on
    // top. Tests use that to tell whether the list has opened or closed.
    PopUpRealizadaView* realizada() {
        return qobject_cast<PopUpRealizadaView*>(aplicacion.guia()->activeView());
    }
    PopUpCombosView* picker() {
        return qobject_cast<PopUpCombosView*>(aplicacion.guia()->activeView());
    }
    QQuickItem* control(const QString& nombre) { return llamado(pagina(), nombre); }
    QQuickItem* control(const char* nombre) { return control(QString::fromLatin1(nombre)); }
    QString etiqueta(const char* nombre) {
        QQuickItem* item = control(nombre);
        // A missing control gives a text such as "(no mes)", so the comparison fails with a
        // readable message instead of a crash.
        return item ? item->property("text").toString() : QStringLiteral("(no %1)").arg(nombre);
    }
    // The picker's row of entry `indice`, when it is wholly inside the list's visible area.
    QQuickItem* filaALaVista(int indice) {
        QQuickItem* lista = control("lista");
        QQuickItem* fila = control(QStringLiteral("entrada%1").arg(indice));
        if (!lista || !fila || !fila->isVisible())
            return nullptr;
        // The row's rectangle is moved into the list's coordinates and must fit there entirely,
        // edges included. In a list 480 high, a row 48 high fits at y = 432 but not at y = 440. A
        // row that is absent, hidden or partly scrolled out gives null.
        const QRectF dentro =
            fila->mapRectToItem(lista, QRectF(0, 0, fila->width(), fila->height()));
        return QRectF(0, 0, lista->width(), lista->height()).contains(dentro) ? fila : nullptr;
    }

    // Taps a date button and waits until the picker shows the row of the field's value (the
    // first row when no entry holds it) wholly inside its list.
    void abrirLista(const char* boton) {
        ASSERT_NO_FATAL_FAILURE(tocar(control(boton)));
        ASSERT_NE(picker(), nullptr) << qPrintable(aplicacion.guia()->lastError());
        // A negative index, meaning that no entry holds the value, is raised to 0 to wait for the
        // first row. The picker is fetched again at each attempt, and a timeout is recorded
        // without ending the test.
        EXPECT_TRUE(espera::hasta(
            [this] { return picker() && filaALaVista(std::max(0, picker()->indiceActual())); },
            5000))
            << "the row of the current value is not in view";
    }

    // Only a control that is shown and enabled can be tapped.
    void tocar(QQuickItem* item) {
        // Hides the base class's version and calls it once the checks pass. A failed assertion
        // returns from this function only, hence the ASSERT_NO_FATAL_FAILURE around the calls.
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << qPrintable(item->objectName());
        VentanaDeGuia::tocar(item);
    }

    // The route under test; confirmed ascents are read back from it.
    Via* fisura = nullptr;
};

TEST_F(PopUpCombosQmlTest, ATappedDayShowsOnItsButtonWhenThePopUpComesBack) {
    EXPECT_EQ(etiqueta("botonDia"), QStringLiteral("05"));
    ASSERT_GE(control("botonDia")->height(), 48);
    // A type is chosen first so that confirm is enabled; the end of the test shows that this
    // choice is lost.
    ASSERT_NO_FATAL_FAILURE(tocar(control("puntoRojo")));
    ASSERT_TRUE(control("botonConfirmar")->isEnabled());

    ASSERT_NO_FATAL_FAILURE(abrirLista("botonDia"));
    EXPECT_EQ(pagina()->property("title").toString(), QStringLiteral("Elige un día"));
    // The list opens where the day stands now.
    QQuickItem* hoy = filaALaVista(4);
    ASSERT_NE(hoy, nullptr);
    EXPECT_EQ(hoy->property("text").toString(), QStringLiteral("05"));
    EXPECT_GE(hoy->height(), 48);

    // Entries count from 0, so index 6 is day 07, just as index 4 was day 05.
    QQuickItem* septimo = filaALaVista(6);
    ASSERT_NE(septimo, nullptr);
    EXPECT_EQ(septimo->property("text").toString(), QStringLiteral("07"));
    ASSERT_NO_FATAL_FAILURE(tocar(septimo));
    ASSERT_NE(realizada(), nullptr) << qPrintable(aplicacion.guia()->lastError());
    EXPECT_EQ(etiqueta("botonDia"), QStringLiteral("07"));
    EXPECT_EQ(DatosView::getInstance()->diaSeleccionado(), QStringLiteral("07"));
    // The pop-up was built anew: the type chosen before has to be chosen again.
    EXPECT_FALSE(control("puntoRojo")->property("checked").toBool());
    EXPECT_FALSE(control("botonConfirmar")->isEnabled());
}

TEST_F(PopUpCombosQmlTest, TheYearListOpensAtThisYearAndTheAscentKeepsTheChosenOne) {
    ASSERT_NO_FATAL_FAILURE(abrirLista("ano"));
    // The list starts at 1987, so 1987 + 39 = 2026, and entry 37, tapped below, is 2024.
    EXPECT_EQ(picker()->indiceActual(), 39);
    EXPECT_EQ(pagina()->property("title").toString(), QStringLiteral("Elige año"));
    EXPECT_EQ(filaALaVista(0), nullptr) << "1987 is far above this year";
    QQuickItem* esteAno = filaALaVista(39);
    ASSERT_NE(esteAno, nullptr);
    EXPECT_EQ(esteAno->property("text").toString(), QStringLiteral("2026"));
    ASSERT_NE(filaALaVista(37), nullptr);
    ASSERT_NO_FATAL_FAILURE(tocar(filaALaVista(37)));
    ASSERT_NE(realizada(), nullptr);
    EXPECT_EQ(etiqueta("ano"), QStringLiteral("2024"));

    ASSERT_NO_FATAL_FAILURE(tocar(control("topRope")));
    ASSERT_NO_FATAL_FAILURE(tocar(control("botonConfirmar")));
    // Saving must finish before the route's ascents are read.
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_NE(qobject_cast<ViaView*>(aplicacion.guia()->activeView()), nullptr);
    ASSERT_EQ(fisura->escaladas()->size(), 1);
    // Only the year was picked; month and day keep the values of the fixed today.
    EXPECT_EQ(fisura->escaladas()->en<Escalada>(0)->fechaEscalada(), QStringLiteral("2024-03-05"));
}

// Every month offers 31 days: choosing February under the 31st shows why the ascent cannot be
// saved, and choosing March again lets it through.
TEST_F(PopUpCombosQmlTest, AMonthWithoutTheChosenDaySaysSoAndKeepsConfirmOff) {
    ASSERT_NE(control("avisoFecha"), nullptr);
    EXPECT_FALSE(control("avisoFecha")->isVisible());
    // The day is set directly in the shared selection, without its list. The pop-up that returns
    // after the month is picked then has 31 and February together.
    DatosView::getInstance()->setDiaSeleccionado(QStringLiteral("31"));
    ASSERT_NO_FATAL_FAILURE(abrirLista("mes"));
    ASSERT_NE(filaALaVista(1), nullptr);
    ASSERT_NO_FATAL_FAILURE(tocar(filaALaVista(1)));
    ASSERT_NE(realizada(), nullptr);
    EXPECT_EQ(etiqueta("mes"), QStringLiteral("02"));
    // With a type chosen, the impossible date is the only thing left to keep confirm off.
    ASSERT_NO_FATAL_FAILURE(tocar(control("puntoRojo")));
    EXPECT_TRUE(control("avisoFecha")->isVisible());
    EXPECT_EQ(etiqueta("avisoFecha"),
              QStringLiteral("Esa fecha no existe: febrero de 2026 tiene 28 días."));
    EXPECT_FALSE(control("botonConfirmar")->isEnabled());

    ASSERT_NO_FATAL_FAILURE(abrirLista("mes"));
    ASSERT_NE(filaALaVista(2), nullptr);
    ASSERT_NO_FATAL_FAILURE(tocar(filaALaVista(2)));
    ASSERT_NE(realizada(), nullptr);
    EXPECT_FALSE(control("avisoFecha")->isVisible());
    // The returning pop-up has no type selected, so it is tapped again; 31 March exists and
    // confirm now works.
    ASSERT_NO_FATAL_FAILURE(tocar(control("puntoRojo")));
    ASSERT_NO_FATAL_FAILURE(tocar(control("botonConfirmar")));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(fisura->escaladas()->size(), 1);
    EXPECT_EQ(fisura->escaladas()->en<Escalada>(0)->fechaEscalada(), QStringLiteral("2026-03-31"));
}

TEST_F(PopUpCombosQmlTest, TheBackKeyLeavesThePickerWithoutAChoice) {
    ASSERT_NO_FATAL_FAILURE(abrirLista("mes"));
    // True means that the key was handled: it closed the picker and left both the button and the
    // shared selection at 03.
    EXPECT_TRUE(aplicacion.tabs()->back());
    ASSERT_NE(realizada(), nullptr);
    EXPECT_EQ(etiqueta("mes"), QStringLiteral("03"));
    EXPECT_EQ(DatosView::getInstance()->mesSeleccionado(), QStringLiteral("03"));
}

} // namespace
