#include "VentanaDeGuia.h"

#include "app/DatosView.h"
#include "platform/ViewNavigator.h"
#include "support/GuiasInservibles.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(VertiloPlugin)

namespace {

class AvisoGuiaQmlTest : public VentanaDeGuia {};

// A guide that is no database: the schools screen says so in one sentence, and shows neither
// the start's progress lines nor the engine's text.
TEST_F(AvisoGuiaQmlTest, LaPantallaDeEscuelasSoloDiceQueLaGuiaNoEstaInstaladaODanada) {
    ASSERT_NO_FATAL_FAILURE(fixture::guiasInservibles().at(2).escribir(carpetas.rutaGuia()));
    ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
    ASSERT_FALSE(DatosView::getInstance()->textoError().isEmpty());

    QQuickItem* aviso = llamado(pagina(), QStringLiteral("avisoGuia"));
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->property("text").toString(),
              QStringLiteral("La guía no está instalada o está dañada."));
    EXPECT_GT(aviso->width(), 0);
    EXPECT_GT(aviso->height(), 0);
    for (const char* linea : {"textoGeneral", "textoPosicion", "textoError"}) {
        QQuickItem* item = llamado(pagina(), QString::fromLatin1(linea));
        ASSERT_NE(item, nullptr) << linea;
        EXPECT_FALSE(item->isVisible()) << linea;
    }
}

// The longest of the sentences that name what a guide lacks, on a phone-sized screen: whole,
// wrapped within the screen's width, above the GPS panel, and in place of the other lines.
TEST_F(AvisoGuiaQmlTest, LoQueFaltaEnLaGuiaSeLeeEnteroEnUnaPantallaDeMovil) {
    const auto& casos = fixture::guiasIncompletas();
    const fixture::GuiaIncompleta& caso =
        *std::max_element(casos.begin(), casos.end(), [](const auto& a, const auto& b) {
            return QString::fromUtf8(a.aviso).size() < QString::fromUtf8(b.aviso).size();
        });
    ASSERT_NO_FATAL_FAILURE(fixture::crearBaseDeDatos(carpetas.rutaGuia(), caso.dano));
    ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());

    QQuickItem* aviso = llamado(pagina(), QStringLiteral("avisoGuia"));
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->property("text").toString(), QString::fromUtf8(caso.aviso));
    EXPECT_FALSE(aviso->property("truncated").toBool());
    EXPECT_GT(aviso->property("lineCount").toInt(), 1);
    // Every line is laid out inside the label, and the label inside the screen.
    EXPECT_LE(aviso->property("contentHeight").toReal(), aviso->height());
    EXPECT_LE(aviso->property("contentWidth").toReal(), aviso->width());
    const QRectF enPantalla = aviso->mapRectToScene(QRectF(0, 0, aviso->width(), aviso->height()));
    EXPECT_GE(enPantalla.left(), 0);
    EXPECT_LE(enPantalla.right(), ventana.width());
    QQuickItem* gps = llamado(pagina(), QStringLiteral("gpsWarning"));
    ASSERT_NE(gps, nullptr);
    const qreal techoDelPanel =
        gps->isVisible() ? gps->mapToScene(QPointF(0, 0)).y() : qreal(ventana.height());
    EXPECT_LE(enPantalla.bottom(), techoDelPanel);
    for (const char* linea : {"textoGeneral", "textoPosicion", "textoError"}) {
        QQuickItem* item = llamado(pagina(), QString::fromLatin1(linea));
        ASSERT_NE(item, nullptr) << linea;
        EXPECT_FALSE(item->isVisible()) << linea;
    }
}

} // namespace
