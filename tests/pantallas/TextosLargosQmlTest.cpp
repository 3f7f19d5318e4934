#include "VentanaDeGuia.h"

#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "views/EscuelaView.h"
#include "views/SectorView.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a guide author can put in a text: a description of some 23 MB in lines, made by the
// engine itself, names of a million characters and a grade of 200,000. Laid out whole, such a
// description took minutes and gigabytes.
class TextosLargosQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override {
        fixture::crearBaseDeDatos(carpetas.rutaGuia(), QStringLiteral(R"sql(
UPDATE escuelas SET descripcion = replace(hex(zeroblob(450000)), '00',
    'Caliza gris con fisuras limpias y algún desplome.' || char(10)) WHERE id = 1;
UPDATE escuelas SET nombre = replace(hex(zeroblob(200000)), '00', 'Peña ') WHERE id = 2;
UPDATE sectores SET nombre = replace(hex(zeroblob(200000)), '00', 'Proa ') WHERE id = 11;
UPDATE vias SET nombre = replace(hex(zeroblob(200000)), '00', 'Duda '),
    nivel = '6a' || replace(hex(zeroblob(200000)), '00', '+') WHERE id = 102;
)sql"));
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
    }

    // Every character handed to the items of a screen in their text properties.
    static qsizetype textoEnArbol(QQuickItem* raiz) {
        qsizetype total = raiz->property("text").toString().size();
        for (QQuickItem* hijo : raiz->childItems())
            total += textoEnArbol(hijo);
        return total;
    }

    // The shown piece of the description with that index, or null.
    QQuickItem* parte(int indice) {
        return buscar(pagina(), [indice](QQuickItem* i) {
            return i->objectName() == QLatin1String("parteDescripcion") &&
                   i->property("index").toInt() == indice;
        });
    }

    QQuickItem* abrirEscuela(Escuela* escuela) {
        EXPECT_TRUE(espera::hasta([&] { return filaDe(pagina(), escuela) != nullptr; }, 5000));
        tocar(filaDe(pagina(), escuela));
        EXPECT_NE(qobject_cast<EscuelaView*>(aplicacion.guia()->activeView()), nullptr);
        EXPECT_TRUE(espera::hastaBarreraLibre());
        return pagina();
    }

    // Far more than a screen can show, far less than the texts in the guide.
    static constexpr qsizetype kCota = 20'000;
};

TEST_F(TextosLargosQmlTest, AHugeDescriptionShowsAPieceAndMoreReadsTheNextOne) {
    Escuela* risco = Guia::getInstance()->getEscuela(1);
    ASSERT_NE(risco, nullptr);
    const QString entera = risco->descripcion();
    ASSERT_GT(entera.size(), 20'000'000);
    ASSERT_NE(abrirEscuela(risco), nullptr);

    EXPECT_LT(textoEnArbol(pagina()), kCota);
    QQuickItem* primera = parte(0);
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(parte(1), nullptr);
    const QString texto0 = primera->property("text").toString();
    ASSERT_FALSE(texto0.isEmpty());
    // Cut where a line ends, so no line is split between two pieces.
    EXPECT_TRUE(entera.startsWith(texto0));
    EXPECT_EQ(entera.at(texto0.size()), QLatin1Char('\n'));

    // The button waits at the end of what is shown.
    QQuickItem* lista = llamado(pagina(), QStringLiteral("descripcion"));
    ASSERT_NE(lista, nullptr);
    QMetaObject::invokeMethod(lista, "positionViewAtEnd");
    QQuickItem* mas = llamado(pagina(), QStringLiteral("leerMas"));
    ASSERT_TRUE(espera::hasta([&] { return mas && mas->isVisible(); }, 5000));
    EXPECT_EQ(mas->property("text").toString(), QStringLiteral("Leer más"));
    tocar(mas);

    // The next piece goes on where the first one stopped, below it.
    ASSERT_TRUE(espera::hasta([&] { return parte(1) != nullptr; }, 5000));
    EXPECT_EQ(lista->property("count").toInt(), 2);
    const QString texto1 = parte(1)->property("text").toString();
    ASSERT_FALSE(texto1.isEmpty());
    EXPECT_EQ(entera.mid(texto0.size() + 1, texto1.size()), texto1);
    EXPECT_GT(parte(1)->mapToScene(QPointF(0, 0)).y(), primera->mapToScene(QPointF(0, 0)).y());
    EXPECT_LT(textoEnArbol(pagina()), kCota);
}

