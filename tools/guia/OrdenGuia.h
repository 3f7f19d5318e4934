#pragma once

#include "app/Ajustes.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QTextStream;

namespace guia {

// What a command line of vertilo-guia asks for.
struct Orden {
    enum class Modo { Demo, Sintetica, Comprobar };
    Modo modo = Modo::Demo;
    QString fuentes;
    QString carpeta; // the installed guide that check reads
    std::chrono::seconds tiempoSentencia = Ajustes::kTiempoSentenciaPorDefecto; // for check
    QString salida;
    int escuelas = 0;
    int sectores = 0;
    int vias = 0;
};

// Reads the arguments after the program name; no order and the reason otherwise.
std::optional<Orden> leerOrden(const QStringList& argumentos, QString* error);

// Runs a command line: the exit code of the program. Progress goes to salida, errors (with the
// usage) to errores.
int ejecutarGuia(const QStringList& argumentos, QTextStream& salida, QTextStream& errores);

QString usoGuia();

} // namespace guia
