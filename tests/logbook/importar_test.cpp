// The logbook import: a merge that never doubles, never attaches an item to another route than
// its own, keeps aside what it cannot place, and refuses a file it cannot read whole.
#include "LibroDePrueba.h"

#include "storage/ExportadorLibro.h"
#include "storage/ImportadorLibro.h"
#include "support/Espera.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using importadorLibro::Rechazo;
using importadorLibro::Resumen;

// Two sectors share the name "Placa Sur" in different schools, and two routes share "Sin
// nombre": names alone must take all three levels to find one route.
const QString kGuia = QStringLiteral(
    "CREATE TABLE escuelas (id INTEGER PRIMARY KEY, nombre TEXT, descripcion TEXT);"
    "CREATE TABLE sectores (id INTEGER PRIMARY KEY, idEscuela INTEGER, nombre TEXT, longitud REAL,"
    " latitud REAL, altitud REAL, precisionHor REAL);"
    "CREATE TABLE vias (id INTEGER PRIMARY KEY, idSector INTEGER, nombre TEXT, nivel TEXT,"
    " longitudVia REAL, numero INTEGER, longitud REAL, latitud REAL, altitud REAL,"
    " precisionHor REAL);"
    "INSERT INTO escuelas VALUES (1, 'Peña Añón', ''), (2, 'El Salto', '');"
    "INSERT INTO sectores VALUES (10, 1, 'Placa Sur', 0, 0, 0, 0), (20, 2, 'Placa Sur', 0, 0, 0, "
    "0),"
    " (21, 2, 'Techo', 0, 0, 0, 0);"
    "INSERT INTO vias VALUES (100, 10, 'La Fisura', '6a+', 25, 1, 0, 0, 0, 0),"
    " (101, 10, 'Sin nombre', '5c', 20, 2, 0, 0, 0, 0),"
    " (200, 20, 'Sin nombre', '6b', 18, 1, 0, 0, 0, 0),"
    " (210, 21, 'Cañón', '7a', 30, 1, 0, 0, 0, 0),"
    " (211, 21, 'Doble', '6a', 10, 2, 0, 0, 0, 0), (212, 21, 'Doble', '6a', 10, 3, 0, 0, 0, 0);");

// Each test works on its own guide and user database, built on disk under a fresh temporary
// directory. The importer is handed the two paths and the bytes of the file, so no test here
// starts the application; the outcome is read from the returned Resumen and from SQL on the user
// file.
class Importar : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs without its directory.
    // The importer reads the first database to place items and writes to the second, so both must
    // exist before a test imports.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fixture::crearBaseDeDatos(rutaGuia(), kGuia);
        fixture::crearBaseDeDatos(rutaUsuario(), libro::usuarioPreparado());
    }
    QString rutaGuia() const { return dir.filePath(QStringLiteral("bdEscalada.db")); }
    QString rutaUsuario() const { return dir.filePath(QStringLiteral("bdUsuario.db")); }
    // Goes through real JSON bytes, as a file on disk would. The tests for cut or foreign files
    // call importadorLibro::importar themselves, because their input can't be written as a
    // QJsonObject.
    Resumen importar(const QJsonObject& libro) {
        return importadorLibro::importar(rutaGuia(), rutaUsuario(), QJsonDocument(libro).toJson());
    }
    // Each row comes back as one string with its columns joined by '|', for example "300|buena",
    // so the column order in the SELECT is part of what a test expects.
    QStringList filas(const char* sql) {
        return fixture::consultar(rutaUsuario(), QString::fromUtf8(sql));
    }
    // Every row of the logbook but the engine's own ids and stamps.
    QStringList libroEntero() {
        QStringList todo;
        // Every query has an ORDER BY so that two snapshots can be compared as plain lists. The
        // ascent date goes through date() because that column holds a Julian day number. The
        // kept-aside table fueraDeGuia isn't read here; a test that needs it must add it.
        for (const char* sql :
             {"SELECT idEscuela, idUsuario, favorito, fecha FROM escuelas ORDER BY 1, 2",
              "SELECT idSector, idUsuario, favorito, fecha FROM sectores ORDER BY 1, 2",
              "SELECT idVia, idUsuario, favorito, fecha FROM viasFavoritas ORDER BY 1, 2",
              "SELECT idVia, idUsuario, tipoEscalada, date(fecha) FROM viasCompletadas "
              "ORDER BY 1, 2, 3, 4",
              "SELECT idVia, idUsuario, comentario, fecha FROM comentariosVias ORDER BY 1, 3"})
            todo += filas(sql);
        return todo;
    }
    // Deletes the directory and both databases when the fixture is destroyed, which gtest does
    // after each test.
    QTemporaryDir dir;
};

