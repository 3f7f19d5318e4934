// A guide update drill: the logbook is exported under one edition of the guide and imported
// under the next, in which the ids have moved, a route is renamed, one is gone and a sector
// belongs to another school. Every item lands on its own route or is kept aside; none is lost
// and none lands on another route.
#include "LibroDePrueba.h"

#include "storage/ExportadorLibro.h"
#include "storage/ImportadorLibro.h"
#include "support/Espera.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

const QString kTablas = QStringLiteral(
    "CREATE TABLE escuelas (id INTEGER PRIMARY KEY, nombre TEXT, descripcion TEXT);"
    "CREATE TABLE sectores (id INTEGER PRIMARY KEY, idEscuela INTEGER, nombre TEXT, longitud REAL,"
    " latitud REAL, altitud REAL, precisionHor REAL);"
    "CREATE TABLE vias (id INTEGER PRIMARY KEY, idSector INTEGER, nombre TEXT, nivel TEXT,"
    " longitudVia REAL, numero INTEGER, longitud REAL, latitud REAL, altitud REAL,"
    " precisionHor REAL);");

const QString kPrimeraEdicion =
    kTablas +
    QStringLiteral("INSERT INTO escuelas VALUES (1, 'Peña Añón', ''), (2, 'El Salto', '');"
                   "INSERT INTO sectores VALUES (10, 1, 'Placa Sur', 0, 0, 0, 0), (11, 1, "
                   "'Diedro', 0, 0, 0, 0),"
                   " (20, 2, 'Techo', 0, 0, 0, 0);"
                   "INSERT INTO vias VALUES (100, 10, 'La Fisura', '6a+', 25, 1, 0, 0, 0, 0),"
                   " (101, 10, 'Espolón', '6b', 30, 2, 0, 0, 0, 0),"
                   " (110, 11, 'Sin nombre', '5c', 20, 1, 0, 0, 0, 0),"
                   " (111, 11, 'Rampa', '4b', 15, 2, 0, 0, 0, 0),"
                   " (200, 20, 'Cañón', '7a', 18, 1, 0, 0, 0, 0),"
                   " (201, 20, 'Sin nombre', '6c', 22, 2, 0, 0, 0, 0);");

// The schools swap ids; every route moves one id up, so old ids name other routes; "Espolón"
// is renamed, "Rampa" is gone, and "Techo" now belongs to the new school "Cuevas".
const QString kSegundaEdicion =
    kTablas +
    QStringLiteral(
        "INSERT INTO escuelas VALUES (1, 'El Salto', ''), (2, 'Peña Añón', ''), (3, 'Cuevas', '');"
        "INSERT INTO sectores VALUES (11, 2, 'Placa Sur', 0, 0, 0, 0), (12, 2, 'Diedro', 0, 0, 0, "
        "0),"
        " (10, 3, 'Techo', 0, 0, 0, 0);"
        "INSERT INTO vias VALUES (101, 11, 'La Fisura', '6a+', 25, 1, 0, 0, 0, 0),"
        " (102, 11, 'Espolón Norte', '6b', 30, 2, 0, 0, 0, 0),"
        " (111, 12, 'Sin nombre', '5c', 20, 1, 0, 0, 0, 0),"
        " (201, 10, 'Cañón', '7a', 18, 1, 0, 0, 0, 0),"
        " (100, 10, 'Sin nombre', '6c', 22, 2, 0, 0, 0, 0);");

// An ascent on every route (two kinds on one), three favourites of each kind, two comments.
const QString kLibro = QStringLiteral(
    "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) VALUES"
    " (100, 1, 1, 'OS', julianday('2024-01-01')), (100, 1, 1, 'RP', julianday('2024-01-02')),"
    " (101, 1, 1, 'RP', julianday('2024-01-03')), (110, 1, 1, 'FL', julianday('2024-01-04')),"
    " (111, 1, 1, 'TR', julianday('2024-01-05')), (200, 1, 1, 'RP', julianday('2024-01-06')),"
    " (201, 1, 1, 'OS', julianday('2024-01-07'));"
    "INSERT INTO escuelas (idEscuela, idUsuario, favorito) VALUES (1, 1, 1), (2, 1, 1);"
    "INSERT INTO sectores (idSector, idUsuario, favorito) VALUES (10, 1, 1), (11, 1, 1),"
    " (20, 1, 1);"
    "INSERT INTO viasFavoritas (idVia, idUsuario, favorito) VALUES (100, 1, 1), (111, 1, 1),"
    " (201, 1, 1);"
    "INSERT INTO comentariosVias (idVia, idUsuario, comentario, fecha) VALUES"
    " (110, 1, 'chapas nuevas', '2024-01-04 18:00:00'),"
    " (111, 1, 'fácil', '2024-01-05 18:00:00');");

// Where each item belongs in the second edition, by the names it had in the first; "aside"
// where the second edition has no such item under the same school, sector and name.
const QStringList kEscaladasEsperadas = {
    QStringLiteral("2024-01-01|OS|Peña Añón/Placa Sur/La Fisura"),
    QStringLiteral("2024-01-02|RP|Peña Añón/Placa Sur/La Fisura"),
    QStringLiteral("2024-01-04|FL|Peña Añón/Diedro/Sin nombre"),
};
const QStringList kEscaladasApartadas = {
    QStringLiteral("2024-01-03|RP|Peña Añón/Placa Sur/Espolón"),
    QStringLiteral("2024-01-05|TR|Peña Añón/Diedro/Rampa"),
    QStringLiteral("2024-01-06|RP|El Salto/Techo/Cañón"),
    QStringLiteral("2024-01-07|OS|El Salto/Techo/Sin nombre"),
};

