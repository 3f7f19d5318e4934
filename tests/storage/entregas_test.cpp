// Completions reach the event thread several at a time; these pin what must not change with
// that: one handler at a time, in issue order, each statement's count released only after its
// handler, continuations at the first moment nothing is in flight, and rows of one result that
// share their values still read as their own.
#include "storage/ConsultaSQL.h"
#include "storage/Semaforo.h"
#include "support/Espera.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// 1, 2, ... n: the rows the counting statements give.
std::vector<qint64> delUnoAl(qint64 n) {
    std::vector<qint64> v;
    for (qint64 i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

std::vector<int> marcas;
void continuacion() {
    marcas.push_back(-1);
}

class Entregas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture::arrancarHastaReady());
        marcas.clear();
    }
    fixture::Carpetas carpetas{fixture::guiaPequena()};
};

TEST_F(Entregas, UnaRafagaCorreEnOrdenYCadaCuentaBajaTrasSuManejador) {
    constexpr int kSentencias = 300;
    constexpr int kEncadena = 150; // its handler issues one more statement
    Semaforo* s = Semaforo::getInstance();
    std::vector<int> enVueloAlManejar;
    for (int k = 0; k < kSentencias; ++k) {
        ConsultaSQL(QStringLiteral("SELECT %1 AS k").arg(k),
                    ConsultaSQL::soloFilas([&, k](const FilasSQL& filas) {
                        ASSERT_EQ(filas.size(), 1);
                        marcas.push_back(static_cast<int>(filas.first().valor(u"k").toLongLong()));
                        enVueloAlManejar.push_back(s->enVuelo());
                        if (k == kEncadena) {
                            ConsultaSQL(QStringLiteral("SELECT 1000 AS k"),
                                        ConsultaSQL::soloFilas([](const FilasSQL& f) {
                                            marcas.push_back(static_cast<int>(
                                                f.first().valor(u"k").toLongLong()));
                                        }));
                        }
                    }));
    }
    s->addCoche(Coche::de(&continuacion));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    std::vector<int> esperadas;
    for (int k = 0; k < kSentencias; ++k)
        esperadas.push_back(k);
    esperadas.push_back(1000); // behind every statement issued before it
    esperadas.push_back(-1);   // once, after the chained statement too
    EXPECT_EQ(marcas, esperadas);
    ASSERT_EQ(enVueloAlManejar.size(), static_cast<std::size_t>(kSentencias));
    for (int k = 0; k < kSentencias; ++k) {
        // Its own statement and every later one are still counted; the chained one from k 150.
        const int esperado = kSentencias - k + (k > kEncadena ? 1 : 0);
        EXPECT_EQ(enVueloAlManejar[k], esperado) << "handler " << k;
    }
}

TEST_F(Entregas, UnManejadorQueAtiendeEventosRecibeLasSiguientesEnOrden) {
    constexpr int kSentencias = 40;
    for (int k = 0; k < kSentencias; ++k) {
        ConsultaSQL(QStringLiteral("SELECT %1 AS k").arg(k),
                    ConsultaSQL::soloFilas([k](const FilasSQL&) {
                        marcas.push_back(k);
                        if (k == 0) {
                            // Let the worker finish the rest, then deliver them from in here.
                            espera::hasta([] { return marcas.size() > 1; }, 5000);
                            QCoreApplication::processEvents();
                        }
                    }));
    }
    ASSERT_TRUE(espera::hastaBarreraLibre());
    std::vector<int> esperadas;
    for (int k = 0; k < kSentencias; ++k)
        esperadas.push_back(k);
    EXPECT_EQ(marcas, esperadas);
}