// A route as the file describes it. sectorId and schoolId are null, so only routeId and the three
// names can identify it. Grade and length are the same for every route and differ from the guide's
// (route 100 is '6a+' and 25 there), so a match can't depend on them. inGuide is true even for
// routes the guide lacks.
QJsonObject via(qint64 id, const char* escuela, const char* sector, const char* nombre) {
    return QJsonObject{{QStringLiteral("routeId"), id},
                       {QStringLiteral("sectorId"), QJsonValue::Null},
                       {QStringLiteral("schoolId"), QJsonValue::Null},
                       {QStringLiteral("school"), QString::fromUtf8(escuela)},
                       {QStringLiteral("sector"), QString::fromUtf8(sector)},
                       {QStringLiteral("route"), QString::fromUtf8(nombre)},
                       {QStringLiteral("grade"), QStringLiteral("6a")},
                       {QStringLiteral("length"), 20},
                       {QStringLiteral("inGuide"), true}};
}

// Takes the object by value, so the caller's route stays unchanged. Every ascent gets id 1, so
// several ascents in one file share it; the tests still expect each to be counted by itself, which
// rules out that id as the key for spotting duplicates.
QJsonObject escalada(QJsonObject o, const char* dia, const char* tipo = "RP") {
    o[QStringLiteral("id")] = 1;
    o[QStringLiteral("date")] = QLatin1String(dia);
    o[QStringLiteral("type")] = QLatin1String(tipo);
    o[QStringLiteral("typeName")] = QLatin1String(tipo);
    return o;
}

// Wraps the items in the envelope the importer checks first: format, schemaVersion and the three
// sections. A test changes one of these keys afterwards to build a file that must be refused.
QJsonObject copia(const QJsonArray& escaladas, const QJsonObject& favoritos = {},
                  const QJsonArray& comentarios = {}) {
    QJsonObject f{{QStringLiteral("schools"), QJsonArray()},
                  {QStringLiteral("sectors"), QJsonArray()},
                  {QStringLiteral("routes"), QJsonArray()}};
    // The given groups replace the empty ones by key, so a test that passes only "routes" still
    // sends "schools" and "sectors" as arrays.
    for (auto i = favoritos.begin(); i != favoritos.end(); ++i)
        f[i.key()] = i.value();
    return QJsonObject{{QStringLiteral("format"), QStringLiteral("vertilo_norvaria-logbook")},
                       {QStringLiteral("schemaVersion"), 1},
                       {QStringLiteral("favourites"), f},
                       {QStringLiteral("ascents"), escaladas},
                       {QStringLiteral("comments"), comentarios}};
}

