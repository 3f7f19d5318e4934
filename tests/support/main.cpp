#include "support/Reinicio.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// A test program run whole is one process: after each test the single instances start over, so
// every test begins as it would in a process of its own.
class ReinicioEntrePruebas : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { pruebas::reiniciarTodo(); }
};

} // namespace

// Tests run with an event loop of their own on the main thread, like the application; screens
// render offscreen with the software backend so no display is needed.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReinicioEntrePruebas);
    return RUN_ALL_TESTS();
}
