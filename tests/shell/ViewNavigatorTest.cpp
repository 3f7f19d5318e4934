/*
 * Drives one navigation stack through push, pop, activate and deactivate, and checks the exact
 * order in which screens are left, destroyed, built, shown beside the top and hidden. The fake
 * screens write those steps to a shared event log, and the tests clear it between steps so that a
 * comparison covers just the calls since the last clear. The first fixture runs the stack with one
 * built screen at a time; the derived one switches on the keeping of covered screens and repeats
 * the main moves. Object lifetimes are followed with weak pointers and with a count of living
 * screens.
 */
#include "PantallasDePrueba.h"

#include "model/ListaObjetos.h"
#include "platform/ViewNavigator.h"

#include <QPointer>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// An active stack whose first screen has been built, and a few named data objects.
class ViewNavigatorTest : public ::testing::Test {
protected:
    // Activation builds EscuelasView and logs it, so the log is cleared last and every test starts
    // with an empty one. The list of created controllers is not cleared and still counts that
    // first screen.
    ViewNavigatorTest() {
        escuela.setObjectName(QStringLiteral("escuela"));
        sector.setObjectName(QStringLiteral("sector"));
        navegador.activate();
        pantallas.eventos.clear();
    }

    // Must stay above navegador, which is given its address: members are destroyed in reverse
    // order, so the screens outlive the navigator that uses them.
    PantallasDePrueba pantallas;
    ViewNavigator navegador{QStringLiteral("EscuelasView"), &pantallas};
    // Declared after navegador and so destroyed before it; entries still on the stack at the end
    // of a test outlive the data they were pushed with.
    QObject escuela;
    QObject sector;
};

TEST_F(ViewNavigatorTest, PushLeavesTheOldScreenBeforeBuildingTheNewOneWithItsData) {
    QSignalSpy longitud(&navegador, &ViewNavigator::lengthChanged);
    navegador.push(QStringLiteral("EscuelaView"), &escuela);

    // The old screen is gone before the new one is made, so two screens do not exist together on a
    // narrow stack.
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelasView", "destruir EscuelasView",
                                              "crear EscuelaView escuela"}));
    EXPECT_EQ(navegador.length(), 2);
    EXPECT_EQ(longitud.count(), 1);
    ASSERT_NE(navegador.activeView(), nullptr);
    EXPECT_EQ(navegador.activeView()->data(), &escuela);
    EXPECT_EQ(navegador.activeView()->navigator(), &navegador);
    EXPECT_EQ(pantallas.vivos, 1);
}

TEST_F(ViewNavigatorTest, PopRebuildsTheUncoveredScreenAfreshWithItsDataObject) {
    navegador.push(QStringLiteral("EscuelaView"), &escuela);
    // Weak on purpose: the next push destroys this controller, and a plain pointer would be left
    // dangling.
    QPointer<ScreenController> primeraEscuela = navegador.activeView();
    navegador.push(QStringLiteral("SectorView"), &sector);
    EXPECT_TRUE(primeraEscuela.isNull()) << "a covered screen keeps only its data object";
    pantallas.eventos.clear();

    ASSERT_TRUE(navegador.pop());
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar SectorView", "destruir SectorView",
                                              "crear EscuelaView escuela"}));
    // A controller of its own, the fourth one made: its creation handler ran again.
    ASSERT_EQ(pantallas.creados.size(), 4u);
    // Creations so far are EscuelasView in the fixture, EscuelaView, SectorView, and EscuelaView
    // again, so the last of the four must be the active one. The size is asserted first because
    // back() needs a non-empty list.
    EXPECT_EQ(navegador.activeView(), pantallas.creados.back().data());
    EXPECT_EQ(navegador.activeView()->data(), &escuela);

    ASSERT_TRUE(navegador.pop());
    EXPECT_EQ(navegador.topKind(), QStringLiteral("EscuelasView"));
    EXPECT_EQ(navegador.activeView()->data(), nullptr);
    EXPECT_EQ(pantallas.vivos, 1);
}

// A refused pop returns false and has no side effects: the screen is neither left nor rebuilt.
TEST_F(ViewNavigatorTest, TheFirstScreenIsNotPopped) {
    EXPECT_FALSE(navegador.pop());
    EXPECT_TRUE(pantallas.eventos.isEmpty());
    EXPECT_EQ(navegador.length(), 1);
    EXPECT_NE(navegador.activeView(), nullptr);
}

