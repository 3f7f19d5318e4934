#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The app's command line: the tour, the settings file, and one option per setting. The initial
// password has no option: anything on a command line can be read by every user of the machine,
// so it comes from the settings file or the environment only.
struct LineaDeOrdenes {
    QString error;      // set when the line cannot be used; the start stops with it
    bool ayuda = false; // --help was given; `textoAyuda` says what to print
    QString textoAyuda;
    bool version = false; // --version was given
    bool tour = false; // --tour was given
    QString carpetaTour;
    QString exportar; // --exportar: the logbook goes to this file, and no window opens
    QString importar; // --importar: this export is merged into the logbook, and no window opens
    QString volcado;  // --volcado: what the window shows is written to this file after each frame
    // --config, which must name a file that is there, else VERTILO_CONFIG, else the default file
    // (both of which may be missing: then no settings are written down).
    QString rutaIni;
    QMap<QString, QString> opciones; // setting values by INI key

    // `argumentos` starts with the program name, as QCoreApplication::arguments() does.
    static LineaDeOrdenes analizar(const QStringList& argumentos,
                                   const QProcessEnvironment& entorno);

    // The settings that may be given on the command line.
    static bool admiteOpcion(const QString& clave);
};
