#include "LibrosDePrueba.h"

#include "storage/CopiasLibro.h"
#include "support/Espera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using copiasLibro::Comprobacion;
using librosDePrueba::ascensiones;
using librosDePrueba::escribirLibro;

QDateTime hora(int minuto) {
    return QDateTime(QDate(2024, 5, 1), QTime(14, 0), QTimeZone::utc()).addSecs(60 * minuto);
}

QStringList nombres(const QList<copiasLibro::Copia>& lista) {
    QStringList n;
    for (const copiasLibro::Copia& c : lista)
        n << QFileInfo(c.ruta).fileName();
    return n;
}

class Copias : public ::testing::Test {
protected:
    QString ruta() const { return QDir(dir.path()).filePath(QStringLiteral("bdUsuario.db")); }
    QString carpeta() const { return copiasLibro::carpetaDe(ruta()); }

    // A copy of the logbook as it is now, made through a connection that has it attached, as
    // the app's worker has.
    QString copiarAdjunta(const QDateTime& ahora) {
        sqlite3* c = nullptr;
        EXPECT_EQ(sqlite3_open(":memory:", &c), SQLITE_OK);
        const QByteArray adjuntar = "ATTACH DATABASE '" + ruta().toUtf8() + "' AS usuario";
        EXPECT_EQ(sqlite3_exec(c, adjuntar.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        const QString error = copiasLibro::copiar(c, "usuario", carpeta(), ahora);
        sqlite3_close(c);
        return error;
    }

    QTemporaryDir dir;
};

TEST_F(Copias, LaComprobacionTomaPorDanadoLoQueNoPasaLaDelMotor) {
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> preparar;
        Comprobacion::Estado esperado;
    };
    const std::vector<Caso> casos = [] {
        std::vector<Caso> c = {
            {"sin archivo (primer arranque)", [](const QString&) {}, Comprobacion::Sana},
            {"archivo vacío",
             [](const QString& r) { ASSERT_TRUE(QFile(r).open(QIODevice::WriteOnly)); },
             Comprobacion::Sana},
            {"libro sano", [](const QString& r) { escribirLibro(r, 3000); }, Comprobacion::Sana},
        };
        for (const librosDePrueba::Dano& d : librosDePrueba::danos())
            c.push_back({d.nombre,
                         [d](const QString& r) {
                             escribirLibro(r, 3000);
                             d.aplicar(r);
                         },
                         Comprobacion::Danada});
        return c;
    }();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir d;
        const QString r = QDir(d.path()).filePath(QStringLiteral("bdUsuario.db"));
        ASSERT_NO_FATAL_FAILURE(caso.preparar(r));
        const bool existia = QFileInfo::exists(r);
        const QByteArray antes = existia ? librosDePrueba::leer(r) : QByteArray();
        for (bool escribible : {true, false}) {
            const Comprobacion c = copiasLibro::comprobar(r, escribible);
            EXPECT_EQ(c.estado, caso.esperado) << escribible << " " << qPrintable(c.detalle);
            EXPECT_EQ(c.detalle.isEmpty(), caso.esperado == Comprobacion::Sana);
        }
        // Looking creates nothing and changes nothing.
        EXPECT_EQ(QFileInfo::exists(r), existia);
        if (existia) {
            EXPECT_EQ(librosDePrueba::leer(r), antes);
        }
    }
}

// Each copy holds the logbook as it was when it was made; only the newest ten stay, and files
// that are not copies are never touched. A clock set back does not make a new copy look older.
TEST_F(Copias, SeGuardanExactamenteLasDiezMasRecientesEnElOrdenEnQueSeHicieron) {
    ASSERT_TRUE(QDir().mkpath(carpeta()));
    const QStringList ajenos = {QStringLiteral("notas.txt"), QStringLiteral("bdUsuario_mal.db")};
    for (const QString& a : ajenos) {
        QFile f(QDir(carpeta()).filePath(a));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mío");
    }
    escribirLibro(ruta(), 0);
    for (int i = 1; i <= 12; ++i) {
        fixture::crearBaseDeDatos(
            ruta(),
            QStringLiteral(
                "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) "
                "VALUES (100, 1, 1, 'A vista', julianday('2000-01-01') + %1)")
                .arg(i));
        ASSERT_EQ(copiarAdjunta(hora(i)), QString());
    }
    QList<copiasLibro::Copia> lista = copiasLibro::copias(carpeta());
    ASSERT_EQ(lista.size(), copiasLibro::kCopiasGuardadas);
    for (int k = 0; k < lista.size(); ++k) {
        EXPECT_EQ(lista.at(k).fecha, hora(12 - k));
        EXPECT_EQ(ascensiones(lista.at(k).ruta), 12 - k);
    }
    EXPECT_EQ(nombres(lista).first(), QStringLiteral("bdUsuario_2024-05-01_14-12-00-000.db"));

    // The clock goes back an hour: the new copy still comes first, just after the last one.
    ASSERT_EQ(copiarAdjunta(hora(-60)), QString());
    lista = copiasLibro::copias(carpeta());
    ASSERT_EQ(lista.size(), copiasLibro::kCopiasGuardadas);
    EXPECT_EQ(lista.first().fecha, hora(12).addMSecs(1));
    EXPECT_EQ(lista.last().fecha, hora(4));

    QStringList todos = QDir(carpeta()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& a : ajenos) {
        EXPECT_TRUE(todos.removeOne(a)) << qPrintable(a);
        EXPECT_EQ(librosDePrueba::leer(QDir(carpeta()).filePath(a)), QByteArray("mío"));
    }
    todos.sort();
    QStringList copias = nombres(lista);
    copias.sort();
    // Nothing else is left behind: no temporary file, no journal.
    EXPECT_EQ(todos, copias);
}