TEST_F(ViewNavigatorTest, PopAllEmptiesTheStackSoAnotherScreenCanTakeItsPlace) {
    navegador.push(QStringLiteral("EscuelaView"), &escuela);
    pantallas.eventos.clear();

    navegador.popAll();
    // Only the top appears in the log. EscuelasView was already destroyed when it was covered, and
    // popAll does not build it on the way down as pop would.
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelaView", "destruir EscuelaView"}));
    EXPECT_EQ(navegador.length(), 0);
    EXPECT_EQ(navegador.activeView(), nullptr);
    EXPECT_TRUE(navegador.topKind().isEmpty());
    EXPECT_FALSE(navegador.pop());

    // The stack is empty but still active, so this push builds at once and its entry becomes the
    // first, giving length 1 rather than 2.
    navegador.push(QStringLiteral("SectorView"), &sector);
    EXPECT_EQ(navegador.length(), 1);
    EXPECT_EQ(pantallas.eventos.last(), QStringLiteral("crear SectorView sector"));
}

TEST_F(ViewNavigatorTest, AHiddenStackRecordsEntriesAndBuildsOnlyTheTopWhenShown) {
    navegador.deactivate();
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelasView", "destruir EscuelasView"}));
    pantallas.eventos.clear();

    // While hidden, the stack has entries but no built screen, so removing and adding entries runs
    // no handler.
    navegador.popAll();
    navegador.push(QStringLiteral("EscuelaView"), &escuela);
    navegador.push(QStringLiteral("SectorView"), &sector);
    EXPECT_TRUE(pantallas.eventos.isEmpty());
    EXPECT_EQ(navegador.activeView(), nullptr);

    navegador.activate();
    // EscuelaView lies below the top and stays a bare entry; it would be built only when
    // uncovered.
    EXPECT_EQ(pantallas.eventos, (QStringList{"crear SectorView sector"}));
}

TEST_F(ViewNavigatorTest, AnEntryKeepsNoMoreThanAWeakReferenceToItsData) {
    auto* efimero = new QObject;
    efimero->setObjectName(QStringLiteral("efimero"));
    navegador.push(QStringLiteral("EscuelaView"), efimero);
    navegador.push(QStringLiteral("SectorView"), &sector);
    // The entry is covered at this point, so no built screen is using the object when it goes.
    delete efimero;

    navegador.pop();
    // The dash is how the log shows null data: the entry survives its object and its screen is
    // built with none.
    EXPECT_EQ(pantallas.eventos.last(), QStringLiteral("crear EscuelaView -"));
}

// A list reading its objects again lets go of the old ones; an entry below the top that was
// pushed with one of them still finds it when it is uncovered, and it goes with the entry.
TEST_F(ViewNavigatorTest, DataThatItsListLetsGoOfLivesAsLongAsAnEntryKeepsIt) {
    ListaObjetos lista;
    for (const char* nombre : {"guardada", "suelta"}) {
        auto objeto = std::make_unique<QObject>();
        objeto->setObjectName(QString::fromLatin1(nombre));
        lista.append(std::move(objeto));
    }
    // The list owns both objects, so the test watches them through weak pointers that turn null on
    // deletion.
    QPointer<QObject> guardada = lista.at(0);
    QPointer<QObject> suelta = lista.at(1);
    navegador.push(QStringLiteral("ViaView"), guardada);
    navegador.push(QStringLiteral("SectorView"), &sector);
    lista.clear();
    // Deferred deletions wait for an event loop and the test runs none, so they are delivered by
    // hand. Without this the null checks would look too early.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(suelta.isNull()) << "an object no entry keeps is deleted as before";
    ASSERT_FALSE(guardada.isNull());

    navegador.pop();
    EXPECT_EQ(pantallas.eventos.last(), QStringLiteral("crear ViaView guardada"));
    // Takes off the ViaView entry itself. The list has already let go, so nothing keeps the object
    // any more and it can be deleted.
    navegador.pop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardada.isNull()) << "gone with the last entry that kept it";
}

// Two entries keep the same object; the list keeps it until it lets go, whatever the entries do.
TEST_F(ViewNavigatorTest, AnObjectStillInItsListIsNotDeletedWhenItsEntriesGo) {
    ListaObjetos lista;
    lista.append(std::make_unique<QObject>());
    QPointer<QObject> objeto = lista.at(0);
    navegador.push(QStringLiteral("EscuelaView"), objeto);
    // The same object under two entries: dropping both must not count as dropping the list's own
    // hold on it.
    navegador.push(QStringLiteral("EscuelaView"), objeto);
    navegador.popAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(objeto.isNull());
    EXPECT_EQ(lista.at(0), objeto.data());

    navegador.push(QStringLiteral("EscuelaView"), objeto);
    // The reverse order of the first half: the list lets go while an entry remains, so the entry
    // is now the only keeper. The push that follows covers that entry, which must not release the
    // object either.
    lista.clear();
    navegador.push(QStringLiteral("SectorView"), &sector);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(objeto.isNull()) << "one entry still keeps it";
    navegador.popAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(objeto.isNull());
}