// A short description is one piece with nothing more to read.
TEST_F(TextosLargosQmlTest, AShortDescriptionIsShownWholeWithNoMore) {
    Escuela* risco = Guia::getInstance()->getEscuela(1);
    risco->setDescripcion(QStringLiteral("Caliza gris"));
    ASSERT_NE(abrirEscuela(risco), nullptr);
    ASSERT_NE(parte(0), nullptr);
    EXPECT_EQ(parte(0)->property("text").toString(), QStringLiteral("Caliza gris"));

    EXPECT_EQ(parte(1), nullptr);
    QQuickItem* mas = llamado(pagina(), QStringLiteral("leerMas"));
    EXPECT_TRUE(!mas || !mas->isVisible());

    // A description that grows while shown is shown afresh from its first piece.
    risco->setDescripcion(QStringLiteral("Granito\n").repeated(2000));
    ASSERT_TRUE(espera::hasta(
        [&] { return parte(0) && parte(0)->property("text").toString().startsWith(u"Granito"); },
        5000));
    EXPECT_LT(textoEnArbol(pagina()), kCota);
    mas = llamado(pagina(), QStringLiteral("leerMas"));
    ASSERT_NE(mas, nullptr);
    EXPECT_TRUE(mas->property("visible").toBool());
}

// Closed, the description shows its first lines whole and nothing scrolls; a tap opens it to its
// full length and another closes it. A description that fits closed has nothing to open.
TEST_F(TextosLargosQmlTest, ADescriptionOpensWholeWithATapAndClosesAgain) {
    Escuela* risco = Guia::getInstance()->getEscuela(1);
    QStringList lineas;
    for (int i = 1; i <= 8; ++i)
        lineas << QStringLiteral("Línea %1").arg(i);
    risco->setDescripcion(lineas.join(u'\n'));
    ASSERT_NE(abrirEscuela(risco), nullptr);
    QQuickItem* marco = llamado(pagina(), QStringLiteral("marcoDescripcion"));
    QQuickItem* lista = llamado(pagina(), QStringLiteral("descripcion"));
    ASSERT_TRUE(marco && lista);
    ASSERT_TRUE(
        espera::hasta([&] { return parte(0) && parte(0)->property("lineCount") == 8; }, 5000));
    const double linea = parte(0)->property("contentHeight").toDouble() / 8;
    const double margenes =
        lista->property("topMargin").toDouble() + lista->property("bottomMargin").toDouble();
    const auto lineasALaVista = [&] { return (lista->height() - margenes) / linea; };

    EXPECT_NEAR(lineasALaVista(), 3, 0.05);
    EXPECT_FALSE(lista->property("interactive").toBool());
    QQuickItem* indicador = llamado(pagina(), QStringLiteral("indicadorAbrir"));
    ASSERT_NE(indicador, nullptr);
    EXPECT_TRUE(indicador->isVisible());

    tocar(parte(0), QPointF(40, linea / 2));
    ASSERT_TRUE(espera::hasta([&] { return lineasALaVista() > 7.9; }, 5000));
    EXPECT_NEAR(lineasALaVista(), 8, 0.05);
    // The sectors still have the rest of the page.
    QQuickItem* sectores = llamado(pagina(), QStringLiteral("listaSectores"));
    ASSERT_NE(sectores, nullptr);
    EXPECT_GT(sectores->height(), 100);

    tocar(parte(0), QPointF(40, linea / 2));
    ASSERT_TRUE(espera::hasta([&] { return lineasALaVista() < 3.1; }, 5000));
    EXPECT_NEAR(lineasALaVista(), 3, 0.05);

    risco->setDescripcion(QStringLiteral("Caliza gris"));
    ASSERT_TRUE(espera::hasta(
        [&] { return parte(0) && parte(0)->property("text") == QStringLiteral("Caliza gris"); },
        5000));
    ASSERT_TRUE(espera::hasta([&] { return lineasALaVista() < 1.05; }, 5000));
    EXPECT_NEAR(lineasALaVista(), 1, 0.05);
    EXPECT_FALSE(indicador->isVisible());
    tocar(parte(0), QPointF(40, linea / 2));
    QTest::qWait(100);
    EXPECT_NEAR(lineasALaVista(), 1, 0.05);
}

