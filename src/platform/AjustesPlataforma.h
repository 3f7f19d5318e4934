#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// What the platform layer needs of the application's settings. The application hands it down
// each time its own settings change, so nothing here reaches up into the folders above.
struct AjustesPlataforma {
    QString carpetaGuia;    // installation folder: the installed tiles and paseo.nmea
    QUrl servidorTeselas;   // online tile server for tiles that are not installed
    int densidad = 0;       // screen density in dpi; 0 asks the screen
    QString fuentePosicion; // "sistema", "nmea" or "guion"
    QString fuenteSensores; // "sistema" or "guion"
    QString guion;          // file of scripted fixes and readings
    // Where a scripted replay that cannot be read is reported; unset, it is only dropped.
    std::function<void(const QString&)> avisarError;

    static const AjustesPlataforma& actuales();
    static void instalar(AjustesPlataforma ajustes);
};
