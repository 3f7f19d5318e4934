/*
 * Checks how a screen density is turned into a picture variant and whether the picture files for
 * those variants are installed. The first tests need no picture files: a density falls into one of
 * three classes, and the class gives both the number at the end of the file name and the scale.
 * The later tests load the real files through QImage, which is null when a file is absent or
 * unreadable, so they need the pictures folder in place. Where a size is checked against the
 * scale, the 160 dpi picture is the unit.
 */
#include "platform/Pictures.h"
#include "app/AplicacionVertilo.h"
#include "platform/ScreenDensity.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Both thresholds are tried from each side: 199 still gives 160 and 200 gives 240, 279 gives 240
// and 280 gives 360. Densities far outside, 120 and 480, take the nearest variant.
TEST(ScreenDensity, TheVariantChangesAt200And280Dpi) {
    const struct {
        int dpi;
        int variante;
    } casos[] = {{120, 160}, {199, 160}, {200, 240}, {279, 240}, {280, 360}, {480, 360}};
    for (const auto& c : casos)
        EXPECT_EQ(ScreenDensity::variant(c.dpi, 160, 240, 360), c.variante) << c.dpi;
    // The map's markers use the same classes with other variants.
    EXPECT_EQ(ScreenDensity::variant(280, 160, 240, 320), 320);
}

TEST(ScreenDensity, TheSettingWinsOverTheScreen) {
    // A setting above zero comes back as it is, 250 and not the 240 of its class; zero means that
    // nothing is set.
    EXPECT_EQ(ScreenDensity::dpi(250, QGuiApplication::primaryScreen()), 250);
    EXPECT_EQ(ScreenDensity::dpi(0, nullptr), 160);
    // The real density depends on the machine that runs the test, so only its sign can be checked.
    EXPECT_GT(ScreenDensity::dpi(0, QGuiApplication::primaryScreen()), 0);
}

TEST(Pictures, FileNamesEndInTheVariant) {
    EXPECT_TRUE(Pictures::file(QStringLiteral("bot_menu_lupa"), 250)
                    .endsWith(QLatin1String("/pictures/bot_menu_lupa240.png")));
    EXPECT_TRUE(Pictures::file(QStringLiteral("splash_"), 199, QStringLiteral("jpg"))
                    .endsWith(QLatin1String("/pictures/splash_160.jpg")));
    // 300 lies above the 280 threshold, so the class is 360 and the scale 360 / 160 = 2.25.
    EXPECT_DOUBLE_EQ(Pictures::scale(300), 2.25);
}

// The build renders every picture the shell shows, in each variant, at the variant's size.
TEST(Pictures, EveryShellPictureIsInstalledInEachVariant) {
    QStringList nombres = {QStringLiteral("GPS")};
    // The icon names come from the app's own list of tabs, so a tab added there is checked here
    // too.
    for (const AplicacionVertilo::Pestana& p : AplicacionVertilo::pestanas())
        nombres << QString::fromLatin1(p.icono);
    const struct {
        int dpi;
        double escala;
    } variantes[] = {{160, 1.0}, {240, 1.5}, {360, 2.25}};
    for (const auto& v : variantes) {
        for (const QString& n : nombres) {
            const QImage imagen(Pictures::file(n, v.dpi));
            ASSERT_FALSE(imagen.isNull()) << qPrintable(Pictures::file(n, v.dpi));
            EXPECT_TRUE(imagen.hasAlphaChannel()) << qPrintable(n);
        }
        const QImage splash(
            Pictures::file(QStringLiteral("splash_"), v.dpi, QStringLiteral("jpg")));
        ASSERT_FALSE(splash.isNull()) << v.dpi;
        // Both sides are multiplied: 360 x 640 becomes 540 x 960 at 1.5 and 810 x 1440 at 2.25.
        EXPECT_EQ(splash.size(), QSize(360, 640) * v.escala);
        const QImage icono(Pictures::file(QStringLiteral("bot_menu_montanas"), v.dpi));
        EXPECT_EQ(icono.size(), QSize(32, 32) * v.escala);
    }
}

