// The logbook export: every favourite, ascent and own comment of the active profile, named from
// the guide, with what the guide no longer holds kept and marked rather than dropped.
#include "LibroDePrueba.h"

#include "model/Escalada.h"
#include "storage/ExportadorLibro.h"
#include "support/Espera.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Small on purpose but awkward: names with accents, commas and quotes test the encoding and the
// CSV quoting, while the lengths cover a whole number, a fraction and NULL. The expected lines and
// counts in the tests below are taken from these rows, so a change here has to be carried over to
// them.
const QString kGuia = QStringLiteral(
    "CREATE TABLE escuelas (id INTEGER PRIMARY KEY, nombre TEXT, descripcion TEXT);"
    "CREATE TABLE sectores (id INTEGER PRIMARY KEY, idEscuela INTEGER, nombre TEXT, longitud REAL,"
    " latitud REAL, altitud REAL, precisionHor REAL);"
    "CREATE TABLE vias (id INTEGER PRIMARY KEY, idSector INTEGER, nombre TEXT, nivel TEXT,"
    " longitudVia REAL, numero INTEGER, longitud REAL, latitud REAL, altitud REAL,"
    " precisionHor REAL);"
    "INSERT INTO escuelas VALUES (1, 'Peña Añón', ''), (2, 'El Salto, \"Norte\"', '');"
    "INSERT INTO sectores VALUES (10, 1, 'Placa Sur', 0, 0, 0, 0), (20, 2, 'Techo', 0, 0, 0, 0);"
    "INSERT INTO vias VALUES (100, 10, 'La Fisura', '6a+', 25, 1, 0, 0, 0, 0),"
    " (101, 10, 'Diedro \"Azul\"', '7b', 32.5, 2, 0, 0, 0, 0),"
    " (200, 20, 'Cañón, largo', '5c', NULL, 1, 0, 0, 0, 0);");

// Profile 1 is the active one; profile 2's rows must not leak into its export. Route 999 and
// school 77 and sector 88 are not in the guide.
const QString kLibro = QStringLiteral(
    "INSERT INTO escuelas (idEscuela, idUsuario, favorito) VALUES (1, 1, 1), (77, 1, 1),"
    " (2, 1, 0), (2, 2, 1);"
    "INSERT INTO sectores (idSector, idUsuario, favorito) VALUES (20, 1, 1), (88, 1, 1),"
    " (10, 2, 1);"
    "INSERT INTO viasFavoritas (idVia, idUsuario, favorito) VALUES (101, 1, 1), (999, 1, 1),"
    " (200, 2, 1);"
    "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) VALUES"
    " (100, 1, 1, 'OS', julianday('2024-03-07')), (101, 1, 1, 'FL', julianday('2024-04-01')),"
    " (200, 1, 1, 'RP', julianday('2024-05-12')), (999, 1, 1, 'TR', julianday('2024-06-30')),"
    " (100, 2, 1, 'RP', julianday('2024-01-01'));"
    "INSERT INTO comentariosVias (idVia, idUsuario, comentario, fecha) VALUES"
    " (100, 1, 'Dijo \"¡ojo!\", luego\nbajó', '2024-03-08 10:20:30'),"
    " (999, 1, 'Vía perdida, ñ', '2024-07-01 08:00:00'), (101, 2, 'ajeno', '2024-01-02 "
    "00:00:00');");