// The ten grade slots stand at even steps, whatever each grade's name takes.
TEST_F(TextosLargosQmlTest, TheGradeCountsStandEvenlySpaced) {
    ASSERT_NE(abrirEscuela(Guia::getInstance()->getEscuela(1)), nullptr);
    QList<double> centros;
    for (int ranura = 1; ranura <= 10; ++ranura) {
        QQuickItem* cuenta = llamado(pagina(), QStringLiteral("numViasNivel%1").arg(ranura));
        ASSERT_NE(cuenta, nullptr) << ranura;
        centros << cuenta->mapToScene(QPointF(cuenta->width() / 2, 0)).x();
    }
    const double paso = (centros.last() - centros.first()) / 9;
    EXPECT_GT(paso, 20);
    for (int i = 1; i < centros.size(); ++i)
        EXPECT_NEAR(centros[i] - centros[i - 1], paso, 1)
            << "between slots " << i << " and " << i + 1;
}

// Names and grades are cut before any row or title lays them out; the labels still show them
// elided.
TEST_F(TextosLargosQmlTest, HugeNamesReachRowsAndTitlesCutShort) {
    const auto recortado = [](QQuickItem* raiz, const char* nombre) {
        QQuickItem* etiqueta = llamado(raiz, QString::fromLatin1(nombre));
        return etiqueta && etiqueta->property("truncated").toBool();
    };
    Escuela* elRisco = Guia::getInstance()->getEscuela(2);
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), elRisco) != nullptr; }, 5000));
    EXPECT_TRUE(recortado(filaDe(pagina(), elRisco), "nombre"));
    EXPECT_LT(textoEnArbol(pagina()), kCota);

    Escuela* penaAlta = Guia::getInstance()->getEscuela(1);
    penaAlta->setDescripcion(QString());
    ASSERT_NE(abrirEscuela(penaAlta), nullptr);
    Sector* espero = penaAlta->getSector(11);
    ASSERT_NE(espero, nullptr);
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), espero) != nullptr; }, 5000));
    EXPECT_TRUE(recortado(filaDe(pagina(), espero), "nombre"));
    EXPECT_LT(textoEnArbol(pagina()), kCota);

    tocar(filaDe(pagina(), espero), QPointF(80, 20));
    ASSERT_NE(qobject_cast<SectorView*>(aplicacion.guia()->activeView()), nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(recortado(pagina(), "titulo"));
    ASSERT_TRUE(espera::hasta([&] { return espero->vias()->size() == 1; }, 5000));
    Via* duda = espero->vias()->en<Via>(0);
    ASSERT_TRUE(espera::hasta([&] { return filaDe(pagina(), duda) != nullptr; }, 5000));
    EXPECT_TRUE(recortado(filaDe(pagina(), duda), "nombre"));
    EXPECT_TRUE(recortado(filaDe(pagina(), duda), "nivel"));
    EXPECT_LT(textoEnArbol(pagina()), kCota);

    tocar(filaDe(pagina(), duda), QPointF(100, 20));
    ASSERT_EQ(aplicacion.guia()->topKind(), QStringLiteral("ViaView"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(recortado(pagina(), "titulo"));
    EXPECT_TRUE(recortado(pagina(), "nivel"));
    EXPECT_LT(textoEnArbol(pagina()), kCota);
}

} // namespace
