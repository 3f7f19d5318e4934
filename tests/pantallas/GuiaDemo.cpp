/*
 * Measures contrast from the luminance of two colours, and prepares settings that read the guide
 * folder beside the program and send both servers to loopback.
 */
#include "GuiaDemo.h"

#include "support/Espera.h"

#include "app/Ajustes.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
double luminancia(const QColor& c) {
    const auto canal = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}
} // namespace

double contraste(const QColor& a, const QColor& b) {
    const double la = luminancia(a), lb = luminancia(b);
    // Taking the lighter colour on top makes the argument order irrelevant: black and white give
    // 1.05 / 0.05 = 21 either way.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString carpetaGuiaDemo() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("guia"));
}

void instalarAjustesComoElTour(const QString& carpetaDatos) {
    fixture::instalarAjustes(carpetaGuiaDemo(), carpetaDatos);
    // Copies the settings installed just above, so the guide and data folders survive when only
    // the servers change.
    Ajustes ajustes = Ajustes::actuales();
    ajustes.servidorComentarios = QUrl(QStringLiteral("http://127.0.0.1:1"));
    ajustes.servidorTeselas = QUrl(QStringLiteral("http://127.0.0.1:1"));
    Ajustes::instalar(ajustes);
}
