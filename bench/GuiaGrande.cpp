#include "GuiaGrande.h"

#include "app/Ajustes.h"
#include "guia/GuiaSintetica.h"
#include "platform/SensorSources.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <cstdio>

bool esperarBarrera(int milisegundos) {
    QDeadlineTimer limite(milisegundos);
    while (Semaforo::getInstance()->enVuelo() > 0 || !SQLlite::getInstance()->ready()) {
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

GuiaGrande::GuiaGrande(int escuelas, int sectores, int vias)
    : GuiaGrande([=](const QString& carpeta, QString* error) {
          return guia::construirSintetica({escuelas, sectores, vias}, carpeta, error);
      }) {}

GuiaGrande::GuiaGrande(const Constructor& construir) {
    const QString guia = QDir(dir_.path()).filePath(QStringLiteral("guia"));
    const QString datos = QDir(dir_.path()).filePath(QStringLiteral("datos"));
    QDir().mkpath(datos);
    QString error;
    if (!construir(guia, &error)) {
        std::fprintf(stderr, "synthetic guide: %s\n", qPrintable(error));
        return;
    }
    Ajustes a;
    a.carpetaGuia = guia;
    a.carpetaDatos = datos;
    a.claveInicial = std::make_shared<ClaveEnClaro>("0000");
    a.fuentePosicion = a.fuenteSensores = QStringLiteral("guion");
    Ajustes::instalar(a);
    SensorSources::install(&posicion, &acelerometro, &brujula);
    SQLlite::getInstance();
    lista_ = esperarBarrera(600000);
}
