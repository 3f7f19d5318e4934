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
    const QRawFont archivo(ruta, 12);
    ASSERT_FALSE(archivo.familyName().isEmpty());

    const QString pedida(MapaUtilidades::fuenteEtiqueta);
    AplicacionVertilo aplicacion(nullptr, 160);
    // The face of the file itself, not a regular face of the same family that the system may
    // have installed as well.
    const QFontInfo resuelta{QFont(pedida)};
    EXPECT_TRUE(resuelta.family().startsWith(archivo.familyName()))
        << qPrintable(resuelta.family());
    EXPECT_EQ(resuelta.styleName(), archivo.styleName());

    // A second application object in the same run registers nothing twice.
    AplicacionVertilo otra(nullptr, 160);
    EXPECT_EQ(QFont::substitutes(pedida).size(), 1);
}

TEST(FuenteEtiquetas, UnArchivoQueFaltaNoSustituyeNada) {
    EXPECT_TRUE(EmbeddedFont::install("no-existe.ttf", "Familia-De-Prueba").isEmpty());
    EXPECT_TRUE(QFont::substitutes("Familia-De-Prueba").isEmpty());
}

} // namespace