TEST_F(Entregas, FilasDeUnMismoResultadoGuardanCadaUnaSusValores) {
    FilasSQL filas;
    ConsultaSQL(QStringLiteral("SELECT column1 AS a, column2 AS b, column3 AS c FROM "
                               "(VALUES (1, 'x', NULL), (NULL, '', 0), (2.5, NULL, ''))"),
                ConsultaSQL::soloFilas([&](const FilasSQL& f) { filas = f; }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(filas.size(), 3);
    // A row kept on its own outlives the list it came in.
    const FilaSQL ultima = filas.last();
    filas.removeLast();
    struct Caso {
        const FilaSQL& fila;
        QVariant a, b, c;
    } casos[] = {
        {filas[0], qint64(1), QStringLiteral("x"), QVariant()},
        {filas[1], QVariant(), QString(""), qint64(0)},
        {ultima, 2.5, QVariant(), QString("")},
    };
    for (const Caso& caso : casos) {
        const QVariant valores[] = {caso.fila.valor(u"a"), caso.fila.valor(u"b"),
                                    caso.fila.valor(u"c")};
        const QVariant esperados[] = {caso.a, caso.b, caso.c};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(valores[i].isValid(), esperados[i].isValid()) << &caso - casos << " " << i;
            EXPECT_EQ(valores[i].typeId(), esperados[i].typeId()) << &caso - casos << " " << i;
            EXPECT_EQ(valores[i], esperados[i]) << &caso - casos << " " << i;
        }
    }
    EXPECT_TRUE(ultima.contiene(u"c"));
    EXPECT_FALSE(ultima.contiene(u"d"));
}

// A reader of a large result sees it in pieces while the engine still reads it: in its place
// among the other completions, every row once and in order, all before its handler, which still
// receives every row; after a failure nothing more, and no handler.
TEST_F(Entregas, LosTrozosDeUnResultadoGrandeLleganEnSuSitioYAntesDeSuManejador) {
    const QString contar = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT %2 AS i FROM n");
    std::vector<QString> sucesos;
    std::vector<qint64> deLosTrozos, delManejador;
    const auto trozos = [&](const FilasSQL& trozo) {
        sucesos.push_back(QStringLiteral("trozo %1").arg(trozo.size()));
        for (const FilaSQL& fila : trozo)
            deLosTrozos.push_back(fila.entero(u"i"));
    };
    ConsultaSQL(QStringLiteral("SELECT 0"), ConsultaSQL::soloFilas([&](const FilasSQL&) {
                    sucesos.push_back(QStringLiteral("antes"));
                }));
    ConsultaSQL(contar.arg(20000).arg(QStringLiteral("i")),
                ConsultaSQL::soloFilas([&](const FilasSQL& filas) {
                    sucesos.push_back(QStringLiteral("manejador %1").arg(filas.size()));
                    for (const FilaSQL& fila : filas)
                        delManejador.push_back(fila.entero(u"i"));
                }),
                {}, {}, trozos);
    // Fails at its 10,000th row: the integer is out of range.
    ConsultaSQL(contar.arg(20000).arg(
                    QStringLiteral("CASE WHEN i < 10000 THEN i ELSE abs(-9223372036854775807 - 1) "
                                   "END")),
                ConsultaSQL::soloFilas([&](const FilasSQL&) {
                    sucesos.push_back(QStringLiteral("manejador de la fallida"));
                }),
                {}, {}, trozos);
    ConsultaSQL(QStringLiteral("SELECT 1"), ConsultaSQL::soloFilas([&](const FilasSQL&) {
                    sucesos.push_back(QStringLiteral("despues"));
                }));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    const std::vector<QString> esperados = {
        QStringLiteral("antes"), QStringLiteral("trozo 8192"), QStringLiteral("trozo 8192"),
        QStringLiteral("trozo 3616"), QStringLiteral("manejador 20000"),
        // The failing one: the piece read before the failure, then nothing.
        QStringLiteral("trozo 8192"), QStringLiteral("despues")};
    EXPECT_EQ(sucesos, esperados);
    const std::vector<qint64> todas = delUnoAl(20000);
    EXPECT_EQ(delManejador, todas);
    ASSERT_EQ(deLosTrozos.size(), todas.size() + 8192);
    EXPECT_TRUE(std::equal(todas.begin(), todas.end(), deLosTrozos.begin()));
    EXPECT_TRUE(std::equal(deLosTrozos.begin() + 20000, deLosTrozos.end(), todas.begin()));
}

// A reader that takes the rows only in pieces gets each of them there, once and in order, all
// before the handler, which then receives none; a statement behind it is not held back.
TEST_F(Entregas, UnLectorSoloDeTrozosLosRecibeTodosYElManejadorNinguna) {
    std::vector<QString> sucesos;
    std::vector<qint64> deLosTrozos;
    ConsultaSQL(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 20000) SELECT i FROM n"),
        ConsultaSQL::soloFilas([&](const FilasSQL& filas) {
            sucesos.push_back(QStringLiteral("manejador %1").arg(filas.size()));
        }),
        {}, {},
        [&](const FilasSQL& trozo) {
            sucesos.push_back(QStringLiteral("trozo %1").arg(trozo.size()));
            for (const FilaSQL& fila : trozo)
                deLosTrozos.push_back(fila.entero(u"i"));
        },
        true);
    ConsultaSQL(QStringLiteral("SELECT 1"), ConsultaSQL::soloFilas([&](const FilasSQL& filas) {
                    sucesos.push_back(QStringLiteral("despues %1").arg(filas.size()));
                }));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    const std::vector<QString> esperados = {
        QStringLiteral("trozo 8192"), QStringLiteral("trozo 8192"), QStringLiteral("trozo 3616"),
        QStringLiteral("manejador 0"), QStringLiteral("despues 1")};
    EXPECT_EQ(sucesos, esperados);
    const std::vector<qint64> todas = delUnoAl(20000);
    EXPECT_EQ(deLosTrozos, todas);
}

} // namespace
