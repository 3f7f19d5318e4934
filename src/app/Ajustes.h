#pragma once

#include "storage/ClaveEnClaro.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <optional>

// The application's settings: one INI file, each key overridable by the environment variable
// VERTILO_<KEY> and by the command-line option --<key-with-dashes>. Precedence: option >
// environment > file > default. A value that does not fit stops the start with a message that
// names the setting and what it expects; nothing is silently ignored.
struct Ajustes {
    // Four decimal digits, or none: then one is drawn at random when the first profile is
    // created. Only its salted hash is ever stored; the plain digits are taken out once, by the
    // start, with `tomarClaveInicial`, which wipes them here and in every copy of these settings.
    ClaveCompartida claveInicial;
    QUrl servidorComentarios; // base address of the shared comment service
    QUrl mapaWeb;             // search page of the external web map, ending in "/"
    QUrl servidorTeselas;     // online tile server for tiles that are not installed
    QString carpetaGuia;      // installation folder: bdEscalada.db, fotos/, mapas/
    QString carpetaDatos;     // private storage: bdUsuario.db
    QString fuentePosicion;   // "sistema", "nmea" or "guion"
    QString fuenteSensores;   // "sistema" or "guion"
    QString guion;            // file of scripted fixes and readings
    int tiempoComentarios = 15;                    // seconds the comment service may take
    qint64 tamanoMaximoComentarios = 1024 * 1024;  // largest answer accepted, bytes
    // How long one statement may run on the connection before it is stopped and fails. The
    // setting is in seconds; tests may set less.
    static constexpr std::chrono::seconds kTiempoSentenciaPorDefecto{30};
    static constexpr std::chrono::seconds kTiempoSentenciaMaximo{3600};
    std::chrono::milliseconds tiempoSentencia = kTiempoSentenciaPorDefecto;
    int densidad = 0;         // screen density in dpi; 0 asks the screen
    // How long the logbook must be quiet after a change before its safety copy is made, and the
    // longest a change waits for one while writes keep coming. Not a setting of the file; tests
    // may set less.
    std::chrono::milliseconds esperaCopias{3000};
    std::chrono::milliseconds maximoCopias{60000};

    struct Clave {
        const char* nombre;      // key in the INI file
        const char* descripcion; // for the README and --help
        const char* porDefecto;  // the value taken when none is given; null when there is none
                                 // or it depends on the machine (see `valorPorDefecto`)
    };
    static const QList<Clave>& claves();
    // The value a key takes when the file, the environment and the line say nothing; empty when
    // it has none. The guide folder lies beside the program in `carpetaPrograma`.
    static QString valorPorDefecto(const QString& clave, const QString& carpetaPrograma);

    // The settings in force; tests install their own before the first connection is made.
    static const Ajustes& actuales();
    static void instalar(const Ajustes& ajustes);
    // Moves the initial password out of the settings in force; empty when there is none or it
    // was taken already.
    static ClaveEnClaro tomarClaveInicial();

    // Takes the initial password out of the process environment (VERTILO_CLAVE_INICIAL) before
    // anything copies the environment into texts that cannot be wiped; see ClaveEnClaro.
    static std::optional<ClaveEnClaro> tomarClaveDelEntorno();

    // `opciones` holds command-line values by INI key; `rutaIni` may name a file that does not
    // exist yet (no settings written), but not one that cannot be read. The initial password is
    // never read from `entorno`, whose texts cannot be wiped: the environment's value comes in
    // `claveDelEntorno`, from `tomarClaveDelEntorno`.
    static struct CargaAjustes cargar(const QMap<QString, QString>& opciones,
                                      const QProcessEnvironment& entorno, const QString& rutaIni,
                                      const QString& carpetaPrograma,
                                      std::optional<ClaveEnClaro> claveDelEntorno = std::nullopt);

    // The platform's private storage does not exist before the first start: the app makes it
    // before opening the logbook. Empty, or the message that stops the start.
    QString crearCarpetaDatos() const;

    static QString rutaIniPorDefecto();
    static QString variableDeEntorno(const QString& clave);
    static QString opcionDeLinea(const QString& clave);
};

// The outcome of reading the settings: the settings, or the message that stops the start.
struct CargaAjustes {
    std::optional<Ajustes> ajustes;
    QString error;
};
