#include "VentanaDeGuia.h"

#include "app/DatosView.h"
#include "platform/ViewNavigator.h"
#include "support/GuiasInservibles.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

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

} // namespace
