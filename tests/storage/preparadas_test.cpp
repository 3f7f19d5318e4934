// Statements kept prepared on the connection: which texts share one prepared statement, that
// each run still gets its own ids and values, the engine's errors for the text as written, and
// rows read by column as the engine typed them.
#include "storage/SentenciasPreparadas.h"
#include "storage/TrabajadorSQL.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iterator>
#include <vector>

namespace {

// Checks first the rewriting of a text by itself and then the running of texts through it. A table
// of texts goes to forma(), which needs no database; the other tests run statements on an
// in-memory database of three rows, passing TrabajadorSQL::ejecutar either a store or a null
// pointer. The run without a store serves as reference for the error texts and the compile counts.
// Compilations are counted by an authorizer that shares one counter with the fixture.
struct CasoForma {
    const char* texto;
    const char* forma; // null: kept as written
    // In the order the numbers stand in the text, since each one fills the parameter at the same
    // position.
    std::vector<long long> ids;
};

// The cases with a null forma mark where the rewriting stops. Decimals, exponents, hexadecimal and
// a number too long for 64 bits are not lifted, and a text that already has parameters, a comment
// or an unclosed quote is left whole, even where it also holds a plain c=1.
TEST(FormaDeUnaLectura, SoloLosEnterosComparadosTrasElWhereExteriorPasanAParametros) {
    // For example, "SELECT 5=5, a FROM t WHERE x=3 AND y>=40 AND z!=0" keeps its 5=5 and gives up
    // 3, 40 and 0, while d=007 yields the value 7. Digits inside quoted strings or quoted names,
    // such as 'x=1' or [d=7], are no comparison and stay.
    const CasoForma casos[] = {
        {"SELECT * from parkings WHERE idEscuela=12",
         "SELECT * from parkings WHERE idEscuela=?",
         {12}},
        {"SELECT COUNT(main.vias.id) as numeroVias FROM main.vias INNER JOIN main.sectores ON "
         "(main.sectores.id=main.vias.idSector) WHERE main.sectores.idEscuela=7 AND "
         "main.vias.nivel LIKE '6%'",
         "SELECT COUNT(main.vias.id) as numeroVias FROM main.vias INNER JOIN main.sectores ON "
         "(main.sectores.id=main.vias.idSector) WHERE main.sectores.idEscuela=? AND "
         "main.vias.nivel LIKE '6%'",
         {7}},
        // The result columns are named after their text: what comes before WHERE stays.
        {"SELECT 5=5, a FROM t WHERE x=3 AND y>=40 AND z!=0",
         "SELECT 5=5, a FROM t WHERE x=? AND "
         "y>=? AND z!=?",
         {3, 40, 0}},
        {"select a from t where b=4 and \"c=5\"=6 and [d=7]=8 and `e=9`=1",
         "select a from t where b=? and \"c=5\"=? and [d=7]=? and `e=9`=?",
         {4, 6, 8, 1}},
        {"SELECT a FROM t WHERE b='x=1' AND c='it''s=2' AND d=007",
         "SELECT a FROM t WHERE b='x=1' AND c='it''s=2' AND d=?",
         {7}},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d=2)",
         "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d=?)",
         {2}},
        // A WHERE inside the column list names its column.
        {"SELECT (SELECT count(*) FROM t WHERE a=1) FROM u", nullptr, {}},
        {"SELECT a FROM t WHERE b=1.5 AND c=2e3 AND d=0x10", nullptr, {}},
        {"SELECT a FROM t WHERE b=123456789012345678901", nullptr, {}},
        {"SELECT a FROM t WHERE b=? AND c=1", nullptr, {}},
        {"SELECT a FROM t WHERE b=:b AND c=1", nullptr, {}},
        {"SELECT a FROM t WHERE b=1 -- c=2", nullptr, {}},
        {"SELECT a FROM t WHERE b=1 /* c=2 */", nullptr, {}},
        {"SELECT a FROM t WHERE b='open=1", nullptr, {}},
        {"UPDATE t SET a=1 WHERE b=2", nullptr, {}},
        {"PRAGMA user_version=3", nullptr, {}},
        {"SELECT a FROM t", nullptr, {}},
        {"SELECTa FROM t WHERE b=1", nullptr, {}},
    };
    for (const CasoForma& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // Both outputs start with marker values: a refused text must leave them as they were, and
        // an accepted one must replace them, so the -1 may not survive in front of the ids.
        QByteArray forma = "sin tocar";
        std::vector<long long> ids = {-1};
        const bool cambiada = SentenciasPreparadas::forma(caso.texto, &forma, &ids);
        if (!caso.forma) {
            EXPECT_FALSE(cambiada);
            EXPECT_EQ(forma, QByteArray("sin tocar"));
            EXPECT_EQ(ids, std::vector<long long>{-1});
            continue;
        }
        EXPECT_TRUE(cambiada);
        EXPECT_EQ(forma, QByteArray(caso.forma));
        EXPECT_EQ(ids, caso.ids);
    }
}

