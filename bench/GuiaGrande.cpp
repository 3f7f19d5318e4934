/*
 * Builds a guide in a temporary folder, starts the app's storage on it and waits until its
 * database work is done. The settings and sensors go in first, then the SQLlite instance is asked
 * for, then a loop runs events until nothing is pending. Loading the first school's sectors relies
 * on the same wait.
 */
#include "GuiaGrande.h"

#include "app/Ajustes.h"
#include "guia/GuiaSintetica.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "platform/SensorSources.h"
#include "storage/ClaveEnClaro.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <cstdio>

bool esperarBarrera(int milisegundos) {
    QDeadlineTimer limite(milisegundos);
    // Tested before the limit, so finished work gives true even with a limit of 0.
    while (Semaforo::getInstance()->enVuelo() > 0 || !SQLlite::getInstance()->ready()) {
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

const Sector* primerSector(int milisegundos) {
    if (Guia::getInstance()->escuelas()->isEmpty())
        return nullptr;
    Escuela* escuela = Guia::getInstance()->escuelas()->en<Escuela>(0);
    escuela->addSectores();
    // The list is read after the wait, since the sectors arrive while its loop runs events.
    if (!esperarBarrera(milisegundos) || escuela->sectores()->isEmpty())
        return nullptr;
    return escuela->sectores()->en<Sector>(0);
}

void instalarArranque(const QString& guia, const QString& datos, SensoresGuion* sensores) {
    Ajustes a;
    a.carpetaGuia = guia;
    a.carpetaDatos = datos;
    a.claveInicial = std::make_shared<ClaveEnClaro>("0000");
    a.fuentePosicion = a.fuenteSensores = QStringLiteral("guion");
    Ajustes::instalar(a);
    SensorSources::install(&sensores->posicion, &sensores->acelerometro, &sensores->brujula);
}

GuiaGrande::GuiaGrande(int escuelas, int sectores, int vias)
    : GuiaGrande([=](const QString& carpeta, QString* error) {
          return guia::construirSintetica({escuelas, sectores, vias}, carpeta, error);
      }) {}

GuiaGrande::GuiaGrande(const Constructor& construir) {
    const QString guia = QDir(dir_.path()).filePath(QStringLiteral("guia"));
    const QString datos = QDir(dir_.path()).filePath(QStringLiteral("datos"));
    // Only the data folder is made here; the guide's folder is left to `construir`.
    QDir().mkpath(datos);
    QString error;
    if (!construir(guia, &error)) {
        std::fprintf(stderr, "synthetic guide: %s\n", qPrintable(error));
        // Leaves before anything is installed or started, with lista() still false.
        return;
    }
    instalarArranque(guia, datos, &sensores);
    // Called for its effect, after the settings it starts with are in place.
    SQLlite::getInstance();
    lista_ = esperarBarrera(600000);
}
