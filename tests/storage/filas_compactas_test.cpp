// Rows kept unboxed by a reader on the worker: every value reads back as the boxed row list of
// the same statement carries it, across the pieces the rows and the texts are kept in; a
// statement that fails part way calls no handler.
#include "app/DatosView.h"
#include "storage/ConsultaSQL.h"
#include "storage/FilasCompactas.h"
#include "support/Espera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class FilasSinCaja : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fixture::arrancarHastaReady()); }

    // The statement run twice: once boxed, once into a reader.
    void leerAmbas(const QString& sql) {
        ConsultaSQL(sql, ConsultaSQL::soloFilas([this](const FilasSQL& f) { cajas = f; }));
        ConsultaSQL(sql, ConsultaSQL::soloFilas([this](const FilasSQL& f) {
                        vaciaConLector = f.isEmpty();
                        ++llamadas;
                    }),
                    {}, {}, compactas);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        ASSERT_TRUE(DatosView::getInstance()->textoError().isEmpty())
            << DatosView::getInstance()->textoError().toStdString();
    }

    fixture::Carpetas carpetas{fixture::guiaPequena()};
    FilasSQL cajas;
    std::shared_ptr<FilasCompactas> compactas = std::make_shared<FilasCompactas>();
    bool vaciaConLector = false;
    int llamadas = 0;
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

TEST_F(FilasSinCaja, CadaValorComoEnLaFilaConCaja) {
    // 10,000 rows, more than one piece of rows; a text of 2 MB, more than a piece of bytes; and
    // the values whose conversions differ by kind: text that is or starts like a number, the
    // empty text, a real with a fraction, the extreme integers, a blob, NULL.
    leerAmbas(QStringLiteral(R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
SELECT i AS id, i * 0.5 - 7.25 AS real, 'Vía ' || i AS nombre,
  CASE i % 9 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN '12abc' WHEN 3 THEN ' 7 '
    WHEN 4 THEN 2.5 WHEN 5 THEN -9223372036854775808 WHEN 6 THEN x'00ff' WHEN 7 THEN '39.4017'
    ELSE 9223372036854775807 END AS mezcla,
  CASE WHEN i = 4000 THEN printf('%.*c', 2000000, 'x') WHEN i % 2 = 0 THEN 'ñ' END AS largo
FROM n
)sql"));
    EXPECT_EQ(llamadas, 1);
    EXPECT_TRUE(vaciaConLector);
    ASSERT_EQ(compactas->size(), cajas.size());
    ASSERT_EQ(cajas.size(), 10000);
    const QStringList columnas = cajas.first().columnas();
    EXPECT_EQ(compactas->columnas(), columnas);
    EXPECT_EQ(compactas->columna(u"mezcla"), 3);
    EXPECT_EQ(compactas->columna(u"otra"), -1);
    EXPECT_FALSE(compactas->valor(0, -1).isValid());

    int fallos = 0;
    for (qsizetype f = 0; f < cajas.size() && fallos < 5; ++f) {
        for (int c = 0; c < columnas.size(); ++c) {
            const QVariant esperado = cajas.at(f).valor(columnas.at(c));
            const bool igual =
                iguales(compactas->valor(f, c), esperado) &&
                compactas->entero(f, c) == esperado.toLongLong() &&
                (compactas->real(f, c) == esperado.toDouble() ||
                 (std::isnan(compactas->real(f, c)) && std::isnan(esperado.toDouble())));
            EXPECT_TRUE(igual) << "row " << f << " column " << columnas.at(c).toStdString() << ": "
                               << iguales(compactas->valor(f, c), esperado).message();
            fallos += igual ? 0 : 1;
        }
    }

    // Boxed again, chosen rows in the order asked for.
    const FilasSQL elegidas = compactas->filas({9, 3999, 0, 9});
    ASSERT_EQ(elegidas.size(), 4);
    const qsizetype origen[] = {9, 3999, 0, 9};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(elegidas.at(k).columnas(), columnas);
        for (const QString& c : columnas)
            EXPECT_TRUE(iguales(elegidas.at(k).valor(c), cajas.at(origen[k]).valor(c)))
                << k << " " << c.toStdString();
    }
    EXPECT_TRUE(compactas->filas({}).isEmpty());
}

TEST_F(FilasSinCaja, SinFilasElManejadorRecibeElLectorVacio) {
    leerAmbas(QStringLiteral("SELECT id, nombre FROM main.vias WHERE id = -1"));
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(compactas->size(), 0);
    EXPECT_EQ(compactas->columnas(), (QStringList{"id", "nombre"}));
}

TEST_F(FilasSinCaja, UnaSentenciaQueFallaTrasAlgunasFilasNoLlamaAlManejador) {
    bool llamado = false;
    ConsultaSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 6000) SELECT CASE WHEN i < 5000 THEN i "
                               "ELSE fechaInexistente('31-02-2024') END FROM n"),
                ConsultaSQL::soloFilas([&](const FilasSQL&) { llamado = true; }), {}, {},
                compactas);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(llamado);
    EXPECT_TRUE(
        DatosView::getInstance()->textoError().startsWith(QStringLiteral("error: la fecha")))
        << DatosView::getInstance()->textoError().toStdString();
}

} // namespace