// Counts the statements the engine compiles: the authorizer is asked while a statement is
// prepared (and prepared again after a schema change), never while it runs.
int contarCompilaciones(void* cuenta, int accion, const char*, const char*, const char*,
                        const char*) {
    // Each statement counted here has a single SELECT or is a plain INSERT, so one compilation
    // adds one. A subquery would add its own SELECT and upset the count; other actions, such as
    // column reads, can come several times per statement and are ignored.
    if (accion == SQLITE_SELECT || accion == SQLITE_INSERT)
        ++*static_cast<int*>(cuenta);
    // Any other answer would deny the action or, for a column read, turn the value into NULL.
    return SQLITE_OK;
}

class Preparadas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &conexion), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(conexion,
                         "CREATE TABLE escuelas (id INTEGER PRIMARY KEY, nombre TEXT, "
                         "nota REAL);"
                         "INSERT INTO escuelas VALUES (1,'Peña Alta',7.5),(2,'El Risco',NULL),"
                         "(3,'Garza',4)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        // Installed after the table is filled, so the setup statements are not counted.
        sqlite3_set_authorizer(conexion, contarCompilaciones, &compilaciones);
    }
    void TearDown() override {
        // The member store outlives this method, and sqlite3_close refuses to close a connection
        // that still has unfinalized statements. The store must therefore be emptied first.
        preparadas.vaciar();
        sqlite3_close(conexion);
    }
    ResultadoSQL ejecutar(const QString& texto, const QVariantList& valores = {},
                          SentenciasPreparadas* con = nullptr) {
        return TrabajadorSQL::ejecutar(conexion, texto, valores, {}, con);
    }
    QStringList nombres(const ResultadoSQL& r) {
        QStringList n;
        for (const FilaSQL& f : r.filas)
            n << f.valor(u"nombre").toString();
        return n;
    }

    sqlite3* conexion = nullptr;
    int compilaciones = 0;
    SentenciasPreparadas preparadas;
};

TEST_F(Preparadas, UnaFormaSePreparaUnaVezYCadaEjecucionRecibeSusIdsYValores) {
    struct Caso {
        QString texto;
        QVariantList valores;
        QStringList esperados;
    };
    // The last three cases share one text with different values, so a value left bound from the
    // run before would show. A null value makes the pattern NULL, which matches no row; the empty
    // text makes it '%', which matches all three.
    const Caso casos[] = {
        {QStringLiteral("SELECT nombre FROM escuelas WHERE id=1"), {}, {"Peña Alta"}},
        {QStringLiteral("SELECT nombre FROM escuelas WHERE id=3"), {}, {"Garza"}},
        {QStringLiteral("SELECT nombre FROM escuelas WHERE id=2"), {}, {"El Risco"}},
        {QStringLiteral("SELECT nombre FROM escuelas WHERE id=9"), {}, {}},
        {QStringLiteral("SELECT nombre FROM escuelas WHERE nombre LIKE ?||'%' ORDER BY id"),
         {QStringLiteral("El")},
         {"El Risco"}},
        {QStringLiteral("SELECT nombre FROM escuelas WHERE nombre LIKE ?||'%' ORDER BY id"),
         {QVariant()},
         {}},
        {QStringLiteral("SELECT nombre FROM escuelas WHERE nombre LIKE ?||'%' ORDER BY id"),
         {QStringLiteral("")},
         {"Peña Alta", "El Risco", "Garza"}},
    };
    // Without the store every run compiles; with it, each shape once.
    for (SentenciasPreparadas* con : {static_cast<SentenciasPreparadas*>(nullptr), &preparadas}) {
        // Each pass counts from zero; the pass without the store comes first.
        compilaciones = 0;
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.texto.toStdString());
            const ResultadoSQL r = ejecutar(caso.texto, caso.valores, con);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(nombres(r), caso.esperados);
            for (const FilaSQL& f : r.filas)
                EXPECT_EQ(f.columnas(), QStringList{"nombre"});
        }
        // Seven runs give seven compilations without the store. With it there are two: the four
        // id= texts become one shape, and the three LIKE texts are the same text.
        EXPECT_EQ(compilaciones, con ? 2 : int(std::size(casos)));
    }
}

