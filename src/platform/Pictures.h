#pragma once

#include <QString>
#include <QUrl>

// The application's pictures: files beside the executable, in the folder "pictures", one file
// per density variant whose name ends in the variant (160, 240 or 360) before the extension.
// A few small decorations come in one file only, drawn for the highest density and shrunk on
// the others.
class Pictures {
public:
    static QString folder();

    static bool hasOneVariant(const QString& name);

    // The variant of `name` that suits a screen of `dpi` ("bot_menu_lupa" at 250 dpi gives
    // ".../bot_menu_lupa240.png").
    static QString file(const QString& name, int dpi,
                        const QString& extension = QStringLiteral("png"));
    static QUrl url(const QString& name, int dpi, const QString& extension = QStringLiteral("png"));

    // The variant's density over the reference density of 160: a picture is shown at its size
    // divided by this, so every variant takes the same room on the screen.
    static double scale(int dpi);
    // The same for one picture, whose single variant, if it has only one, is always the highest.
    static double scale(const QString& name, int dpi);
};
