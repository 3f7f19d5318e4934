// While the worker has more queued, completions reach the event thread a few at a time; what
// pins here is that none of them waits for a long statement queued behind it.
#include "storage/ConsultaSQL.h"
#include "storage/Semaforo.h"
#include "support/Espera.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A query that never ends: the recursion has no stop. The worker cuts it short when the test's
// connection is closed at its end.
const char* const kSinFin =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";

// The number of short statements issued before the long one; each case on a connection of its
// own, since the long statement of one would hold up everything issued after it.
class Retencion : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(fixture::arrancarHastaReady()); }
    fixture::Carpetas carpetas{fixture::guiaPequena()};
};

TEST_P(Retencion, LasTerminadasLleganMientrasCorreUnaLargaEncoladaTrasEllas) {
    const int cortas = GetParam();
    std::vector<int> recibidas;
    bool larga = false;
    for (int k = 0; k < cortas; ++k) {
        ConsultaSQL(QStringLiteral("SELECT %1 AS k").arg(k),
                    ConsultaSQL::soloFilas([&](const FilasSQL& f) {
                        recibidas.push_back(int(f.first().entero(u"k")));
                    }));
    }
    ConsultaSQL(QString::fromLatin1(kSinFin),
                ConsultaSQL::soloFilas([&](const FilasSQL&) { larga = true; }));
    ASSERT_TRUE(espera::hasta([&] { return int(recibidas.size()) == cortas; }));
    std::vector<int> esperadas;
    for (int k = 0; k < cortas; ++k)
        esperadas.push_back(k);
    EXPECT_EQ(recibidas, esperadas);
    EXPECT_FALSE(larga);
    EXPECT_EQ(Semaforo::getInstance()->enVuelo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cortas, Retencion, ::testing::Values(1, 5, 40));

} // namespace
