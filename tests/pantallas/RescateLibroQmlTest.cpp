/*
 * Drives the app's main window over a logbook file damaged on purpose and checks the recovery
 * offer it shows. Both tests start with abrir, which may store a good copy first, then writes the
 * logbook, overwrites part of it and opens the window. It also fills ventana and aviso, which the
 * lookup and tap helpers depend on. A tap on one of the offer's buttons must then leave a usable
 * logbook, read back from the file with SQL.
 */
#include "support/Espera.h"

#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "storage/CopiasLibro.h"
#include "storage/DAO.h"
#include "storage/RescateLibro.h"
#include "storage/SQLlite.h"
#include "views/VentanaPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A logbook with `ascensiones` ascents of route 100 and its profile "Rocas".
void escribirLibro(const QString& ruta, int ascensiones) {
    QString sql;
    // Taken by value because replace() edits the string in place. Without the schema prefix the
    // tables are created in the file's own main schema.
    for (QString tabla : DAO::sentenciasTablasUsuario())
        sql += tabla.replace(QStringLiteral("usuario."), QString()) + QStringLiteral(";\n");
    // The series runs from 0 to ascensiones - 1, so 5 gives i = 0 to 4: five ascents dated
    // 2000-01-01 to 2000-01-05. The starting row is produced in any case, so a count of 0 would
    // still write one ascent.
    sql += QStringLiteral(
               "INSERT INTO usuarios (usuario, nombre, clave, activo) VALUES ('Rocas', '', 'x', 1);"
               "WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < %1) "
               "INSERT INTO viasCompletadas (idVia, idUsuario, completado, tipoEscalada, fecha) "
               "SELECT 100, 1, 1, 'A vista', julianday('2000-01-01') + i FROM d;")
               .arg(ascensiones - 1);
    fixture::crearBaseDeDatos(ruta, sql);
}

// Bytes overwritten in the middle of the file, as a failing card leaves it.
void danar(const QString& ruta) {
    QFile f(ruta);
    // ReadWrite keeps the content; WriteOnly alone would empty the file and leave nothing to
    // damage.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() / 2));
    ASSERT_EQ(f.write(QByteArray(4096, 'X')), 4096);
}

class RescateLibroQml : public ::testing::Test {
protected:
    RescateLibroQml() : carpetas(fixture::guiaPequena()) {}

