// How the service starts: its options and their defaults, the store a --base-de-datos text
// names, the schema version it keeps in each store, and that a connection's password never
// reaches its output.
#include "Almacenes.h"
#include "Cliente.h"
#include "ClusterPostgres.h"
#include "ConexionCruda.h"
#include "ServicioReferencia.h"
#include "support/Espera.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Ejecucion {
    bool escucho = false; // it printed its "listening" line
    int codigo = -1;      // exit code when it ended by itself
    QString salida;       // standard output and error together
};

// Runs the service until it listens or ends by itself, then stops it.
Ejecucion ejecutar(const QStringList& argumentos, const QString& carpeta = QString()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!carpeta.isEmpty())
        p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral(VERTILO_COMENTARIOS_PROGRAMA), argumentos);
    Ejecucion e;
    if (!p.waitForStarted(10000))
        return e;
    espera::hasta(
        [&] {
            e.salida += QString::fromLocal8Bit(p.readAll());
            e.escucho = e.salida.contains(QLatin1String(" listening on "));
            return e.escucho || p.state() == QProcess::NotRunning;
        },
        30000);
    if (p.state() == QProcess::NotRunning) {
        e.codigo = p.exitCode();
    } else {
        p.terminate();
        p.waitForFinished(10000);
    }
    e.salida += QString::fromLocal8Bit(p.readAll());
    return e;
}

QStringList consultarBase(const QString& base, const QString& sql) {
    if (base.startsWith(QLatin1String("postgresql://")))
        return ClusterPostgres::consultar(base, sql).value_or(QStringList{"the query failed"});
    return fixture::consultar(base, sql);
}

// The comments of route 7 as the service gives them.
std::optional<QStringList> deVia7(const ServicioReferencia& servicio) {
    ConexionCruda c(servicio.puerto());
    c.enviar(http::post(http::consulta(7)));
    if (!c.esperarRespuesta())
        return std::nullopt;
    return http::comentarios(c.cuerpo());
}

TEST(ArranqueServicio, LaAyudaDaCadaOpcionConSuDefectoYLaVersionLaDelProyecto) {
    const Ejecucion ayuda = ejecutar({QStringLiteral("--help")});
    ASSERT_EQ(ayuda.codigo, 0) << ayuda.salida.toStdString();
    // Each option's paragraph, its wrapped lines joined and all blanks taken out.
    QMap<QString, QString> parrafos;
    QString actual;
    static const QRegularExpression nombre(QStringLiteral("^\\s+(?:-\\w, )?--([\\w-]+)"));
    for (const QString& linea : ayuda.salida.split('\n')) {
        if (const auto m = nombre.match(linea); m.hasMatch())
            actual = m.captured(1);
        if (!actual.isEmpty())
            parrafos[actual] += linea.simplified().remove(' ');
    }
    const QString basePorDefecto =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/vertilo-comentarios/comentarios.db");
    const struct {
        const char* opcion;
        QString defecto;
    } casos[] = {
        {"puerto", "8765"},
        {"direccion", "127.0.0.1"},
        {"base-de-datos", basePorDefecto},
        {"tamano-maximo", "1048576"},
        {"conexiones-maximas", "256"},
        {"plazo-cabeceras", "5"},
        {"plazo-peticion", "30"},
        {"espera-inactiva", "10"},
        {"peticiones-por-minuto", "1200"},
        // The limits the app's client holds its uploads to.
        {"comentarios-por-llamada", "1000"},
        {"largo-nombre", "200"},
        {"largo-comentario", "10000"},
        {"proxy-de-confianza", "none"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.opcion);
        EXPECT_TRUE(parrafos.value(caso.opcion).contains("Default:" + caso.defecto + '.'))
            << parrafos.value(caso.opcion).toStdString();
        parrafos.remove(caso.opcion);
    }
    for (const char* propia : {"help", "help-all", "version"})
        parrafos.remove(propia);
    EXPECT_EQ(parrafos.keys(), QStringList()) << "an option the help gives without a default";
    EXPECT_TRUE(ayuda.salida.contains("postgresql://")) << "the help names the PostgreSQL form";

    const Ejecucion version = ejecutar({QStringLiteral("--version")});
    EXPECT_EQ(version.codigo, 0);
    EXPECT_EQ(version.salida.trimmed(), QStringLiteral("vertilo-comentarios " VERTILO_VERSION));
}