TEST_F(ViewNavigatorTest, AScreenThatCannotBeBuiltIsReportedAndLeavesNothingBehind) {
    pantallas.kindQueFalla = QStringLiteral("SectorView");
    QSignalSpy fallos(&navegador, &ViewNavigator::buildFailed);

    navegador.push(QStringLiteral("SectorView"), &sector);
    ASSERT_EQ(fallos.count(), 1);
    EXPECT_EQ(fallos.at(0).at(0).toString(), QStringLiteral("SectorView"));
    EXPECT_TRUE(navegador.lastError().contains(QStringLiteral("item roto")));
    // The old screen was destroyed before the build was tried, so a failure leaves no screen at
    // all, not the previous one.
    EXPECT_EQ(navegador.activeView(), nullptr);
    EXPECT_EQ(pantallas.vivos, 0);
    EXPECT_FALSE(pantallas.eventos.contains(QStringLiteral("crear SectorView sector")));

    // Going back builds the screen below as usual and clears the error.
    navegador.pop();
    // The failed push left its entry on the stack. That is why the pop has something to remove,
    // even though only one screen was there before, and why it builds EscuelasView again.
    EXPECT_NE(navegador.activeView(), nullptr);
    EXPECT_TRUE(navegador.lastError().isEmpty());

    navegador.push(QStringLiteral("Desconocida"));
    // The spy accumulates, so 2 means one failure for each bad push. A kind that is not known is
    // reported the same way as one whose build breaks.
    EXPECT_EQ(fallos.count(), 2);
    EXPECT_TRUE(navegador.lastError().contains(QStringLiteral("Desconocida")));
}

TEST_F(ViewNavigatorTest, ACreationHandlerThatPushesLeavesOnlyTheNewScreenBuilt) {
    // The handler pushes while the outer push is still building, so the navigator must already be
    // set on the new screen when it runs.
    pantallas.alCrear = [this](PantallasDePrueba::Pantalla& p) {
        p.navigator()->push(QStringLiteral("SectorView"), &sector);
    };
    navegador.push(QStringLiteral("EscuelaView"), &escuela);

    // The nested push leaves and destroys EscuelaView before the outer push returns. The outer one
    // must then not bring it back as the active screen; its entry stays, hence length 3 with one
    // living screen.
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelasView", "destruir EscuelasView",
                                              "crear EscuelaView escuela", "dejar EscuelaView",
                                              "destruir EscuelaView", "crear SectorView sector"}));
    EXPECT_EQ(navegador.length(), 3);
    EXPECT_EQ(pantallas.vivos, 1);
    EXPECT_EQ(navegador.activeView()->data(), &sector);
}

// A wide window: the stack keeps the screens it covers, so the one below the top can show beside
// it as the list it was opened from. The handlers run as on a narrow window; only the kept
// screens' lifetimes differ.
class PilaAnchaTest : public ViewNavigatorTest {
protected:
    // The base constructor has already activated the stack, so the mode changes with the first
    // screen built and that screen stays in place.
    PilaAnchaTest() {
        otra.setObjectName(QStringLiteral("otra"));
        navegador.setKeepsCovered(true);
    }
    QObject otra;
};

TEST_F(PilaAnchaTest, ACoveredScreenIsLeftButKeptAndShownBesideTheTop) {
    ScreenController* lista = navegador.activeView();
    navegador.push(QStringLiteral("EscuelaView"), &escuela);
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelasView", "crear EscuelaView escuela",
                                              "al lado EscuelasView"}));
    EXPECT_EQ(navegador.coveredView(), lista);
    ASSERT_NE(navegador.coveredItem(), nullptr);
    EXPECT_EQ(navegador.coveredItem()->objectName(), QStringLiteral("EscuelasView"));
    ScreenController* escuelaVista = navegador.activeView();
    pantallas.eventos.clear();

    // One level deeper: the school becomes the list, the schools list waits hidden.
    navegador.push(QStringLiteral("SectorView"), &sector);
    // The new top is built first, then the old list is hidden, and only then is the newly covered
    // screen shown beside it. Three screens live, but just two are on view.
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelaView", "crear SectorView sector",
                                              "ocultar EscuelasView", "al lado EscuelaView"}));
    EXPECT_EQ(navegador.coveredView(), escuelaVista);
    EXPECT_EQ(pantallas.vivos, 3);
}

