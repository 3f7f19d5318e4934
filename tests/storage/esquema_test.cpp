/*
 * Checks the user database as startup leaves it: its tables and columns, the duplicates it drops,
 * its default timestamps, its durability settings and how its table names resolve beside the
 * guide's. Writes go through ConsultaSQL on the application's connection, where the user database
 * is attached as usuario. Most checks read the file by path through fixture::consultar, where
 * tables need no prefix and a row comes back as one text with its columns joined by a bar. Such a
 * read has to follow espera::hastaBarreraLibre, or a write may still be pending.
 */
#include "app/DatosView.h"
#include "storage/ConsultaSQL.h"
#include "storage/DAO.h"
#include "support/Espera.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using fixture::consultar;

class Esquema : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fixture::arrancarHastaReady()); }
    // The braces matter: ConsultaSQL(sql); would be read as declaring a variable called sql, not
    // as building a temporary from the text.
    void ejecutar(const QString& sql) { ConsultaSQL{sql}; }
    QStringList enUsuario(const char* sql) { return consultar(carpetas.rutaUsuario(), sql); }
    fixture::Carpetas carpetas{fixture::guiaPequena()};
};

TEST_F(Esquema, LasSieteTablasDeUsuarioExistenConSusColumnas) {
    // Ordered by rowid, the names come out in the order the tables were created, so the list pins
    // that order too. The filter drops SQLite's internal tables.
    EXPECT_EQ(enUsuario("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                        "'sqlite_%' ORDER BY rowid"),
              (QStringList{"usuarios", "escuelas", "sectores", "viasFavoritas", "viasCompletadas",
                           "comentariosVias", "comentariosGenerales"}));
    struct Caso {
        const char* tabla;
        QStringList columnas; // name:type:notnull:default
    };
    // For example, favorito:INTEGER:1:0 is a column called favorito, declared INTEGER, NOT NULL,
    // with default 0. A last part of NULL means that no default is declared.
    const Caso casos[] = {
        {"usuarios",
         {"id:INTEGER:0:NULL", "usuario:TEXT:0:NULL", "nombre:TEXT:0:NULL", "clave:TEXT:0:NULL",
          "activo:INTEGER:1:0", "fecha:DATETIME:1:CURRENT_TIMESTAMP"}},
        {"escuelas",
         {"id:INTEGER:0:NULL", "idEscuela:INTEGER:0:NULL", "idUsuario:INTEGER:0:NULL",
          "favorito:INTEGER:1:0", "fecha:DATETIME:1:CURRENT_TIMESTAMP"}},
        {"sectores",
         {"id:INTEGER:0:NULL", "idSector:INTEGER:0:NULL", "idUsuario:INTEGER:0:NULL",
          "favorito:INTEGER:1:0", "completado:INTEGER:1:0", "fecha:DATETIME:1:CURRENT_TIMESTAMP"}},
        {"viasFavoritas",
         {"id:INTEGER:0:NULL", "idVia:INTEGER:0:NULL", "idUsuario:INTEGER:0:NULL",
          "favorito:INTEGER:1:0", "fecha:DATETIME:1:CURRENT_TIMESTAMP"}},
        {"viasCompletadas",
         {"id:INTEGER:0:NULL", "idVia:INTEGER:0:NULL", "idUsuario:INTEGER:0:NULL",
          "completado:INTEGER:0:NULL", "tipoEscalada:TEXT:0:NULL", "fecha:DATETIME:0:NULL"}},
        {"comentariosVias",
         {"id:INTEGER:0:NULL", "idVia:INTEGER:0:NULL", "idUsuario:INTEGER:0:NULL",
          "comentario:TEXT:0:NULL", "fecha:DATETIME:1:CURRENT_TIMESTAMP"}},
        {"comentariosGenerales",
         {"id:INTEGER:0:NULL", "idVia:INTEGER:0:NULL", "nombre:TEXT:0:NULL",
          "comentario:TEXT:0:NULL", "fecha:DATETIME:0:NULL",
          "fechaActualizacion:DATETIME:1:CURRENT_TIMESTAMP"}},
    };
    for (const Caso& c : casos) {
        // A column without a default has a NULL dflt_value, and joining NULL with || would make
        // the whole line NULL, hence the ifnull. notnull is quoted because it is also an SQL
        // operator.
        const QString sql = QStringLiteral("SELECT name || ':' || type || ':' || \"notnull\" || ':' "
                                           "|| ifnull(dflt_value, 'NULL') FROM pragma_table_info('%1')")
                                .arg(QLatin1String(c.tabla));
        EXPECT_EQ(consultar(carpetas.rutaUsuario(), sql), c.columnas) << c.tabla;
    }
    // Every id is an AUTOINCREMENT key: the engine keeps its sequence table.
    EXPECT_EQ(enUsuario("SELECT count(*) FROM sqlite_master WHERE name='sqlite_sequence'"),
              QStringList{"1"});
}

TEST_F(Esquema, LosDuplicadosDeClavesDeclaradasSeIgnoranSinError) {
    // None of these statements says OR IGNORE, so dropping a repeat quietly is not something the
    // caller has to ask for. The viasCompletadas group repeats one row exactly, then changes only
    // the type, then only the date.
    const char* rutas[] = {
        "INSERT INTO usuario.viasFavoritas (idVia,idUsuario,favorito) VALUES (100,1,1)",
        "INSERT INTO usuario.viasFavoritas (idVia,idUsuario,favorito) VALUES (100,1,1)",
        "INSERT INTO usuario.viasCompletadas (idVia,idUsuario,completado,tipoEscalada,fecha) "
        "VALUES (100,1,1,'Top rope',julianday('2026-05-01'))",
        "INSERT INTO usuario.viasCompletadas (idVia,idUsuario,completado,tipoEscalada,fecha) "
        "VALUES (100,1,1,'Top rope',julianday('2026-05-01'))",
        "INSERT INTO usuario.viasCompletadas (idVia,idUsuario,completado,tipoEscalada,fecha) "
        "VALUES (100,1,1,'A vista',julianday('2026-05-01'))",
        "INSERT INTO usuario.viasCompletadas (idVia,idUsuario,completado,tipoEscalada,fecha) "
        "VALUES (100,1,1,'Top rope',julianday('2026-05-02'))",
        "INSERT INTO usuario.comentariosGenerales (idVia,nombre,comentario) VALUES (100,'Ana','Roca buena')",
        "INSERT INTO usuario.comentariosGenerales (idVia,nombre,comentario) VALUES (101,'Ana','Roca buena')",
        "INSERT INTO usuario.comentariosVias (idVia,idUsuario,comentario) VALUES (100,1,'Ojo')",
        "INSERT INTO usuario.comentariosVias (idVia,idUsuario,comentario) VALUES (100,1,'Ojo')",
        "INSERT INTO usuario.escuelas (idEscuela,idUsuario,favorito) VALUES (1,1,1)",
        "INSERT INTO usuario.escuelas (idEscuela,idUsuario,favorito) VALUES (1,1,1)",
        "INSERT INTO usuario.usuarios (usuario,nombre,clave,activo) VALUES ('anonimo','','x',0)",
    };
    for (const char* s : rutas)
        ejecutar(QString::fromLatin1(s));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // A dropped duplicate must not be reported as an error.
    EXPECT_TRUE(DatosView::getInstance()->textoError().isEmpty())
        << DatosView::getInstance()->textoError().toStdString();
    EXPECT_EQ(enUsuario("SELECT count(*) FROM viasFavoritas"), QStringList{"1"});
    // Three of the four inserts remain: the same route and user may be stored again when the type
    // or the date differs. The dates went in as Julian day numbers, and date() turns them back
    // into text.
    EXPECT_EQ(enUsuario("SELECT tipoEscalada || ' ' || date(fecha) FROM viasCompletadas ORDER BY id"),
              (QStringList{"Top rope 2026-05-01", "A vista 2026-05-01", "Top rope 2026-05-02"}));
    // The two comments differ only in idVia, 100 and 101, and the first one stays: name and text
    // are enough to make a duplicate, whatever the route. The 1 says that fecha is NULL, as the
    // column has no default.
    EXPECT_EQ(enUsuario("SELECT idVia, fecha IS NULL FROM comentariosGenerales"),
              QStringList{"100|1"});
    EXPECT_EQ(enUsuario("SELECT count(*) FROM comentariosVias"), QStringList{"1"});
    EXPECT_EQ(enUsuario("SELECT count(*) FROM escuelas"), QStringList{"1"});
    // The user row made at startup is still the only one; the insert of anonimo added none.
    EXPECT_EQ(enUsuario("SELECT count(*) FROM usuarios"), QStringList{"1"});
}

TEST_F(Esquema, LasMarcasDeTiempoPorDefectoSonUTCEnFormatoAnoMesDia) {
    ejecutar(QStringLiteral("INSERT INTO usuario.comentariosVias (idVia,idUsuario,comentario) "
                            "VALUES (100,1,'hora')"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // The difference is in days, so 0.01 is about 14 minutes. That leaves room for a slow run but
    // is less than a time zone offset: one hour is about 0.042, so a timestamp in local time would
    // fail wherever local time is not UTC.
    const QStringList filas =
        enUsuario("SELECT fecha, abs(julianday(fecha) - julianday('now')) < 0.01 FROM comentariosVias");
    // Stops here if there is no row, since first() on an empty list is not allowed.
    ASSERT_EQ(filas.size(), 1);
    // The closing 1 is the result of the comparison with the current time, so one pattern checks
    // both the format and the clock.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\|1$"))
                    .match(filas.first())
                    .hasMatch())
        << filas.first().toStdString();
}

// A write reported as done must survive a power cut: with a rollback journal that is deleted at
// each commit, only EXTRA also syncs the folder after the journal has gone. The setting is per
// schema, so it is read back on the attached user database itself.
TEST_F(Esquema, LaBaseDeUsuarioSincronizaTambienSuCarpetaAlConfirmar) {
    QString sincronia, diario;
    ConsultaSQL(QStringLiteral("PRAGMA usuario.synchronous"),
                ConsultaSQL::soloFilas([&](const FilasSQL& f) {
                    if (!f.isEmpty())
                        sincronia = f.first().valor(u"synchronous").toString();
                }));
    ConsultaSQL(QStringLiteral("PRAGMA usuario.journal_mode"),
                ConsultaSQL::soloFilas([&](const FilasSQL& f) {
                    if (!f.isEmpty())
                        diario = f.first().valor(u"journal_mode").toString();
                }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(sincronia, QStringLiteral("3")); // EXTRA
    EXPECT_EQ(diario, QStringLiteral("delete"));
}

TEST_F(Esquema, EscuelasYSectoresSinPrefijoSonLosDeLaGuia) {
    // These rows give the user tables content of their own. SQLite looks up a name without a
    // prefix in main before the attached databases, so the queries below must return the guide's
    // rows and not these.
    ejecutar(QStringLiteral("INSERT INTO usuario.escuelas (idEscuela,idUsuario,favorito) VALUES (99,1,1)"));
    ejecutar(QStringLiteral("INSERT INTO usuario.sectores (idSector,idUsuario,favorito) VALUES (98,1,1)"));
    QStringList escuelas, sectores;
    // Builds a handler that adds each nombre to the given list. The pointer is captured by copy
    // because the parameter is gone once this lambda returns, long before the handler runs; the
    // lists it points to live until the end of the test.
    auto nombres = [](QStringList* destino) {
        return ConsultaSQL::soloFilas([destino](const FilasSQL& f) {
            for (const FilaSQL& fila : f)
                *destino << fila.valor(u"nombre").toString();
        });
    };
    ConsultaSQL(QStringLiteral("SELECT * from escuelas"), nombres(&escuelas));
    ConsultaSQL(QStringLiteral("SELECT * FROM sectores ORDER BY id"), nombres(&sectores));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // The user tables have no nombre column and hold one row each, so reading them by mistake
    // could not produce these two names.
    EXPECT_EQ(escuelas, (QStringList{"Peña Alta", "El Risco"}));
    EXPECT_EQ(sectores, (QStringList{"La Proa", "L'Esperó"}));
}

} // namespace
