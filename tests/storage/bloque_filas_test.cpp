// The values of a result are kept unboxed, in pieces: every value reads back with the kind and
// the value the engine gave, across the pieces the values and the texts are kept in, both when
// the result's size is unknown and when an earlier run of the statement sized the first piece
// (a smaller or a larger result than expected); a statement that fails part way calls no
// handler.
#include "app/DatosView.h"
#include "storage/ConsultaSQL.h"
#include "support/Espera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class ValoresDeUnResultado : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fixture::arrancarHastaReady()); }

    FilasSQL leer(const QString& sql, const QVariantList& valores = {}) {
        FilasSQL filas;
        int llamadas = 0;
        ConsultaSQL(sql, ConsultaSQL::soloFilas([&](const FilasSQL& f) {
                        filas = f;
                        ++llamadas;
                    }),
                    {}, valores);
        EXPECT_TRUE(espera::hastaBarreraLibre());
        EXPECT_TRUE(DatosView::getInstance()->textoError().isEmpty())
            << DatosView::getInstance()->textoError().toStdString();
        EXPECT_EQ(llamadas, 1);
        return filas;
    }

    fixture::Carpetas carpetas{fixture::guiaPequena()};
};

// Same kind and same value; a real NaN equals itself here.
::testing::AssertionResult iguales(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid() || a.typeId() != b.typeId())
        return ::testing::AssertionFailure() << "kinds " << a.typeName() << " and " << b.typeName();
    if (a.typeId() == QMetaType::Double && std::isnan(a.toDouble()) && std::isnan(b.toDouble()))
        return ::testing::AssertionSuccess();
    if (a != b)
        return ::testing::AssertionFailure() << a.toString().left(40).toStdString() << " and "
                                             << b.toString().left(40).toStdString();
    return ::testing::AssertionSuccess();
}

// Every reading of one value: as a QVariant, as a number, as NULL or not.
::testing::AssertionResult leidaComo(const FilaSQL& fila, const QString& columna,
                                     const QVariant& esperado) {
    const QVariant v = fila.valor(columna);
    if (auto r = iguales(v, esperado); !r)
        return r;
    if (fila.entero(columna) != esperado.toLongLong())
        return ::testing::AssertionFailure() << "as an integer " << fila.entero(columna);
    const double real = fila.real(columna);
    if (real != esperado.toDouble() && !(std::isnan(real) && std::isnan(esperado.toDouble())))
        return ::testing::AssertionFailure() << "as a real " << real;
    if (fila.esNulo(columna) != !esperado.isValid())
        return ::testing::AssertionFailure() << "NULL or not";
    return ::testing::AssertionSuccess();
}

// The values whose conversions differ by kind: text that is or starts like a number, the empty
// text, a real with a fraction, the extreme integers, a blob, NULL; and one text of 2 MB, more
// than a piece of text bytes.
const char* const kFilas = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
SELECT i AS id, i * 0.5 - 7.25 AS real, 'Vía ' || i AS nombre,
  CASE i % 9 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN '12abc' WHEN 3 THEN ' 7 '
    WHEN 4 THEN 2.5 WHEN 5 THEN -9223372036854775808 WHEN 6 THEN x'00ff' WHEN 7 THEN '39.4017'
    ELSE 9223372036854775807 END AS mezcla,
  CASE WHEN i = 4000 THEN printf('%.*c', 2000000, 'x') WHEN i % 2 = 0 THEN 'ñ' END AS largo
FROM n
)sql";

QVariant mezcla(qint64 i) {
    switch (i % 9) {
    case 0:
        return QVariant();
    case 1:
        return QString(QLatin1String(""));
    case 2:
        return QStringLiteral("12abc");
    case 3:
        return QStringLiteral(" 7 ");
    case 4:
        return 2.5;
    case 5:
        return QVariant::fromValue(std::numeric_limits<qint64>::min());
    case 6:
        return QByteArray("\x00\xff", 2);
    case 7:
        return QStringLiteral("39.4017");
    default:
        return QVariant::fromValue(std::numeric_limits<qint64>::max());
    }
}

QVariant largo(qint64 i) {
    if (i == 4000)
        return QString(2000000, QLatin1Char('x'));
    return i % 2 == 0 ? QVariant(QStringLiteral("ñ")) : QVariant();
}

TEST_F(ValoresDeUnResultado, CadaValorConSuTipoEnCadaTrozo) {
    // 15,000 rows of five values are more than three pieces of values; run again, the first
    // piece is sized for them, and the larger and smaller results go past it or stop short.
    for (const int filas : {15000, 15000, 30000, 5000}) {
        SCOPED_TRACE(filas);
        const FilasSQL r = leer(QString::fromUtf8(kFilas), {filas});
        ASSERT_EQ(r.size(), filas);
        EXPECT_EQ(r.first().columnas(), (QStringList{"id", "real", "nombre", "mezcla", "largo"}));
        int fallos = 0;
        for (qint64 i = 1; i <= filas && fallos < 5; ++i) {
            const FilaSQL& fila = r.at(i - 1);
            const struct {
                const char* columna;
                QVariant esperado;
            } casos[] = {
                {"id", QVariant::fromValue(i)},
                {"real", i * 0.5 - 7.25},
                {"nombre", QStringLiteral("Vía ") + QString::number(i)},
                {"mezcla", mezcla(i)},
                {"largo", largo(i)},
                {"otra", QVariant()},
            };
            for (const auto& c : casos) {
                const auto r = leidaComo(fila, QString::fromLatin1(c.columna), c.esperado);
                EXPECT_TRUE(r) << "row " << i << " column " << c.columna << ": " << r.message();
                fallos += r ? 0 : 1;
            }
        }
    }
}

TEST_F(ValoresDeUnResultado, FilasHechasAMano) {
    const auto columnas = std::make_shared<const QStringList>(QStringList{"a", "b", "c", "d"});
    const FilaSQL fila(columnas,
                       {QVariant::fromValue<qint64>(-3), 1.5, QStringLiteral("7x"), QVariant()});
    EXPECT_TRUE(leidaComo(fila, QStringLiteral("a"), QVariant::fromValue<qint64>(-3)));
    EXPECT_TRUE(leidaComo(fila, QStringLiteral("b"), 1.5));
    EXPECT_TRUE(leidaComo(fila, QStringLiteral("c"), QStringLiteral("7x")));
    EXPECT_TRUE(leidaComo(fila, QStringLiteral("d"), QVariant()));
    EXPECT_TRUE(leidaComo(fila, QStringLiteral("e"), QVariant()));
}

TEST_F(ValoresDeUnResultado, SinFilasElManejadorRecibeUnaListaVacia) {
    EXPECT_TRUE(leer(QStringLiteral("SELECT id, nombre FROM main.vias WHERE id = -1")).isEmpty());
}

TEST_F(ValoresDeUnResultado, UnaSentenciaQueFallaTrasAlgunasFilasNoLlamaAlManejador) {
    bool llamado = false;
    ConsultaSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 80000) SELECT i, 'fila ' || i, CASE WHEN i < 70000 "
                               "THEN i ELSE fechaInexistente('31-02-2024') END FROM n"),
                ConsultaSQL::soloFilas([&](const FilasSQL&) { llamado = true; }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(llamado);
    EXPECT_TRUE(
        DatosView::getInstance()->textoError().startsWith(QStringLiteral("error: la fecha")))
        << DatosView::getInstance()->textoError().toStdString();
}

} // namespace