class Simulacro : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(antes.isValid() && despues.isValid());
        fixture::crearBaseDeDatos(guia(antes), kPrimeraEdicion);
        fixture::crearBaseDeDatos(usuario(antes), libro::usuarioPreparado(kLibro));
        fixture::crearBaseDeDatos(guia(despues), kSegundaEdicion);
        fixture::crearBaseDeDatos(usuario(despues), libro::usuarioPreparado());
    }
    static QString guia(const QTemporaryDir& d) {
        return d.filePath(QStringLiteral("bdEscalada.db"));
    }
    static QString usuario(const QTemporaryDir& d) {
        return d.filePath(QStringLiteral("bdUsuario.db"));
    }
    // Read through the second edition, attached as `g`: what a screen would show for each
    // stored item.
    QStringList consultar(const QString& sql) {
        QStringList filas;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(usuario(despues).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        const QByteArray adjuntar = "ATTACH DATABASE '" + guia(despues).toUtf8() + "' AS g";
        EXPECT_EQ(sqlite3_exec(db, adjuntar.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList columnas;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                columnas << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            filas << columnas.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return filas;
    }
    QTemporaryDir antes, despues;
};

TEST_F(Simulacro, CadaApunteEnSuViaOApartadoNingunoPerdidoNiEnOtraVia) {
    const QString archivo = antes.filePath(QStringLiteral("libro.json"));
    ASSERT_EQ(exportadorLibro::exportar(antes.path(), antes.path(), archivo), QString());

    const importadorLibro::Resumen r =
        importadorLibro::importarArchivo(despues.path(), despues.path(), archivo);
    ASSERT_EQ(r.rechazo, importadorLibro::Rechazo::Ninguno) << qPrintable(r.detalle);
    // 7 ascents, 2 + 3 + 3 favourites, 2 comments: each one placed or kept aside.
    EXPECT_EQ(r.anadidos + r.apartados, 17);
    EXPECT_EQ(r.yaEstaban, 0);

    const QString ruta = QStringLiteral(
        "e.nombre || '/' || s.nombre || '/' || v.nombre FROM g.vias v JOIN g.sectores s ON "
        "s.id=v.idSector JOIN g.escuelas e ON e.id=s.idEscuela");
    EXPECT_EQ(consultar(QStringLiteral("SELECT date(x.fecha), x.tipoEscalada, (SELECT ") + ruta +
                        QStringLiteral(" WHERE v.id=x.idVia) FROM viasCompletadas x "
                                       "ORDER BY x.fecha")),
              kEscaladasEsperadas);
    EXPECT_EQ(fixture::consultar(usuario(despues),
                                 QStringLiteral("SELECT fecha, tipoEscalada, escuela || '/' || "
                                                "sector || '/' || via FROM fueraDeGuia WHERE "
                                                "clase='escalada' ORDER BY fecha")),
              kEscaladasApartadas);

    EXPECT_EQ(consultar(QStringLiteral("SELECT e.nombre FROM escuelas x JOIN g.escuelas e ON "
                                       "e.id=x.idEscuela ORDER BY 1")),
              (QStringList{QStringLiteral("El Salto"), QStringLiteral("Peña Añón")}));
    EXPECT_EQ(
        consultar(QStringLiteral("SELECT e.nombre || '/' || s.nombre FROM sectores x JOIN "
                                 "g.sectores s ON s.id=x.idSector JOIN g.escuelas e ON "
                                 "e.id=s.idEscuela ORDER BY 1")),
        (QStringList{QStringLiteral("Peña Añón/Diedro"), QStringLiteral("Peña Añón/Placa Sur")}));
    EXPECT_EQ(consultar(QStringLiteral("SELECT (SELECT ") + ruta +
                        QStringLiteral(" WHERE v.id=x.idVia) FROM viasFavoritas x ORDER BY 1")),
              QStringList{QStringLiteral("Peña Añón/Placa Sur/La Fisura")});
    EXPECT_EQ(consultar(QStringLiteral("SELECT x.comentario, (SELECT ") + ruta +
                        QStringLiteral(" WHERE v.id=x.idVia) FROM comentariosVias x ORDER BY 1")),
              QStringList{QStringLiteral("chapas nuevas|Peña Añón/Diedro/Sin nombre")});
    EXPECT_EQ(fixture::consultar(usuario(despues),
                                 QStringLiteral("SELECT clase, escuela || '/' || sector || '/' || "
                                                "via || texto FROM fueraDeGuia WHERE "
                                                "clase<>'escalada' ORDER BY clase, 2")),
              (QStringList{QStringLiteral("comentario|Peña Añón/Diedro/Rampafácil"),
                           QStringLiteral("sector|El Salto/Techo/"),
                           QStringLiteral("viaFavorita|El Salto/Techo/Sin nombre"),
                           QStringLiteral("viaFavorita|Peña Añón/Diedro/Rampa")}));

    // Exported again under the second edition, nothing of it is missing.
    const exportadorLibro::Lectura otra = exportadorLibro::leer(guia(despues), usuario(despues));
    ASSERT_EQ(otra.error, QString());
    EXPECT_EQ(otra.libro.value(QStringLiteral("ascents")).toArray().size(), 7);
    EXPECT_EQ(otra.libro.value(QStringLiteral("comments")).toArray().size(), 2);
}

} // namespace