// Each case is one ascent on its own day, so the day tells where it went.
TEST_F(Importar, UnaViaSeReconocePorSuIdConSusNombresOSoloPorSusNombres) {
    // The id counts only when the names agree with it. Example: id 200 exists in the guide as "Sin
    // nombre" under El Salto, but the file says Peña Añón, so the names win and the ascent goes to
    // 101. If the names fit no route, or fit two, the item is kept aside, even when the id exists.
    const struct {
        const char* dia;
        QJsonObject via;
        const char* idEsperado; // empty: kept aside
        const char* porQue;
    } casos[] = {
        {"2024-01-01", via(100, "Peña Añón", "Placa Sur", "La Fisura"), "100", "same id, names"},
        {"2024-01-02", via(101, "Peña Añón", "Placa Sur", "La Fisura"), "100",
         "the id now names another route of the sector"},
        {"2024-01-03", via(999, "Peña Añón", "Placa Sur", "La Fisura"), "100", "the id is gone"},
        {"2024-01-04", via(999, "PENA ANON", " placa  sur", "LA FISURA"), "100",
         "accents, case and spaces folded"},
        {"2024-01-05", via(999, "El Salto", "Techo", "Cañon"), "210", "accent missing"},
        {"2024-01-06", via(999, "El Salto", "Placa Sur", "Sin nombre"), "200",
         "a repeated name is one route under its school and sector"},
        {"2024-01-07", via(200, "Peña Añón", "Placa Sur", "Sin nombre"), "101",
         "same route name, another sector: not the id's route"},
        {"2024-01-08", via(999, "El Salto", "Techo", "Doble"), "", "two routes take the names"},
        {"2024-01-09", via(100, "", "", ""), "", "no names to check the id by"},
        {"2024-01-10", via(999, "El Salto", "Techo", "La Fisura"), "", "no such route there"},
        {"2024-01-11", via(100, "Otra", "Placa Sur", "La Fisura"), "",
         "the id's route is under another school"},
    };
    // All the cases travel in one import, so the totals at the end cover the whole table and must
    // be updated whenever a case is added or removed.
    QJsonArray escaladas;
    for (const auto& c : casos)
        escaladas.append(escalada(c.via, c.dia));
    const Resumen r = importar(copia(escaladas));
    ASSERT_EQ(r.rechazo, Rechazo::Ninguno) << qPrintable(r.detalle);
    // date() turns the stored day number back into the text of the case, giving rows such as
    // "2024-01-01|100". The kept-aside table holds the day as text, so the next query reads it
    // directly.
    const QStringList anotadas =
        filas("SELECT date(fecha), idVia FROM viasCompletadas WHERE idUsuario=1");
    const QStringList apartadas =
        filas("SELECT fecha, via FROM fueraDeGuia WHERE idUsuario=1 AND clase='escalada'");
    for (const auto& c : casos) {
        const QString dia = QString::fromLatin1(c.dia);
        // Tests the first character: an empty string starts with the terminating zero and so
        // selects the kept-aside branch.
        if (*c.idEsperado) {
            EXPECT_TRUE(anotadas.contains(dia + u'|' + QLatin1String(c.idEsperado)))
                << c.porQue << ": " << qPrintable(anotadas.join(u' '));
        } else {
            EXPECT_EQ(apartadas.filter(dia).size(), 1)
                << c.porQue << ": " << qPrintable(apartadas.join(u' '));
        }
        // Both lists together must hold the day exactly once, which catches an ascent that was
        // lost, stored twice, or both placed and kept aside.
        EXPECT_EQ(anotadas.filter(dia).size() + apartadas.filter(dia).size(), 1) << c.porQue;
    }
    // Seven cases name an expected route and four don't. Of the seven, only the first keeps the id
    // from the file; the other six land on a different one and count as reassigned as well as
    // added.
    EXPECT_EQ(r.anadidos, 7);
    EXPECT_EQ(r.reasignados, 6);
    EXPECT_EQ(r.apartados, 4);
}

