// Names of any length are cut to a bounded length before a label lays them out.
#include "model/TextoCorto.h"

#include <gtest/gtest.h>

namespace {

// Runs recortar over short texts with a maximum of 5, then over a huge one with the default
// length. The maximum counts UTF-16 units and includes the ellipsis, so a cut text keeps at most
// four units of its own here, and only three when the fourth would split a surrogate pair.
TEST(TextoCorto, AShortTextStaysWholeALongOneEndsInAnEllipsisWithinTheLength) {
    const QString piedra = QString::fromUtf8("\xF0\x9F\xAA\xA8"); // two UTF-16 units
    struct Caso {
        const char* nombre;
        QString texto;
        qsizetype maximo;
        QString esperado;
    };
    const Caso casos[] = {
        {"empty", QString(), 5, QString()},
        {"shorter", QStringLiteral("Proa"), 5, QStringLiteral("Proa")},
        {"exactly the length", QStringLiteral("Proas"), 5, QStringLiteral("Proas")},
        {"one more", QStringLiteral("Proass"), 5, QStringLiteral("Proa…")},
        {"a pair where the cut falls", QStringLiteral("Pro") + piedra + QStringLiteral("xy"), 5,
         QStringLiteral("Pro…")},
        {"a pair before the cut", QStringLiteral("Pr") + piedra + QStringLiteral("xy"), 5,
         QStringLiteral("Pr") + piedra + QStringLiteral("…")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoCorto::recortar(c.texto, c.maximo), c.esperado) << c.nombre;

    const QString enorme = QStringLiteral("Peña ").repeated(200'000);
    // The text has 1,000,000 units, five per repetition. No maximum is passed, so the default has
    // to be kLinea, ellipsis included.
    const QString linea = TextoCorto::recortar(enorme);
    EXPECT_EQ(linea.size(), TextoCorto::kLinea);
    EXPECT_TRUE(enorme.startsWith(linea.chopped(1)));
    EXPECT_EQ(linea.back(), QChar(u'…'));
}

} // namespace