TEST_F(Preparadas, UnaLecturaGuardadaNoRetieneNadaYVeLoQueSeEscribeDespues) {
    // No row has id 4 yet, so the first run is empty and the same statement must find the row once
    // it is inserted.
    const QString lectura = QStringLiteral("SELECT nombre FROM escuelas WHERE id=4");
    EXPECT_EQ(nombres(ejecutar(lectura, {}, &preparadas)), QStringList{});
    // A statement left stepping would hold its read open, and the write would have to wait.
    const ResultadoSQL escritura = ejecutar(QStringLiteral("INSERT INTO escuelas VALUES (4,?,1)"),
                                            {QStringLiteral("Nueva")}, &preparadas);
    ASSERT_TRUE(escritura.ok) << escritura.error.toStdString();
    EXPECT_EQ(nombres(ejecutar(lectura, {}, &preparadas)), QStringList{"Nueva"});
    // Nonzero means that no BEGIN is left open on the connection.
    EXPECT_TRUE(sqlite3_get_autocommit(conexion));
}

TEST_F(Preparadas, LosErroresSonLosDelTextoTalComoSeEscribio) {
    // Four of these hold id=1, which could be lifted into a parameter, yet the message must not
    // show that. The other has a parameter and is given no value for it.
    const QString fallan[] = {
        QStringLiteral("SELECT nombre FROM escuelas WHERE id=1 AND nada=2"),
        QStringLiteral("SELECT nombre FROM escuelas WHERE id=1 ORDER"),
        QStringLiteral("SELECT nombre FROM escuelas WHERE id=1; SELECT 2"),
        QStringLiteral("SELECT nombre FROM escuelas WHERE id=?"),
        QStringLiteral("SELECT nombre FROM nada WHERE id=1"),
    };
    for (const QString& texto : fallan) {
        SCOPED_TRACE(texto.toStdString());
        const ResultadoSQL sinGuardar = ejecutar(texto);
        ASSERT_FALSE(sinGuardar.ok);
        // The second time meets whatever the first failure left in the store.
        for (int vez = 0; vez < 2; ++vez) {
            const ResultadoSQL r = ejecutar(texto, {}, &preparadas);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, sinGuardar.error);
        }
    }
}

TEST_F(Preparadas, LlenaSuCapacidadYSigueDandoLasFilasDeCadaTexto) {
    // Three shapes take turns in a store made for two, so no round can find all of them kept. The
    // rows must be right whether a statement is reused or prepared again.
    SentenciasPreparadas pocas(2);
    const QString textos[] = {
        QStringLiteral("SELECT nombre FROM escuelas WHERE id=1"),
        QStringLiteral("SELECT nombre FROM escuelas WHERE id>=2 ORDER BY id"),
        QStringLiteral("SELECT nombre FROM escuelas WHERE nota IS NULL OR id=3 ORDER BY id"),
    };
    // The last two texts reach rows 2 and 3 by different conditions: id>=2 in one, and a NULL nota
    // or id=3 in the other.
    const QStringList esperados[] = {{"Peña Alta"}, {"El Risco", "Garza"}, {"El Risco", "Garza"}};
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(nombres(ejecutar(textos[i], {}, &pocas)), esperados[i]) << vuelta << i;
    }
}

TEST_F(Preparadas, UnaColumnaSeLeeComoElMotorLaTipoSinPasarPorUnaVariante) {
    struct Caso {
        const char* expresion;
        bool nulo;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an integer read that went
    // through a real would come back as 9007199254740992. The empty text is a value and not NULL.
    const Caso casos[] = {{"7", false},    {"-3", false},    {"2.5", false},
                          {"'12'", false}, {"'abc'", false}, {"x'0102'", false},
                          {"NULL", true},  {"''", false},    {"9007199254740993", false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.expresion);
        // A bare expression has no column affinity, so v keeps the type of the literal: '12' stays
        // text.
        const ResultadoSQL r =
            ejecutar(QStringLiteral("SELECT %1 AS v").arg(caso.expresion), {}, &preparadas);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.filas.size(), 1);
        const FilaSQL& f = r.filas.first();
        EXPECT_EQ(f.esNulo(u"v"), caso.nulo);
        // The boxed value is the reference, so text, blobs and fractions must convert just as
        // QVariant converts them.
        EXPECT_EQ(f.entero(u"v"), f.valor(u"v").toLongLong());
        const double real = f.real(u"v");
        EXPECT_EQ(real, f.valor(u"v").toDouble());
        // A column not selected reads as NULL, and as 0.
        EXPECT_TRUE(f.esNulo(u"otra"));
        EXPECT_EQ(f.entero(u"otra"), 0);
        EXPECT_EQ(f.real(u"otra"), 0);
    }
}

} // namespace