// Schools need one name to match and sectors need two, the school's and their own. As with routes,
// the name outweighs an id that belongs to something else.
TEST_F(Importar, FavoritosDeEscuelaYSectorPorIdONombre) {
    auto escuela = [](qint64 id, const char* nombre) {
        return QJsonObject{{QStringLiteral("schoolId"), id},
                           {QStringLiteral("school"), QString::fromUtf8(nombre)},
                           {QStringLiteral("inGuide"), true},
                           {QStringLiteral("addedAt"), QStringLiteral("2024-03-01T09:00:00Z")}};
    };
    auto sector = [](qint64 id, const char* escuela, const char* nombre) {
        return QJsonObject{{QStringLiteral("sectorId"), id},
                           {QStringLiteral("schoolId"), QJsonValue::Null},
                           {QStringLiteral("school"), QString::fromUtf8(escuela)},
                           {QStringLiteral("sector"), QString::fromUtf8(nombre)},
                           {QStringLiteral("inGuide"), true},
                           {QStringLiteral("addedAt"), QJsonValue::Null}};
    };
    // School id 2 is El Salto in the guide, but the item is called "peña añon", so it becomes
    // favourite 1; "El salto" with the unknown id 5 becomes 2; "Nadie" fits nothing. Sector 99
    // with "techo" becomes 21, while "Placa Sur" without a school fits both 10 and 20 and is kept
    // aside.
    const Resumen r = importar(copia(
        {}, QJsonObject{
                {QStringLiteral("schools"),
                 QJsonArray{escuela(2, "peña añon"), escuela(5, "El salto"), escuela(1, "Nadie")}},
                {QStringLiteral("sectors"),
                 QJsonArray{sector(20, "El Salto", "placa sur"), sector(99, "El Salto", "techo"),
                            sector(99, "", "Placa Sur")}}}));
    ASSERT_EQ(r.rechazo, Rechazo::Ninguno) << qPrintable(r.detalle);
    // The file's "2024-03-01T09:00:00Z" is stored with a space instead of the T and without the Z,
    // the form SQLite's own date functions write.
    EXPECT_EQ(filas("SELECT idEscuela, fecha FROM escuelas WHERE idUsuario=1 ORDER BY 1"),
              (QStringList{QStringLiteral("1|2024-03-01 09:00:00"),
                           QStringLiteral("2|2024-03-01 09:00:00")}));
    EXPECT_EQ(filas("SELECT idSector FROM sectores WHERE idUsuario=1 ORDER BY 1"),
              (QStringList{QStringLiteral("20"), QStringLiteral("21")}));
    // Kept-aside rows hold the id and names as the file gave them, including the empty school, so
    // a later import can try again. Ordering by id gives the order of insertion: the school first,
    // then the sector.
    EXPECT_EQ(
        filas("SELECT clase, idGuia, escuela, sector FROM fueraDeGuia ORDER BY id"),
        (QStringList{QStringLiteral("escuela|1|Nadie|"), QStringLiteral("sector|99||Placa Sur")}));
}

