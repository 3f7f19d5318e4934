#pragma once

#include "app/Ajustes.h"
#include "app/LineaDeOrdenes.h"

#include <optional>

class QTextStream;

// The start's reading of its command line and its settings, once the application object
// exists: --help prints the help, --version the version, and a line or a setting that cannot be
// used stops the start with its reason on `err`.
struct ArranqueApp {
    std::optional<int> salida; // the exit code, when the start stops here
    LineaDeOrdenes linea;
    Ajustes ajustes;

    // `claveDelEntorno` is what Ajustes::tomarClaveDelEntorno took before anything else ran.
    static ArranqueApp leer(std::optional<ClaveEnClaro> claveDelEntorno, QTextStream& err);

    // Makes the data folder the settings name and puts the settings in force; the exit code
    // when the folder cannot be made.
    static std::optional<int> instalar(const Ajustes& ajustes, QTextStream& err);
    // --exportar or --importar, which run without a window: their exit code; none otherwise.
    std::optional<int> trabajoSinVentana(QTextStream& err) const;
    // --exportar: writes the logbook's export without opening a window; the exit code.
    int exportarLibro(QTextStream& err) const;
    // --importar: merges an export into the logbook without opening a window; the exit code.
    int importarLibro(QTextStream& err) const;
};
