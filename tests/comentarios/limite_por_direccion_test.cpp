// The per-address bound on its own, on a clock the test moves: when a minute's window opens and
// closes, and what a refused request is told to wait.
#include "LimitePorDireccion.h"

#include <gtest/gtest.h>

namespace {

TEST(LimitePorDireccion, CadaDireccionTieneSuMinutoQueEmpiezaConSuPrimeraPeticion) {
    LimitePorDireccion limite(2);
    const QHostAddress a(QStringLiteral("198.51.100.7"));
    const QHostAddress b(QStringLiteral("2001:db8::1"));
    const struct {
        const char* nombre;
        QHostAddress origen;
        qint64 ahoraMs;
        int espera; // 0: let through; else the seconds to wait
    } pasos[] = {
        {"A opens its window", a, 10'000, 0},
        {"A second", a, 30'000, 0},
        {"A over, 40 s of its window left", a, 30'000, 40},
        {"B has a window of its own", b, 30'500, 0},
        {"A over, part of a second left rounds up", a, 69'001, 1},
        {"A's window over: a new one opens", a, 70'000, 0},
        {"A second in the new window", a, 129'999, 0},
        {"A over again", a, 129'999, 1},
        {"B over its window long ago: a new one", b, 200'000, 0},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        EXPECT_EQ(limite.admitir(paso.origen, paso.ahoraMs), paso.espera);
    }
}

TEST(LimitePorDireccion, SinCotaTodoPasa) {
    LimitePorDireccion limite(0);
    const QHostAddress a(QStringLiteral("198.51.100.7"));
    for (int i = 0; i < 10'000; ++i)
        ASSERT_EQ(limite.admitir(a, 1000), 0) << "request " << i;
}

} // namespace
