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

    // --exportar: writes the logbook's export without opening a window; the exit code.
    int exportarLibro(QTextStream& err) const;
    // --importar: merges an export into the logbook without opening a window; the exit code.
    int importarLibro(QTextStream& err) const;
};