// Gives each test its own temporary folder holding a guide and a logbook, in separate subfolders
// because the exporter is handed two folders.
class Exportar : public ::testing::Test {
protected:
    // The subfolders come first, since SQLite creates a missing file but not a missing folder. If
    // the temporary folder is not valid, the fatal check keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("guia"));
        QDir(dir.path()).mkpath(QStringLiteral("datos"));
        fixture::crearBaseDeDatos(rutaGuia(), kGuia);
        fixture::crearBaseDeDatos(rutaUsuario(), libro::usuarioPreparado(kLibro));
    }
    // Path of a subfolder, as exportar() wants it; leer() in the exporter takes the paths of the
    // files themselves.
    QString carpeta(const char* nombre) const {
        return QDir(dir.path()).filePath(QLatin1String(nombre));
    }
    // The file name is part of the contract: exportar() receives just the folder and has to find
    // the guide in it. The same goes for the logbook below.
    QString rutaGuia() const {
        return QDir(carpeta("guia")).filePath(QStringLiteral("bdEscalada.db"));
    }
    QString rutaUsuario() const {
        return QDir(carpeta("datos")).filePath(QStringLiteral("bdUsuario.db"));
    }
    // Reads both databases with a fixed UTC time, so exportedAt can be compared exactly. An error
    // is reported without stopping the test, and the caller then works on whatever object came
    // back.
    QJsonObject leer() {
        const exportadorLibro::Lectura l = exportadorLibro::leer(
            rutaGuia(), rutaUsuario(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
        EXPECT_EQ(l.error, QString());
        return l.libro;
    }
    // A member, so the folder is deleted with the fixture object after each test and no test sees
    // another's files.
    QTemporaryDir dir;
};

// One item as "inGuide|ids|names|grade|length", so a table of expectations reads as the file does.
QString comoTexto(const QJsonObject& o) {
    QStringList partes = {o.value(QStringLiteral("inGuide")).toBool() ? QStringLiteral("in")
                                                                      : QStringLiteral("out")};
    // This order fixes the columns of every expected line, whatever order the JSON object keeps
    // its keys in.
    for (const char* c :
         {"schoolId", "sectorId", "routeId", "school", "sector", "route", "grade", "length"}) {
        // A missing field adds no column, while a null one adds "null". That is why a school
        // outside the guide reads "out|77|", with its empty name, and such a sector reads
        // "out|null|88||".
        if (!o.contains(QLatin1String(c)))
            continue;
        const QJsonValue v = o.value(QLatin1String(c));
        // Null has to be told apart first, because toString() would turn it into an empty text
        // that looks like an empty name. Numbers lose needless decimals: 25 gives "25" and 32.5
        // gives "32.5".
        partes << (v.isNull()     ? QStringLiteral("null")
                   : v.isDouble() ? QString::number(v.toDouble())
                                  : v.toString());
    }
    return partes.join(QLatin1Char('|'));
}

// Turns an array into lines, in its own order. The optional extra names further fields, separated
// by commas, whose values are added at the end; they must be texts, since toString() gives nothing
// for a number.
QStringList comoTextos(const QJsonArray& a, const char* extra = nullptr) {
    QStringList textos;
    for (const QJsonValue& v : a) {
        QString t = comoTexto(v.toObject());
        if (extra)
            for (const QString& c : QString::fromLatin1(extra).split(QLatin1Char(',')))
                t += QLatin1Char('|') + v.toObject().value(c).toString();
        textos << t;
    }
    return textos;
}

TEST_F(Exportar, CabeceraDiceQueEsYDeQueGuia) {
    const QJsonObject libro = leer();
    EXPECT_EQ(libro.value(QStringLiteral("format")).toString(),
              QStringLiteral("vertilo_norvaria-logbook"));
    EXPECT_EQ(libro.value(QStringLiteral("schemaVersion")).toInt(), 1);
    EXPECT_EQ(libro.value(QStringLiteral("exportedAt")).toString(),
              QStringLiteral("2026-01-02T03:04:05Z"));
    // Only required to be present, so the test need not change with each new version of the
    // application.
    EXPECT_FALSE(libro.value(QStringLiteral("app"))
                     .toObject()
                     .value(QStringLiteral("version"))
                     .toString()
                     .isEmpty());
    const QJsonObject perfil = libro.value(QStringLiteral("profile")).toObject();
    EXPECT_EQ(perfil.value(QStringLiteral("id")).toInt(), 1);
    EXPECT_EQ(perfil.value(QStringLiteral("name")).toString(), QStringLiteral("Rocas"));
    const QJsonObject guia = libro.value(QStringLiteral("guide")).toObject();
    // The hash and the size are worked out here from the file's bytes, so they do not lean on the
    // exporter's own figures.
    QFile archivo(rutaGuia());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(guia.value(QStringLiteral("sha256")).toString(),
              QString::fromLatin1(
                  QCryptographicHash::hash(archivo.readAll(), QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(guia.value(QStringLiteral("size")).toInteger(), archivo.size());
    // Three routes and two schools are what the guide holds, whatever the profile has marked.
    EXPECT_EQ(guia.value(QStringLiteral("routes")).toInt(), 3);
    EXPECT_EQ(guia.value(QStringLiteral("schools")).toInt(), 2);
}

// School 2 must be absent: profile 1 has it with favorito 0, and the row with 1 belongs to profile
// 2. Sector 10 and route 200 are left out for the same reason. For an unknown sector the school id
// is null too, because the logbook row stores just the sector's id.
TEST_F(Exportar, FavoritosDeLasTresClasesConLoQueLaGuiaYaNoTiene) {
    const QJsonObject favoritos = leer().value(QStringLiteral("favourites")).toObject();
    EXPECT_EQ(comoTextos(favoritos.value(QStringLiteral("schools")).toArray()),
              (QStringList{QStringLiteral("in|1|Peña Añón"), QStringLiteral("out|77|")}));
    EXPECT_EQ(comoTextos(favoritos.value(QStringLiteral("sectors")).toArray()),
              (QStringList{QStringLiteral("in|2|20|El Salto, \"Norte\"|Techo"),
                           QStringLiteral("out|null|88||")}));
    EXPECT_EQ(
        comoTextos(favoritos.value(QStringLiteral("routes")).toArray()),
        (QStringList{QStringLiteral("in|1|10|101|Peña Añón|Placa Sur|Diedro \"Azul\"|7b|32.5"),
                     QStringLiteral("out|null|null|999|||||null")}));
}

// Five ascents are stored and four expected, as the one of 2024-01-01 is profile 2's. Each carries
// its day as year, month and day, its code and the words for it, and route 999 keeps its own date
// and type although its names are empty.
TEST_F(Exportar, EscaladasConFechaYTipoEnPalabras) {
    EXPECT_EQ(
        comoTextos(leer().value(QStringLiteral("ascents")).toArray(), "date,type,typeName"),
        (QStringList{
            QStringLiteral(
                "in|1|10|100|Peña Añón|Placa Sur|La Fisura|6a+|25|2024-03-07|OS|A vista"),
            QStringLiteral(
                "in|1|10|101|Peña Añón|Placa Sur|Diedro \"Azul\"|7b|32.5|2024-04-01|FL|Flash"),
            QStringLiteral("in|2|20|200|El Salto, \"Norte\"|Techo|Cañón, "
                           "largo|5c|null|2024-05-12|RP|Punto rojo"),
            QStringLiteral("out|null|null|999|||||null|2024-06-30|TR|Top rope")}));
}

// A stored "2024-03-08 10:20:30" leaves as "2024-03-08T10:20:30Z", that is, as UTC. The quotes and
// the line break in the text must come through untouched, and the comment on route 101 is another
// profile's.
TEST_F(Exportar, ComentariosPropiosConSuTextoYSuHora) {
    EXPECT_EQ(comoTextos(leer().value(QStringLiteral("comments")).toArray(), "text,writtenAt"),
              (QStringList{QStringLiteral("in|1|10|100|Peña Añón|Placa Sur|La Fisura|6a+|25|"
                                          "Dijo \"¡ojo!\", luego\nbajó|2024-03-08T10:20:30Z"),
                           QStringLiteral("out|null|null|999|||||null|Vía perdida, ñ|"
                                          "2024-07-01T08:00:00Z")}));
}

// A reader of RFC 4180 of its own, so the test does not trust the writer's idea of quoting.
QList<QStringList> leerCsv(const QByteArray& bytes, QString* fallo) {
    const QString t = QString::fromUtf8(bytes);
    QList<QStringList> filas;
    QStringList fila;
    QString campo;
    // Tells whether the scan is inside a quoted field, where commas and line breaks belong to the
    // text and a quote is the one character with a meaning.
    bool entreComillas = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (entreComillas) {
            // Two quotes in a row inside a quoted field stand for one, and the second is skipped.
            // Without this test coming first, the first of the pair would close the field: "Diedro
            // ""Azul""" must read as Diedro "Azul".
            if (c == u'"' && i + 1 < t.size() && t[i + 1] == u'"') {
                campo += u'"';
                ++i;
            } else if (c == u'"') {
                entreComillas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"' && campo.isEmpty()) {
            // A quote opens a field only while the field is still empty. Further on, in unquoted
            // text, it ends the reading with an error.
            entreComillas = true;
        } else if (c == u',') {
            fila << campo;
            campo.clear();
        } else if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
            // A CRLF outside quotes closes the field and then the row; the extra step skips the
            // line feed.
            fila << campo;
            filas << fila;
            fila.clear();
            campo.clear();
            ++i;
        } else if (c == u'\r' || c == u'\n' || c == u'"') {
            *fallo = QStringLiteral("bare %1 at %2").arg(c.unicode()).arg(i);
            // Hands back the rows completed so far; the caller learns of the failure from fallo,
            // which is left alone when all goes well.
            return filas;
        } else {
            campo += c;
        }
    }
    // After a final CRLF both the field and the row are empty, so anything left over means that
    // the last row was not closed.
    if (!campo.isEmpty() || !fila.isEmpty() || entreComillas)
        *fallo = QStringLiteral("last row not ended by CRLF");
    return filas;
}

TEST_F(Exportar, CsvDeEscaladasSeLeeIgualConRfc4180) {
    const QByteArray csv = exportadorLibro::csvDeEscaladas(leer());
    // The file has to begin with the three bytes of the UTF-8 byte order mark. They are cut off
    // before reading, or they would become part of the first header name.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    QString fallo;
    const QList<QStringList> filas = leerCsv(csv.mid(3), &fallo);
    EXPECT_EQ(fallo, QString());
    // A header and one row per ascent. The type appears in words and not as its code, and a null
    // length becomes an empty cell, as for route 200. Route 999 has empty names but keeps its date
    // and id.
    const QList<QStringList> esperadas = {
        {"school", "sector", "route", "grade", "length", "date", "type", "route_id"},
        {"Peña Añón", "Placa Sur", "La Fisura", "6a+", "25", "2024-03-07", "A vista", "100"},
        {"Peña Añón", "Placa Sur", "Diedro \"Azul\"", "7b", "32.5", "2024-04-01", "Flash", "101"},
        {"El Salto, \"Norte\"", "Techo", "Cañón, largo", "5c", "", "2024-05-12", "Punto rojo",
         "200"},
        {"", "", "", "", "", "2024-06-30", "Top rope", "999"},
    };
    EXPECT_EQ(filas, esperadas);
}

TEST_F(Exportar, EscribeElJsonYElCsvAlLado) {
    const QString json = QDir(dir.path()).filePath(QStringLiteral("libro.json"));
    // An empty result means success; otherwise the returned text is the error.
    ASSERT_EQ(exportadorLibro::exportar(carpeta("guia"), carpeta("datos"), json), QString());
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonObject leido = QJsonDocument::fromJson(f.readAll(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(leido.value(QStringLiteral("ascents")).toArray().size(), 4);
    // Just the comments are compared with a direct read. The whole objects would differ, since
    // leer() here sets a fixed export time and exportar() is given none.
    EXPECT_EQ(leido.value(QStringLiteral("comments")).toArray(),
              leer().value(QStringLiteral("comments")).toArray());
    QFile csv(QDir(dir.path()).filePath(QStringLiteral("libro.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The CSV is rebuilt from the JSON read back from disk and must match byte for byte, so the
    // JSON holds everything that the CSV shows.
    EXPECT_EQ(csv.readAll(), exportadorLibro::csvDeEscaladas(leido));
    // A path without an extension gets one added; libro.json above became libro.csv.
    EXPECT_EQ(exportadorLibro::rutaCsv(QStringLiteral("copia")), QStringLiteral("copia.csv"));
}

TEST_F(Exportar, LoQueNoSePuedeHacerLoDiceYNoEscribeNada) {
    // Neither "no" nor "hay" exists, so the file cannot be opened for writing. The message has to
    // name the path that was asked for.
    const QString noHay = QDir(dir.path()).filePath(QStringLiteral("no/hay/libro.json"));
    const QString error = exportadorLibro::exportar(carpeta("guia"), carpeta("datos"), noHay);
    EXPECT_TRUE(error.startsWith(QStringLiteral("cannot write the export to ") + noHay))
        << qPrintable(error);
    // The guide's folder is given in place of the data folder, so there is no logbook in it. The
    // target could be written, which makes the check that it is absent meaningful.
    const QString sinLibro = exportadorLibro::exportar(
        carpeta("guia"), carpeta("guia"), QDir(dir.path()).filePath(QStringLiteral("x.json")));
    EXPECT_TRUE(sinLibro.startsWith(QStringLiteral("no logbook to export")))
        << qPrintable(sinLibro);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("x.json"))));
    // The helper runs its SQL on the file that SetUp already made, so here it alters that logbook,
    // leaving it with profiles but none of them active.
    fixture::crearBaseDeDatos(rutaUsuario(), QStringLiteral("UPDATE usuarios SET activo=0;"));
    EXPECT_TRUE(exportadorLibro::leer(rutaGuia(), rutaUsuario())
                    .error.contains(QLatin1String("no active profile")));
}

} // namespace

namespace {

// A name that a spreadsheet would run as a formula reaches the CSV as text; the JSON keeps it
// as written.
TEST_F(Exportar, CsvNoDejaQueUnNombreSeaUnaFormula) {
    // Pairs of a name and the cell expected for it. A name that begins with =, +, -, @ or a tab
    // gets an apostrophe in front, while "Vía 6a+" shows that a plus further on changes nothing.
    const struct {
        const char* nombre;
        const char* celda;
    } casos[] = {
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"+1+2", "'+1+2"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"La Fisura", "La Fisura"},
        {"Vía 6a+", "Vía 6a+"},
    };
    // The ascents are built by hand with a few fields, as csvDeEscaladas() needs no database. The
    // same name goes into two columns, so both have to be protected.
    QJsonArray escaladas;
    for (const auto& c : casos) {
        escaladas.append(QJsonObject{{QStringLiteral("school"), QString::fromUtf8(c.nombre)},
                                     {QStringLiteral("route"), QString::fromUtf8(c.nombre)},
                                     {QStringLiteral("length"), -5},
                                     {QStringLiteral("routeId"), 7}});
    }
    QString fallo;
    const QList<QStringList> filas = leerCsv(
        exportadorLibro::csvDeEscaladas(QJsonObject{{QStringLiteral("ascents"), escaladas}}).mid(3),
        &fallo);
    EXPECT_EQ(fallo, QString());
    // One more row than cases, for the header; the loop below therefore looks at i + 1.
    ASSERT_EQ(filas.size(), std::size(casos) + 1);
    for (size_t i = 0; i < std::size(casos); ++i) {
        // Column 0 is the school, 2 the route and 4 the length, in the order of the header.
        EXPECT_EQ(filas[i + 1][0], QString::fromUtf8(casos[i].celda)) << casos[i].nombre;
        EXPECT_EQ(filas[i + 1][2], QString::fromUtf8(casos[i].celda)) << casos[i].nombre;
        // The app's own numbers are numbers, not texts.
        EXPECT_EQ(filas[i + 1][4], QStringLiteral("-5"));
    }
}

// Without its guide the logbook still leaves whole: every item with its ids, no names, and no
// guide edition to name.
TEST_F(Exportar, SinGuiaExportaLosIds) {
    // The first round has no guide file at all, the second a file that is not a database. Both
    // must give the same export.
    for (const bool danada : {false, true}) {
        // In the first round this deletes the good guide made by SetUp; in the second the file is
        // already gone and the call just returns false.
        QFile::remove(rutaGuia());
        if (danada) {
            // Declared inside this block so that the file is closed, and its bytes written out,
            // before the exporter opens it.
            QFile f(rutaGuia());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("no es una base de datos");
        }
        const QJsonObject libro = leer();
        EXPECT_TRUE(libro.value(QStringLiteral("guide")).isNull()) << danada;
        // Routes that the guide used to name now look like route 999: the route id comes from the
        // logbook, while the sector and school ids came from the guide and are null.
        EXPECT_EQ(comoTextos(libro.value(QStringLiteral("ascents")).toArray()),
                  (QStringList{QStringLiteral("out|null|null|100|||||null"),
                               QStringLiteral("out|null|null|101|||||null"),
                               QStringLiteral("out|null|null|200|||||null"),
                               QStringLiteral("out|null|null|999|||||null")}))
            << danada;
        // A favourite school keeps its id, since that is what the logbook stores, and loses its
        // name.
        EXPECT_EQ(comoTextos(libro.value(QStringLiteral("favourites"))
                                 .toObject()
                                 .value(QStringLiteral("schools"))
                                 .toArray()),
                  (QStringList{QStringLiteral("out|1|"), QStringLiteral("out|77|")}));
        EXPECT_EQ(libro.value(QStringLiteral("comments")).toArray().size(), 2);
        const QString json = QDir(dir.path()).filePath(QStringLiteral("sin.json"));
        // The lack of a usable guide is not an error for the full export either: the empty result
        // says that it succeeded.
        EXPECT_EQ(exportadorLibro::exportar(carpeta("guia"), carpeta("datos"), json), QString());
    }
}

} // namespace
