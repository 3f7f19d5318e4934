#include "storage/CopiasProgramadas.h"
#include "support/Espera.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A run of changes costs one copy, asked for once the changes stop.
TEST(CopiasProgramadas, UnaRachaDeCambiosPideUnaSolaCopiaCuandoParan) {
    int copias = 0;
    CopiasProgramadas programadas(200ms, 60s, [&copias] { ++copias; });
    for (int i = 0; i < 20; ++i)
        programadas.anotarCambio();
    EXPECT_EQ(copias, 0);
    EXPECT_TRUE(programadas.pendiente());
    ASSERT_TRUE(espera::hasta([&] { return !programadas.pendiente(); }));
    EXPECT_EQ(copias, 1);
}

// Changes that never pause for the quiet period still get a copy every so often.
TEST(CopiasProgramadas, LosCambiosQueNoParanTienenCopiaCadaMaximo) {
    int copias = 0;
    CopiasProgramadas programadas(1000ms, 300ms, [&copias] { ++copias; });
    QTimer cambios;
    QObject::connect(&cambios, &QTimer::timeout, [&] { programadas.anotarCambio(); });
    cambios.start(20);
    programadas.anotarCambio();
    EXPECT_TRUE(espera::hasta([&] { return copias >= 3; }));
}

} // namespace