// An ascent is the same only if route, day and style all agree; a comment is the same if its route
// and text agree. The first import mixes stored, new and unplaceable items, and the second must
// find all of them present.
TEST_F(Importar, LoQueYaEstaNoSeDoblaYDosVecesElMismoArchivoNoCambiaNada) {
    // These rows are the ones the import must recognise. The comment sits in comentariosGenerales,
    // a different table from the one imported comments go to, so the duplicate check has to look
    // in both.
    fixture::crearBaseDeDatos(
        rutaUsuario(),
        QStringLiteral(
            "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) "
            "VALUES (100, 1, 1, 'RP', julianday('2024-03-07'));"
            "INSERT INTO viasFavoritas (idVia, idUsuario, favorito) VALUES (100, 1, 1);"
            "INSERT INTO comentariosGenerales (idVia, nombre, comentario) "
            "VALUES (210, 'Rocas', 'ya enviado');"));
    QJsonObject comentario = via(210, "El Salto", "Techo", "Cañón");
    comentario[QStringLiteral("text")] = QStringLiteral("ya enviado");
    comentario[QStringLiteral("writtenAt")] = QStringLiteral("2024-03-08T10:20:30Z");
    // Same route and time as the first comment, so only the text tells them apart. Its apostrophe
    // and double quotes must come through both the JSON and the SQL unchanged.
    QJsonObject nuevo = comentario;
    nuevo[QStringLiteral("text")] = QStringLiteral("L'Esperó \"la buena\"");
    QJsonObject favorita = via(100, "Peña Añón", "Placa Sur", "La Fisura");
    favorita[QStringLiteral("addedAt")] = QJsonValue::Null;
    // Of these seven items, three are already stored (the RP of 7 March, the favourite and the
    // first comment), three are new (the OS of the same day, the RP of 8 March and the second
    // comment), and one names a route the guide lacks.
    const QJsonObject libro = copia(
        QJsonArray{escalada(via(100, "Peña Añón", "Placa Sur", "La Fisura"), "2024-03-07"),
                   escalada(via(100, "Peña Añón", "Placa Sur", "La Fisura"), "2024-03-07", "OS"),
                   escalada(via(100, "Peña Añón", "Placa Sur", "La Fisura"), "2024-03-08"),
                   escalada(via(999, "El Salto", "Techo", "Nada"), "2024-03-09")},
        QJsonObject{{QStringLiteral("routes"), QJsonArray{favorita}}},
        QJsonArray{comentario, nuevo});

    const Resumen primera = importar(libro);
    ASSERT_EQ(primera.rechazo, Rechazo::Ninguno) << qPrintable(primera.detalle);
    EXPECT_EQ(filas("SELECT tipoEscalada, date(fecha) FROM viasCompletadas ORDER BY 2, 1"),
              (QStringList{QStringLiteral("OS|2024-03-07"), QStringLiteral("RP|2024-03-07"),
                           QStringLiteral("RP|2024-03-08")}));
    EXPECT_EQ(filas("SELECT comentario, fecha FROM comentariosVias"),
              QStringList{QStringLiteral("L'Esperó \"la buena\"|2024-03-08 10:20:30")});
    EXPECT_EQ(primera.anadidos, 3);
    EXPECT_EQ(primera.yaEstaban, 3);
    EXPECT_EQ(primera.apartados, 1);
    // Route 100 gained two ascents but is listed once. The route that was kept aside isn't listed.
    EXPECT_EQ(primera.viasEscaladas, QList<qint64>{100});

    // fueraDeGuia is read with all its columns, row ids included, so deleting a kept row and
    // inserting it again would show up as a difference too.
    const QStringList antes = libroEntero() + filas("SELECT * FROM fueraDeGuia");
    const Resumen segunda = importar(libro);
    EXPECT_EQ(segunda.anadidos, 0);
    EXPECT_EQ(segunda.apartados, 0);
    // Three added, three already there and one kept aside make seven: an item waiting in
    // fueraDeGuia also counts as present.
    EXPECT_EQ(segunda.yaEstaban, 7);
    EXPECT_EQ(libroEntero() + filas("SELECT * FROM fueraDeGuia"), antes);
}