TEST_F(Copias, LaMejorCopiaEsLaMasRecienteQuePasaLaComprobacion) {
    escribirLibro(ruta(), 5);
    EXPECT_FALSE(copiasLibro::mejorCopia(carpeta()));
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(copiasLibro::copiarArchivo(ruta(), carpeta(), hora(i)), QString());
    const QList<copiasLibro::Copia> lista = copiasLibro::copias(carpeta());
    ASSERT_EQ(lista.size(), 3);
    for (const librosDePrueba::Dano& d : librosDePrueba::danos()) {
        SCOPED_TRACE(d.nombre);
        // A copy big enough for every kind of damage to land inside it.
        escribirLibro(lista.first().ruta, 3000);
        ASSERT_NO_FATAL_FAILURE(d.aplicar(lista.first().ruta));
        const std::optional<copiasLibro::Copia> mejor = copiasLibro::mejorCopia(carpeta());
        ASSERT_TRUE(mejor);
        EXPECT_EQ(mejor->ruta, lista.at(1).ruta);
        EXPECT_EQ(mejor->fecha, hora(2));
        QFile::remove(lista.first().ruta);
        ASSERT_TRUE(QFile::copy(lista.at(1).ruta, lista.first().ruta));
    }
}

// The damaged file goes aside whole, with the journal that belongs to it, so that nothing is
// lost and the journal is never played back into the copy that takes its place.
TEST_F(Copias, ElLibroDanadoSeApartaConSuDiarioYLaCopiaOcupaSuLugar) {
    escribirLibro(ruta(), 4);
    ASSERT_EQ(copiasLibro::copiarArchivo(ruta(), carpeta(), hora(0)), QString());
    escribirLibro(ruta(), 3000);
    librosDePrueba::danos().first().aplicar(ruta());
    {
        QFile diario(ruta() + QStringLiteral("-journal"));
        ASSERT_TRUE(diario.open(QIODevice::WriteOnly));
        diario.write(QByteArray(1024, 'J'));
    }
    const QByteArray danado = librosDePrueba::leer(ruta());

    QString apartado;
    ASSERT_EQ(copiasLibro::apartar(ruta(), hora(5), &apartado), QString());
    EXPECT_EQ(QFileInfo(apartado).fileName(),
              QStringLiteral("bdUsuario-danada_2024-05-01_14-05-00-000.db"));
    EXPECT_EQ(QFileInfo(apartado).dir(), QFileInfo(ruta()).dir());
    EXPECT_EQ(librosDePrueba::leer(apartado), danado);
    EXPECT_EQ(librosDePrueba::leer(apartado + QStringLiteral("-journal")), QByteArray(1024, 'J'));
    EXPECT_FALSE(QFileInfo::exists(ruta()));
    EXPECT_FALSE(QFileInfo::exists(ruta() + QStringLiteral("-journal")));

    const std::optional<copiasLibro::Copia> copia = copiasLibro::mejorCopia(carpeta());
    ASSERT_TRUE(copia);
    ASSERT_EQ(copiasLibro::restaurar(copia->ruta, ruta()), QString());
    EXPECT_EQ(copiasLibro::comprobar(ruta(), true).estado, Comprobacion::Sana);
    EXPECT_EQ(ascensiones(ruta()), 4);
    // The copy stays where it was, and restoring again onto a file that is there is refused.
    EXPECT_EQ(ascensiones(copia->ruta), 4);
    EXPECT_FALSE(copiasLibro::restaurar(copia->ruta, ruta()).isEmpty());
    EXPECT_EQ(ascensiones(ruta()), 4);

    // A second damage at the same moment does not overwrite the first one kept aside.
    QString otro;
    ASSERT_EQ(copiasLibro::apartar(ruta(), hora(5), &otro), QString());
    EXPECT_NE(otro, apartado);
    EXPECT_EQ(librosDePrueba::leer(apartado), danado);
}

} // namespace