// The pictures of the button and check-box skins and of the pop-ups' buttons, each in every
// variant at the variant's size.
TEST(Pictures, EverySkinPictureIsInstalledInEachVariant) {
    const char* nombres[] = {"bot_anadirrealizada",   "bot_comentarios",      "parking",
                             "eliminarRealizada",     "bot_act_favorita_off", "bot_act_favorita_on",
                             "bot_act_realizada_off", "bot_act_realizada_on", "favoritoVacio",
                             "favoritoLleno",         "favoritoDisVacio",     "favoritoDisLleno",
                             "realizadaVacio",        "realizadaLleno",       "bot_agregar_comentarios",
                             "bot_cancelar"};
    for (const char* n : nombres) {
        // The 160 dpi file is the measure for the other two, so no sizes are written down here.
        const QImage referencia(Pictures::file(QLatin1String(n), 160));
        ASSERT_FALSE(referencia.isNull()) << n;
        for (const auto& [dpi, escala] : {std::pair{240, 1.5}, std::pair{360, 2.25}}) {
            const QImage imagen(Pictures::file(QLatin1String(n), dpi));
            ASSERT_FALSE(imagen.isNull()) << n << " " << dpi;
            EXPECT_TRUE(imagen.hasAlphaChannel()) << n;
            // One pixel of slack, because an odd side gives a fraction: 33 pixels at 1.5 would be
            // 49.5.
            EXPECT_NEAR(imagen.width(), referencia.width() * escala, 1) << n << " " << dpi;
            EXPECT_NEAR(imagen.height(), referencia.height() * escala, 1) << n << " " << dpi;
        }
    }
}

// The dot-and-line decoration comes in one file, drawn for the highest density, whatever the
// screen; shown shrunk by that density, it takes the room of its reference size everywhere.
TEST(Pictures, TheDecorationWithOneVariantIsTheSameFileOnEveryScreen) {
    const QString nombre = QStringLiteral("puntoLinea");
    for (int dpi : {120, 160, 240, 360, 480}) {
        EXPECT_TRUE(Pictures::file(nombre, dpi).endsWith(QLatin1String("/pictures/puntoLinea.png")))
            << dpi;
        EXPECT_DOUBLE_EQ(Pictures::scale(nombre, dpi), 2.25) << dpi;
    }
    // A picture with its own variants still follows the screen: 240 / 160 = 1.5.
    EXPECT_DOUBLE_EQ(Pictures::scale(QStringLiteral("parking"), 240), 1.5);
    const QImage imagen(Pictures::file(nombre, 160));
    ASSERT_FALSE(imagen.isNull());
    // The sides are 6 x 2.25 = 13.5, rounded up to 14, and 36 x 2.25 = 81.
    EXPECT_EQ(imagen.size(), QSize(14, 81)); // 6 x 36 at 360 dpi
    for (int dpi : {160, 240, 360})
        EXPECT_FALSE(QFileInfo::exists(QDir(Pictures::folder())
                                           .filePath(QStringLiteral("puntoLinea%1.png").arg(dpi))))
            << dpi;
}

// The map markers come in the 160/240/320 classes the drawing service picks from.
TEST(Pictures, CadaMarcadorDelMapaEnSusTresDensidades) {
    const char* marcadores[] = {"iconoEscuela", "iconoSector", "iconoParking", "iconoGPS",
                                "iconoVia"};
    for (const char* m : marcadores) {
        for (int dpi : {160, 240, 320}) {
            // The path is put together by hand because Pictures::file chooses among 160, 240 and
            // 360 and would not give the 320 file.
            const QImage imagen(QDir(Pictures::folder())
                                    .filePath(QStringLiteral("%1%2.png").arg(QLatin1String(m)).arg(dpi)));
            ASSERT_FALSE(imagen.isNull()) << m << dpi;
            EXPECT_TRUE(imagen.hasAlphaChannel()) << m;
        }
    }
}

} // namespace
