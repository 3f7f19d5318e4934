#include "app/AplicacionVertilo.h"
#include "geo/MapaUtilidades.h"
#include "platform/EmbeddedFont.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// The map labels ask for a family that no system has; the app brings the face it stands for.
TEST(FuenteEtiquetas, LaFamiliaDeLasEtiquetasDaLaFuenteInstalada) {
    const QString ruta = QDir(EmbeddedFont::folder()).filePath("OpenSans-ExtraBold.ttf");
    ASSERT_TRUE(QFileInfo::exists(ruta)) << qPrintable(ruta);
    const QString declarada = QRawFont(ruta, 12).familyName();
    ASSERT_FALSE(declarada.isEmpty());

    const QString pedida(MapaUtilidades::fuenteEtiqueta);
    AplicacionVertilo aplicacion(nullptr, 160);
    EXPECT_EQ(QFontInfo(QFont(pedida)).family(), declarada);

    // A second application object in the same run registers nothing twice.
    AplicacionVertilo otra(nullptr, 160);
    EXPECT_EQ(QFont::substitutes(pedida).size(), 1);
}

TEST(FuenteEtiquetas, UnArchivoQueFaltaNoSustituyeNada) {
    EXPECT_TRUE(EmbeddedFont::install("no-existe.ttf", "Familia-De-Prueba").isEmpty());
    EXPECT_TRUE(QFont::substitutes("Familia-De-Prueba").isEmpty());
}

} // namespace