TEST_F(PilaAnchaTest, BackBuildsTheUncoveredScreenAfreshAndShowsTheNextOneBeside) {
    navegador.push(QStringLiteral("EscuelaView"), &escuela);
    ScreenController* lista = navegador.coveredView();
    // Weak because the pop destroys this kept copy, while lista can be a plain pointer:
    // EscuelasView stays covered through that pop.
    QPointer<ScreenController> escuelaCubierta = navegador.activeView();
    navegador.push(QStringLiteral("SectorView"), &sector);
    pantallas.eventos.clear();

    ASSERT_TRUE(navegador.pop());
    // The kept school goes without running a handler again (it was left when covered); a new
    // one is built, whose creation handler runs as on a narrow window.
    EXPECT_EQ(pantallas.eventos,
              (QStringList{"dejar SectorView", "destruir SectorView", "destruir EscuelaView",
                           "crear EscuelaView escuela", "al lado EscuelasView"}));
    EXPECT_TRUE(escuelaCubierta.isNull());
    EXPECT_EQ(navegador.activeView(), pantallas.creados.back().data());
    EXPECT_EQ(navegador.coveredView(), lista);
    pantallas.eventos.clear();

    ASSERT_TRUE(navegador.pop());
    // The kept EscuelasView is replaced by a new one as it becomes the top. Nothing lies below it,
    // so no screen is shown beside it.
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelaView", "destruir EscuelaView",
                                              "destruir EscuelasView", "crear EscuelasView -"}));
    EXPECT_EQ(navegador.coveredView(), nullptr);
    EXPECT_EQ(pantallas.vivos, 1);
}

TEST_F(PilaAnchaTest, APushAfterAPressOnTheListReplacesTheTopAndLeavesTheListAsItIs) {
    ScreenController* lista = navegador.activeView();
    navegador.push(QStringLiteral("EscuelaView"), &escuela);
    // The list's own tap showed its busy indicator before pushing.
    lista->setBusy(true);
    pantallas.eventos.clear();

    // Marks the next push as coming from the covered list, so the current top is swapped for the
    // new screen and the length stays at 2.
    navegador.setPressOnCovered(true);
    navegador.push(QStringLiteral("EscuelaView"), &otra);
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelaView", "destruir EscuelaView",
                                              "crear EscuelaView otra", "al lado EscuelasView"}));
    EXPECT_EQ(navegador.length(), 2);
    EXPECT_EQ(navegador.coveredView(), lista);
    // The list is not rebuilt by the swap, so its busy state would remain set unless the push
    // cleared it.
    EXPECT_FALSE(lista->busy());
    EXPECT_EQ(navegador.activeView()->data(), &otra);
    pantallas.eventos.clear();

    // The press counts once: the next push, from the top screen, covers it as usual.
    navegador.push(QStringLiteral("SectorView"), &sector);
    EXPECT_EQ(navegador.length(), 3);
    EXPECT_EQ(pantallas.eventos.first(), QStringLiteral("dejar EscuelaView"));
    EXPECT_FALSE(pantallas.eventos.contains(QStringLiteral("destruir EscuelaView")));

    // Back closes the top one only.
    ASSERT_TRUE(navegador.pop());
    EXPECT_EQ(navegador.length(), 2);
    EXPECT_EQ(navegador.activeView()->data(), &otra);
}

TEST_F(PilaAnchaTest, APressOnTheListWithNothingBesideIsAnOrdinaryPush) {
    // With a single entry there is no covered screen to have been pressed, so the push must not
    // replace the first one: the length goes from 1 to 2.
    navegador.setPressOnCovered(true);
    navegador.push(QStringLiteral("EscuelaView"), &escuela);
    EXPECT_EQ(navegador.length(), 2);
    EXPECT_NE(navegador.coveredView(), nullptr);
}

TEST_F(PilaAnchaTest, AHiddenTabHidesItsListAndANarrowWindowHandsTheKeptScreensBack) {
    navegador.push(QStringLiteral("EscuelaView"), &escuela);
    pantallas.eventos.clear();

    navegador.deactivate();
    // Hiding the stack destroys the top but only hides the kept list, which is why activating it
    // again logs no creation for EscuelasView.
    EXPECT_EQ(pantallas.eventos,
              (QStringList{"dejar EscuelaView", "destruir EscuelaView", "ocultar EscuelasView"}));
    EXPECT_EQ(navegador.coveredView(), nullptr);
    pantallas.eventos.clear();
    navegador.activate();
    EXPECT_EQ(pantallas.eventos,
              (QStringList{"crear EscuelaView escuela", "al lado EscuelasView"}));
    EXPECT_NE(navegador.coveredView(), nullptr);
    pantallas.eventos.clear();

    navegador.setKeepsCovered(false);
    // Only the kept screen goes, with no second leave step since it was left when covered. The top
    // is not rebuilt.
    EXPECT_EQ(pantallas.eventos, (QStringList{"destruir EscuelasView"}));
    EXPECT_EQ(navegador.coveredView(), nullptr);
    EXPECT_EQ(pantallas.vivos, 1);
    // And a narrow stack covers as it always did.
    pantallas.eventos.clear();
    navegador.push(QStringLiteral("SectorView"), &sector);
    EXPECT_EQ(pantallas.eventos, (QStringList{"dejar EscuelaView", "destruir EscuelaView",
                                              "crear SectorView sector"}));
}

} // namespace