    // The app's own window on a damaged logbook: the offer shows once the splash has gone.
    void abrir(bool conCopia) {
        // The copy is taken from a sound file with 5 ascents, before the live file is written with
        // 3000 and damaged. The different counts show afterwards where a recovered logbook came
        // from.
        if (conCopia) {
            escribirLibro(carpetas.rutaUsuario(), 5);
            ASSERT_EQ(copiasLibro::copiarArchivo(carpetas.rutaUsuario(),
                                                 copiasLibro::carpetaDe(carpetas.rutaUsuario()),
                                                 QDateTime::currentDateTimeUtc().addDays(-2)),
                      QString());
        }
        escribirLibro(carpetas.rutaUsuario(), 3000);
        ASSERT_NO_FATAL_FAILURE(danar(carpetas.rutaUsuario()));
        // The Controls style must be set before the first QML using Controls is loaded. A later
        // test in the same process comes here after that, so a style already in place is left
        // alone.
        if (QQuickStyle::name() != QLatin1String("Material"))
            QQuickStyle::setStyle(QStringLiteral("Material"));
        ventana = std::make_unique<VentanaPrincipal>(160);
        QString error;
        ASSERT_TRUE(ventana->abrir(error)) << qPrintable(error);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana->ventana()));
        aviso = ventana->ventana()->findChild<QQuickItem*>(QStringLiteral("rescateLibro"));
        ASSERT_NE(aviso, nullptr);
        ASSERT_TRUE(espera::hasta([this] { return aviso->isVisible(); }, 20000));
        EXPECT_TRUE(ventana->splashTerminado());
    }

    QQuickItem* hijo(const char* nombre) {
        return aviso->findChild<QQuickItem*>(QString::fromLatin1(nombre));
    }

    // The item is drawn whole inside the window.
    void dentroDeLaVentana(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        // Scene coordinates match the window's, so the mapped rectangle can be compared directly
        // with the window's size.
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_GT(r.width(), 0);
        EXPECT_GT(r.height(), 0);
        EXPECT_GE(r.left(), 0);
        EXPECT_GE(r.top(), 0);
        EXPECT_LE(r.right(), ventana->ventana()->width());
        EXPECT_LE(r.bottom(), ventana->ventana()->height());
        // Text items report an elided label through this property. An item without it gives an
        // invalid value and skips the check.
        if (item->property("truncated").isValid()) {
            EXPECT_FALSE(item->property("truncated").toBool()) << qPrintable(item->objectName());
        }
    }

    void tocar(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible());
        QTest::mouseClick(
            ventana->ventana(), Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    void TearDown() override {
        // The window goes first, while the folders held by carpetas still exist. Objects queued
        // with deleteLater are then deleted at once instead of lingering into the next test.
        ventana.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fixture::Carpetas carpetas;
    std::unique_ptr<VentanaPrincipal> ventana;
    QQuickItem* aviso = nullptr;
};

TEST_F(RescateLibroQml, ElAvisoOfreceLaCopiaYAlTocarlaSeAbreElLibroRecuperado) {
    ASSERT_NO_FATAL_FAILURE(abrir(true));
    // The logbook must not count as open while the offer waits for an answer.
    EXPECT_FALSE(SQLlite::getInstance()->ready());
    QQuickItem* titulo = hijo("tituloRescate");
    QQuickItem* texto = hijo("textoRescate");
    ASSERT_NE(titulo, nullptr);
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(titulo->property("text").toString(),
              QStringLiteral("El libro de escaladas está dañado"));
    EXPECT_EQ(texto->property("text").toString(), RescateLibro::getInstance()->aviso());
    EXPECT_TRUE(texto->property("text").toString().contains(QStringLiteral("Puedes recuperar")));
    for (const char* nombre :
         {"tituloRescate", "textoRescate", "botonRecuperarCopia", "botonLibroVacio"}) {
        SCOPED_TRACE(nombre);
        ASSERT_NO_FATAL_FAILURE(dentroDeLaVentana(hijo(nombre)));
        EXPECT_TRUE(hijo(nombre)->isVisible());
    }

    ASSERT_NO_FATAL_FAILURE(tocar(hijo("botonRecuperarCopia")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_FALSE(aviso->isVisible());
    EXPECT_EQ(Guia::getInstance()->escuelas()->size(), 2);
    // Five is the copy's count; the damaged file was written with 3000.
    EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(),
                                 QStringLiteral("SELECT count(*) FROM viasCompletadas")),
              QStringList{"5"});
    // The damaged file must survive once, under a new name in the data folder.
    EXPECT_EQ(QDir(carpetas.datos())
                  .entryList({QStringLiteral("bdUsuario-danada_*")}, QDir::Files)
                  .size(),
              1);
}

TEST_F(RescateLibroQml, SinCopiaSoloSeOfreceEmpezarUnLibroVacio) {
    ASSERT_NO_FATAL_FAILURE(abrir(false));
    EXPECT_FALSE(hijo("botonRecuperarCopia")->isVisible());
    ASSERT_NO_FATAL_FAILURE(dentroDeLaVentana(hijo("textoRescate")));
    EXPECT_TRUE(hijo("textoRescate")
                    ->property("text")
                    .toString()
                    .contains(QStringLiteral("no hay ninguna copia de seguridad buena")));

    ASSERT_NO_FATAL_FAILURE(tocar(hijo("botonLibroVacio")));
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_FALSE(aviso->isVisible());
    // The new logbook holds the single profile anonimo; Rocas from the damaged file is gone.
    EXPECT_EQ(
        fixture::consultar(carpetas.rutaUsuario(), QStringLiteral("SELECT usuario FROM usuarios")),
        QStringList{"anonimo"});
}

} // namespace