// The file of a real export, cut or changed in one place: each is refused whole, and the
// logbook is left byte for byte as it was, although the good items come before the bad one.
TEST_F(Importar, UnArchivoQueNoSeLeeEnteroSeRechazaYNoCambiaNada) {
    // The altered cases spoil the second ascent, so the first one is valid and comes before the
    // error. An importer that wrote as it read would leave that ascent behind.
    const QJsonObject bueno =
        copia(QJsonArray{escalada(via(100, "Peña Añón", "Placa Sur", "La Fisura"), "2024-03-07"),
                         escalada(via(210, "El Salto", "Techo", "Cañón"), "2024-03-08")});
    const QByteArray texto = QJsonDocument(bueno).toJson();
    // Returns the file with one key of the second ascent replaced. An undefined value removes the
    // key instead, which is how the case of the missing "route" is made.
    auto conLaSegunda = [&](const char* clave, const QJsonValue& valor) {
        QJsonObject o = bueno;
        // Qt's JSON containers are values, so toArray() and toObject() return copies. The changed
        // ascent must be put back into the array, and the array into the object, or the edit would
        // be lost.
        QJsonArray a = o.value(QStringLiteral("ascents")).toArray();
        QJsonObject e = a.at(1).toObject();
        if (valor.isUndefined())
            e.remove(QLatin1String(clave));
        else
            e[QLatin1String(clave)] = valor;
        a[1] = e;
        o[QStringLiteral("ascents")] = a;
        return QJsonDocument(o).toJson();
    };
    auto con = [&](const char* clave, const QJsonValue& valor) {
        QJsonObject o = bueno;
        o[QLatin1String(clave)] = valor;
        return QJsonDocument(o).toJson();
    };
    // Each refusal has its own reason: not a logbook at all, cut short, too new, or a bad value.
    // Indented toJson output ends with a closing brace and a newline, so cutting three bytes drops
    // little more than that brace and must still be seen as a cut. Messages give the position
    // counted from zero, so the second ascent is ascents[1].
    const struct {
        QByteArray archivo;
        Rechazo rechazo;
        const char* enElMensaje;
    } casos[] = {
        {"", Rechazo::NoEsCopia, "not JSON"},
        {"school,sector,route\r\n", Rechazo::NoEsCopia, "not JSON"},
        {"[1, 2]", Rechazo::NoEsCopia, "format"},
        {con("format", QStringLiteral("otra-cosa")), Rechazo::NoEsCopia, "format"},
        {texto.left(texto.size() / 2), Rechazo::Cortado, "ends before"},
        {texto.left(texto.size() - 3), Rechazo::Cortado, "ends before"},
        {con("schemaVersion", 2), Rechazo::VersionNueva, "version 2 is newer"},
        {con("schemaVersion", QStringLiteral("1")), Rechazo::ValorMalo, "schemaVersion"},
        {con("ascents", QJsonObject()), Rechazo::ValorMalo, "ascents is not an array"},
        {conLaSegunda("date", QStringLiteral("2024-02-31")), Rechazo::ValorMalo, "ascents[1].date"},
        {conLaSegunda("date", QStringLiteral("7/3/2024")), Rechazo::ValorMalo, "ascents[1].date"},
        {conLaSegunda("type", QString()), Rechazo::ValorMalo, "ascents[1].type"},
        {conLaSegunda("routeId", QStringLiteral("210")), Rechazo::ValorMalo, "ascents[1].routeId"},
        {conLaSegunda("routeId", 210.5), Rechazo::ValorMalo, "ascents[1].routeId"},
        {conLaSegunda("inGuide", QStringLiteral("yes")), Rechazo::ValorMalo, "inGuide"},
        {conLaSegunda("route", QJsonValue(QJsonValue::Undefined)), Rechazo::ValorMalo,
         "ascents[1] has no \"route\""},
        {conLaSegunda("length", QStringLiteral("25 m")), Rechazo::ValorMalo, "length"},
    };
    QFile usuario(rutaUsuario());
    ASSERT_TRUE(usuario.open(QIODevice::ReadOnly));
    // Taken after SetUp has filled the database, as raw bytes rather than rows, so even a write
    // that left the rows equal would be noticed.
    const QByteArray antes = usuario.readAll();
    for (const auto& c : casos) {
        const Resumen r = importadorLibro::importar(rutaGuia(), rutaUsuario(), c.archivo);
        EXPECT_EQ(r.rechazo, c.rechazo) << c.enElMensaje << ": " << qPrintable(r.detalle);
        EXPECT_TRUE(r.detalle.contains(QLatin1String(c.enElMensaje)))
            << c.enElMensaje << ": " << qPrintable(r.detalle);
        EXPECT_EQ(r.anadidos + r.apartados + r.yaEstaban, 0);
        // The previous readAll left the position at the end of the file; without going back, the
        // next read would return nothing.
        usuario.seek(0);
        EXPECT_EQ(usuario.readAll(), antes) << c.enElMensaje;
    }
    // The same file, whole, goes in.
    EXPECT_EQ(importadorLibro::importar(rutaGuia(), rutaUsuario(), texto).anadidos, 2);
}

