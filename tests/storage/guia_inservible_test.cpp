#include "storage/DAO.h"
#include "storage/TrabajadorSQL.h"
#include "support/Espera.h"
#include "support/GuiasInservibles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The connection as the app builds it: the guide opened, the user database attached with its
// tables and the user's favourites in them, two schools and one sector.
class Conexion {
public:
    Conexion(const QString& guia, const QString& usuario) {
        abierta = TrabajadorSQL::abrir(conexion_, guia, &lectura);
        if (!abierta.ok)
            return;
        const QString uri = QString::fromUtf8(
            QUrl::fromLocalFile(QFileInfo(usuario).absoluteFilePath()).toEncoded() + "?mode=rwc");
        EXPECT_TRUE(ejecutar(QStringLiteral("ATTACH DATABASE ? AS usuario"), {uri}).ok);
        for (const QString& tabla : DAO::sentenciasTablasUsuario())
            EXPECT_TRUE(ejecutar(tabla).ok);
        EXPECT_TRUE(ejecutar(QStringLiteral("INSERT INTO usuario.escuelas (idEscuela,idUsuario,"
                                            "favorito) VALUES (1,1,1),(2,1,1)"))
                        .ok);
        EXPECT_TRUE(ejecutar(QStringLiteral("INSERT INTO usuario.sectores (idSector,idUsuario,"
                                            "favorito) VALUES (10,1,1)"))
                        .ok);
    }
    ~Conexion() { sqlite3_close_v2(conexion_); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    ResultadoSQL ejecutar(const QString& texto, const QVariantList& valores = {}) {
        return TrabajadorSQL::ejecutar(conexion_, texto, valores);
    }

    ResultadoSQL abierta;
    LecturaGuia lectura;

private:
    sqlite3* conexion_ = nullptr;
};

QStringList nombres(const ResultadoSQL& r) {
    QStringList lista;
    for (const FilaSQL& fila : r.filas)
        lista << fila.valor(u"nombre").toString();
    return lista;
}

// A guide file that is there but is no database, or lacks the guide's escuelas or sectores, must
// not let the unqualified guide reads fall through to the user's tables of the same names, and
// finding that out must write nothing into the installation folder.
TEST(GuiaInservible, LasLecturasDeLaGuiaNuncaDevuelvenLosFavoritosYNadaSeEscribeEnLaGuia) {
    for (const fixture::GuiaInservible& caso : fixture::guiasInservibles()) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir dir;
        const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("instalacion"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString guia = QDir(carpeta).filePath(QStringLiteral("bdEscalada.db"));
        caso.escribir(guia);
        const QStringList antes = fixture::fotoDeCarpeta(carpeta);
        {
            fixture::SoloLectura soloLectura(carpeta);
            Conexion c(guia, QDir(dir.path()).filePath(QStringLiteral("bdUsuario.db")));
            ASSERT_TRUE(c.abierta.ok) << c.abierta.error.toStdString();
            EXPECT_FALSE(c.lectura.legible);
            EXPECT_EQ(c.lectura.faltan, caso.faltan);
            EXPECT_FALSE(c.lectura.error.isEmpty());

            const char* const lecturas[] = {"SELECT * from escuelas",
                                            "SELECT * FROM sectores  WHERE id=10",
                                            "SELECT nombre FROM escuelas WHERE id=1"};
            for (const char* sql : lecturas) {
                const ResultadoSQL r = c.ejecutar(QString::fromLatin1(sql));
                EXPECT_FALSE(r.ok) << sql << " gave " << r.filas.size() << " rows";
                EXPECT_EQ(r.error, QStringLiteral("no such table: main.guia_no_instalada")) << sql;
            }
            // The user database works as ever.
            const ResultadoSQL favoritas =
                c.ejecutar(QStringLiteral("SELECT count(*) AS n FROM usuario.escuelas"));
            ASSERT_TRUE(favoritas.ok) << favoritas.error.toStdString();
            ASSERT_EQ(favoritas.filas.size(), 1);
            EXPECT_EQ(favoritas.filas.first().valor(u"n").toInt(), 2);
        }
        EXPECT_EQ(fixture::fotoDeCarpeta(carpeta), antes);
    }
}

// A guide that has escuelas and sectores but lacks another table or a column the app reads is
// not used either: its rows would come with 0 or "" in place of the missing column, or every
// statement naming it would fail. The opening names each missing table and column.
TEST(GuiaIncompleta, SeNombraLoQueFaltaYNingunaLecturaDevuelveFilas) {
    for (const fixture::GuiaIncompleta& caso : fixture::guiasIncompletas()) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir dir;
        const QString guia = dir.filePath(QStringLiteral("bdEscalada.db"));
        fixture::crearBaseDeDatos(guia, caso.sql());
        Conexion c(guia, dir.filePath(QStringLiteral("bdUsuario.db")));
        ASSERT_TRUE(c.abierta.ok) << c.abierta.error.toStdString();
        EXPECT_FALSE(c.lectura.legible);
        EXPECT_TRUE(c.lectura.faltan.isEmpty());
        EXPECT_EQ(c.lectura.faltas, caso.faltas);
        EXPECT_EQ(c.lectura.error, esquemaGuia::detalle(caso.faltas));
        EXPECT_EQ(esquemaGuia::aviso(c.lectura.faltas), QString::fromUtf8(caso.aviso));

        const char* const lecturas[] = {"SELECT * from escuelas",
                                        "SELECT * from parkings WHERE idEscuela=1",
                                        "SELECT main.vias.nombre FROM main.vias"};
        for (const char* sql : lecturas) {
            const ResultadoSQL r = c.ejecutar(QString::fromLatin1(sql));
            EXPECT_FALSE(r.ok) << sql << " gave " << r.filas.size() << " rows";
            EXPECT_TRUE(r.filas.isEmpty()) << sql;
        }
    }
}

TEST(GuiaInservible, UnaGuiaCompletaSeLeeTalCualYTampocoSeEscribe) {
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("instalacion"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString guia = QDir(carpeta).filePath(QStringLiteral("bdEscalada.db"));
    fixture::crearBaseDeDatos(guia, fixture::guiaPequena());
    const QStringList antes = fixture::fotoDeCarpeta(carpeta);
    {
        fixture::SoloLectura soloLectura(carpeta);
        Conexion c(guia, QDir(dir.path()).filePath(QStringLiteral("bdUsuario.db")));
        ASSERT_TRUE(c.abierta.ok) << c.abierta.error.toStdString();
        EXPECT_TRUE(c.lectura.legible);
        EXPECT_TRUE(c.lectura.faltan.isEmpty());
        EXPECT_TRUE(c.lectura.faltas.isEmpty());
        EXPECT_TRUE(c.lectura.error.isEmpty());
        EXPECT_EQ(nombres(c.ejecutar(QStringLiteral("SELECT * from escuelas"))),
                  (QStringList{"Peña Alta", "El Risco"}));
        EXPECT_EQ(nombres(c.ejecutar(QStringLiteral("SELECT * FROM sectores  WHERE id=10"))),
                  QStringList{"La Proa"});
        // Writing into the guide is refused by the engine, not just avoided.
        EXPECT_FALSE(c.ejecutar(QStringLiteral("DELETE FROM main.vias")).ok);
    }
    EXPECT_EQ(fixture::fotoDeCarpeta(carpeta), antes);
}

} // namespace