// A file in a folder that is not there is refused, and no folder is made: a mistyped path or a
// database address without its scheme would otherwise start a service on a stray file.
TEST(ArranqueServicio, UnaCarpetaQueNoExisteEsUnErrorYNoSeCrea) {
    QTemporaryDir dir;
    const struct {
        const char* nombre;
        QString base;
        QString carpeta; // must still not exist afterwards
    } casos[] = {
        {"missing folder", dir.filePath("no/esta/comentarios.db"), dir.filePath("no")},
        {"an address without its scheme", "127.0.0.1:5432/comentarios",
         dir.filePath("127.0.0.1:5432")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Ejecucion e = ejecutar({"--puerto", "0", "--base-de-datos", caso.base}, dir.path());
        EXPECT_FALSE(e.escucho);
        EXPECT_EQ(e.codigo, 1) << e.salida.toStdString();
        EXPECT_TRUE(e.salida.contains("does not exist")) << e.salida.toStdString();
        EXPECT_FALSE(QFileInfo::exists(caso.carpeta));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST(ArranqueServicio, LaClaveDeLaConexionNoSaleNunca) {
    QString motivo;
    ClusterPostgres* cluster = clusterCompartido(motivo);
    if (!cluster)
        GTEST_SKIP() << motivo.toStdString();
    const std::optional<QString> nueva = cluster->nuevaBase(motivo);
    ASSERT_TRUE(nueva) << motivo.toStdString();
    const QString base = *nueva;
    const QString servidor = QStringLiteral("127.0.0.1:%1").arg(cluster->puerto());
    const QString nombreBase = base.section('/', -1);
    const struct {
        const char* nombre;
        QString uri;
        const char* clave;
        bool escucha;
    } casos[] = {
        {"in the user part", "postgresql://postgres:Clave%2F1@" + servidor + '/' + nombreBase,
         "Clave", true},
        {"as a parameter",
         "postgres://postgres@" + servidor + '/' + nombreBase + "?password=Clave2", "Clave2", true},
        {"server not reachable",
         QStringLiteral("postgresql://postgres:Clave3@127.0.0.1:%1/x").arg(puertoCerrado()),
         "Clave3", false},
        {"no such database", "postgresql://postgres:Clave4@" + servidor + "/no_hay", "Clave4",
         false},
        {"not a valid address", "postgresql://postgres:Clave5@" + servidor + ":x:y/%zz", "Clave5",
         false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Ejecucion e = ejecutar({"--puerto", "0", "--base-de-datos", caso.uri});
        EXPECT_EQ(e.escucho, caso.escucha) << e.salida.toStdString();
        EXPECT_FALSE(e.salida.contains(QLatin1String(caso.clave))) << e.salida.toStdString();
        EXPECT_FALSE(e.salida.contains(QLatin1String("%2F1"))) << e.salida.toStdString();
        if (caso.escucha) {
            EXPECT_TRUE(e.salida.contains("storing in postgresql://postgres@" + servidor + '/' +
                                          nombreBase))
                << e.salida.toStdString();
        }
    }
}

class EsquemaTest : public ::testing::TestWithParam<Almacenaje> {};

// The store keeps the version of its schema; a store a newer service has upgraded is refused
// rather than written in a form that service does not expect.
TEST_P(EsquemaTest, ElAlmacenGuardaSuVersionYUnaMasNuevaSeRechaza) {
    QString motivo;
    std::optional<QString> base = nuevaBase(GetParam(), motivo);
    if (!base)
        GTEST_SKIP() << motivo.toStdString();
    QTemporaryDir dir;
    if (base->isEmpty())
        base = dir.filePath(QStringLiteral("comentarios.db"));
    {
        ServicioReferencia servicio({}, *base);
        ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
        ConexionCruda c(servicio.puerto());
        c.enviar(http::post(http::agregar(7, QStringLiteral("Ana"), QStringLiteral("Sigue aquí"))));
        ASSERT_TRUE(c.esperarRespuesta());
        ASSERT_EQ(http::guardados(c.cuerpo()), 1);
    }
    EXPECT_EQ(consultarBase(*base, "SELECT version FROM esquema_comentarios"), QStringList{"1"});

    ASSERT_TRUE(
        ServicioReferencia::ejecutarSqlEn(*base, "UPDATE esquema_comentarios SET version = 99"));
    const Ejecucion nueva = ejecutar({"--puerto", "0", "--base-de-datos", *base});
    EXPECT_FALSE(nueva.escucho);
    EXPECT_EQ(nueva.codigo, 1);
    EXPECT_TRUE(nueva.salida.contains("is 99, newer than this service's 1"))
        << nueva.salida.toStdString();

    ASSERT_TRUE(
        ServicioReferencia::ejecutarSqlEn(*base, "UPDATE esquema_comentarios SET version = 1"));
    ServicioReferencia otraVez({}, *base);
    ASSERT_TRUE(otraVez.arrancado()) << otraVez.salida().toStdString();
    const std::optional<QStringList> lista = deVia7(otraVez);
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->size(), 1);
    EXPECT_TRUE(lista->first().endsWith("Ana: Sigue aquí")) << lista->first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Almacenes, EsquemaTest,
                         ::testing::Values(Almacenaje::Sqlite, Almacenaje::Postgres),
                         nombreAlmacenaje);

// A file written before the service kept a schema version keeps its comments and gets one.
TEST(ArranqueServicio, UnArchivoDeAntesDeLasVersionesConservaSusComentarios) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("comentarios.db"));
    fixture::crearBaseDeDatos(
        ruta, "CREATE TABLE comentarios (id INTEGER PRIMARY KEY AUTOINCREMENT,"
              " idVia INTEGER NOT NULL, nombre TEXT NOT NULL, comentario TEXT NOT NULL,"
              " fecha TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
              " UNIQUE (idVia, nombre, comentario) ON CONFLICT IGNORE);"
              "INSERT INTO comentarios (idVia, nombre, comentario, fecha)"
              " VALUES (7, 'Luis', 'De antes', '2024-03-05 10:00:00');");
    ServicioReferencia servicio({}, ruta);
    ASSERT_TRUE(servicio.arrancado()) << servicio.salida().toStdString();
    EXPECT_EQ(deVia7(servicio), QStringList{"1 Luis: De antes"});
    EXPECT_EQ(fixture::consultar(ruta, "SELECT version FROM esquema_comentarios"),
              QStringList{"1"});
}

} // namespace