// What was kept aside leaves with the next export, names and all, and finds its route when a
// later guide has it; imported again meanwhile it is not kept aside twice.
TEST_F(Importar, LoApartadoSeExportaOtraVezYSeColocaCuandoLaGuiaLoTiene) {
    // Id 7 and the name "Nueva" are both unknown to the guide, although El Salto and Techo exist,
    // so the ascent and the comment are both kept aside.
    QJsonObject comentario = via(7, "El Salto", "Techo", "Nueva");
    comentario[QStringLiteral("text")] = QStringLiteral("buena");
    comentario[QStringLiteral("writtenAt")] = QStringLiteral("2024-05-01T08:00:00Z");
    ASSERT_EQ(importar(copia(QJsonArray{escalada(via(7, "El Salto", "Techo", "Nueva"), "2024-05-01",
                                                 "FL")},
                             {}, QJsonArray{comentario}))
                  .apartados,
              2);
    // The export reads the same two databases, and its result is fed back to the importer below,
    // so the exporter's keys and formats must stay readable by the importer.
    const exportadorLibro::Lectura exportado = exportadorLibro::leer(rutaGuia(), rutaUsuario());
    ASSERT_EQ(exportado.error, QString());
    const QJsonArray escaladas = exportado.libro.value(QStringLiteral("ascents")).toArray();
    ASSERT_EQ(escaladas.size(), 1);
    const QJsonObject e = escaladas.first().toObject();
    EXPECT_EQ(e.value(QStringLiteral("route")).toString(), QStringLiteral("Nueva"));
    EXPECT_EQ(e.value(QStringLiteral("date")).toString(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(e.value(QStringLiteral("type")).toString(), QStringLiteral("FL"));
    // The imported item claimed inGuide true; the export says what this guide holds. keptAside
    // marks the items that came from fueraDeGuia.
    EXPECT_FALSE(e.value(QStringLiteral("inGuide")).toBool());
    EXPECT_TRUE(e.value(QStringLiteral("keptAside")).toBool());
    // The time was written to the database in another form and must leave in the file's form
    // again, or the round trip would alter it.
    EXPECT_EQ(exportado.libro.value(QStringLiteral("comments"))
                  .toArray()
                  .first()
                  .toObject()
                  .value(QStringLiteral("writtenAt"))
                  .toString(),
              QStringLiteral("2024-05-01T08:00:00Z"));

    const Resumen otraVez = importar(exportado.libro);
    EXPECT_EQ(otraVez.apartados, 0);
    EXPECT_EQ(otraVez.yaEstaban, 2);
    EXPECT_EQ(filas("SELECT count(*) FROM fueraDeGuia"), QStringList{QStringLiteral("2")});

    // The new route gets id 300, not the 7 in the file, so only its school, sector and name can
    // connect it to the kept items.
    fixture::crearBaseDeDatos(
        rutaGuia(), QStringLiteral("INSERT INTO vias VALUES (300, 21, 'Nueva', '6c', 15, 4, 0, "
                                   "0, 0, 0);"));
    // The same exported file now finds its route. Both items count as added rather than already
    // present, although their kept copies were still in the table when the import began.
    const Resumen colocado = importar(exportado.libro);
    EXPECT_EQ(colocado.anadidos, 2);
    EXPECT_EQ(filas("SELECT idVia, tipoEscalada, date(fecha) FROM viasCompletadas"),
              QStringList{QStringLiteral("300|FL|2024-05-01")});
    EXPECT_EQ(filas("SELECT idVia, comentario FROM comentariosVias"),
              QStringList{QStringLiteral("300|buena")});
    // Placing an item must also remove its kept copy; otherwise the next export would carry it
    // twice.
    EXPECT_EQ(filas("SELECT count(*) FROM fueraDeGuia"), QStringList{QStringLiteral("0")});
}

} // namespace
