#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "storage/ConsultaSQL.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"
#include "storage/TrabajadorSQL.h"
#include "support/Espera.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <future>

namespace {

using namespace std::chrono_literals;

// A query that never ends: the recursion has no stop.
const char* const kSinFin =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n";

// A tiny time limit, so that a statement that never ends is stopped soon. Short statements
// never reach it: the clock is looked at only every so many engine steps.
class PlazoDeSentencia : public ::testing::Test {
protected:
    void SetUp() override {
        Ajustes a = Ajustes::actuales();
        a.tiempoSentencia = 250ms;
        Ajustes::instalar(a);
        ASSERT_TRUE(fixture::arrancarHastaReady());
    }
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    DatosView* datos = DatosView::getInstance();
};

const char* const kPlazoVencido = "error: the statement took longer than 0.25 s and was stopped";

TEST_F(PlazoDeSentencia, UnaSentenciaSinFinSeDetieneFallaComoCualquieraYLaSiguienteCorre) {
    bool llamado = false;
    bool continuacion = false;
    struct Continuacion {
        bool* hecho;
        void correr() { *hecho = true; }
    } c{&continuacion};
    QStringList siguiente;
    ConsultaSQL(QString::fromLatin1(kSinFin),
                ConsultaSQL::soloFilas([&](const FilasSQL&) { llamado = true; }));
    Semaforo::getInstance()->addCoche(&c, &Continuacion::correr);
    ConsultaSQL(QStringLiteral("SELECT nombre FROM escuelas WHERE id=1"),
                ConsultaSQL::soloFilas([&](const FilasSQL& filas) {
                    for (const FilaSQL& f : filas)
                        siguiente << f.valor(u"nombre").toString();
                }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(llamado);
    EXPECT_TRUE(continuacion);
    EXPECT_EQ(Semaforo::getInstance()->enVuelo(), 0);
    EXPECT_EQ(datos->textoError(), QString::fromLatin1(kPlazoVencido));
    EXPECT_EQ(siguiente, QStringList{"Peña Alta"});

    // The limit is per statement: the next one that never ends is stopped in its turn.
    datos->setTextoError(QString());
    ConsultaSQL(QString::fromLatin1(kSinFin));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(datos->textoError(), QString::fromLatin1(kPlazoVencido));
}

// Stopped inside a transaction, the statement takes the transaction with it as any failure does:
// a write the engine undoes on its own, a read that leaves it open to the final ROLLBACK.
TEST_F(PlazoDeSentencia, DetenidaDentroDeUnaTransaccionLaDeshaceEntera) {
    ConsultaSQL(QStringLiteral("CREATE TABLE usuario.t (x INTEGER)"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    const QString escrituraSinFin =
        QStringLiteral("INSERT INTO usuario.t (x) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM n) SELECT count(*) FROM n");
    for (const QString& sinFin : {QString::fromLatin1(kSinFin), escrituraSinFin}) {
        SCOPED_TRACE(sinFin.toStdString());
        datos->setTextoError(QString());
        QList<int> conManejador;
        ConsultaSQL::empezarTransaccion();
        ConsultaSQL(QStringLiteral("INSERT INTO usuario.t (x) VALUES (1)"),
                    ConsultaSQL::soloFilas([&](const FilasSQL&) { conManejador << 1; }));
        ConsultaSQL(sinFin, ConsultaSQL::soloFilas([&](const FilasSQL&) { conManejador << 2; }));
        ConsultaSQL(QStringLiteral("INSERT INTO usuario.t (x) VALUES (3)"),
                    ConsultaSQL::soloFilas([&](const FilasSQL&) { conManejador << 3; }));
        ConsultaSQL::terminarTransaccion();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(Semaforo::getInstance()->enVuelo(), 0);
        EXPECT_EQ(conManejador, QList<int>{1});
        EXPECT_EQ(datos->textoError(), QString::fromLatin1(kPlazoVencido));
        EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM t"),
                  QStringList{"0"});

        // Back to statements that commit on their own.
        ConsultaSQL(QStringLiteral("INSERT INTO usuario.t (x) VALUES (7)"));
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT x FROM t"), QStringList{"7"});
        ConsultaSQL(QStringLiteral("DELETE FROM usuario.t"));
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
}

// empezada(): tells the test that the statement calling it has begun to run.
void empezada(sqlite3_context* contexto, int, sqlite3_value**) {
    auto* aviso = static_cast<std::promise<void>*>(sqlite3_user_data(contexto));
    if (aviso) {
        aviso->set_value();
        sqlite3_result_int(contexto, 1);
    }
}

// Once the worker is stopping no one is left to receive rows: the read that is running is cut
// short and the one still queued is not run, while a write queued behind them is done. The
// limit, far beyond what the test needs, only stops a read that is not cut.
TEST(TrabajadorAlCerrar, LasLecturasSeDejanYLasEscriturasSeHacen) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("usuario.db"));
    fixture::crearBaseDeDatos(ruta, QStringLiteral("CREATE TABLE t (x INTEGER);"));
    std::promise<void> aviso;
    ResultadoSQL enCurso, enCola, escritura;
    {
        TrabajadorSQL trabajador;
        const PlazoSQL plazo{60s, trabajador.cerrando()};
        trabajador.encolar([&](sqlite3*& conexion) {
            ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &conexion), SQLITE_OK);
            sqlite3_create_function_v2(conexion, "empezada", 0, SQLITE_UTF8, &aviso, empezada,
                                       nullptr, nullptr, nullptr);
        });
        trabajador.encolar([&](sqlite3*& conexion) {
            enCurso = TrabajadorSQL::ejecutar(
                conexion,
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT empezada() UNION ALL SELECT i + 1 "
                               "FROM n) SELECT count(*) FROM n"),
                {}, plazo);
        });
        trabajador.encolar([&](sqlite3*& conexion) {
            enCola = TrabajadorSQL::ejecutar(conexion, QString::fromLatin1(kSinFin), {}, plazo);
        });
        trabajador.encolar([&](sqlite3*& conexion) {
            escritura = TrabajadorSQL::ejecutar(
                conexion, QStringLiteral("INSERT INTO t (x) VALUES (1)"), {}, plazo);
        });
        aviso.get_future().wait();
        trabajador.detener();
    }
    for (const ResultadoSQL* lectura : {&enCurso, &enCola}) {
        EXPECT_FALSE(lectura->ok);
        EXPECT_TRUE(lectura->omitida) << lectura->error.toStdString();
        EXPECT_FALSE(lectura->vencida);
    }
    EXPECT_TRUE(escritura.ok) << escritura.error.toStdString();
    EXPECT_EQ(fixture::consultar(ruta, "SELECT x FROM t"), QStringList{"1"});
}

} // namespace
