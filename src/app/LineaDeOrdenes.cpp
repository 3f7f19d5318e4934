#include "app/LineaDeOrdenes.h"

#include "app/Ajustes.h"

#include <QCommandLineParser>

bool LineaDeOrdenes::admiteOpcion(const QString& clave) {
    return clave != QLatin1String("clave_inicial");
}

LineaDeOrdenes LineaDeOrdenes::analizar(const QStringList& argumentos,
                                        const QProcessEnvironment& entorno) {
    LineaDeOrdenes linea;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "vertilo norvaria: offline climbing guide of Norvaria. Settings come from the INI file, "
        "then VERTILO_<KEY> environment variables, then these options (highest precedence)."));
    const QCommandLineOption ayuda = parser.addHelpOption();
    const QCommandLineOption tour(QStringLiteral("tour"),
                                  QStringLiteral("Render every screen to a PNG file in <dir>, "
                                                 "offscreen, and exit."),
                                  QStringLiteral("dir"));
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("Settings file (INI); default: VERTILO_CONFIG, else %1.")
            .arg(Ajustes::rutaIniPorDefecto()),
        QStringLiteral("file"));
    const QCommandLineOption exportar(
        QStringLiteral("exportar"),
        QStringLiteral("Write the active profile's logbook to <file> (JSON) and its ascents beside "
                       "it (.csv), without opening a window, and exit."),
        QStringLiteral("file"));
    const QCommandLineOption importar(
        QStringLiteral("importar"),
        QStringLiteral("Merge a logbook export <file> into the active profile's logbook, without "
                       "opening a window, and exit."),
        QStringLiteral("file"));
    parser.addOption(tour);
    parser.addOption(config);
    parser.addOption(exportar);
    parser.addOption(importar);

    QList<QPair<QString, QCommandLineOption>> porClave;
    for (const Ajustes::Clave& c : Ajustes::claves()) {
        const QString clave = QString::fromLatin1(c.nombre);
        if (!admiteOpcion(clave))
            continue;
        QCommandLineOption opcion(Ajustes::opcionDeLinea(clave), QString::fromUtf8(c.descripcion),
                                  QStringLiteral("value"));
        parser.addOption(opcion);
        porClave.append({clave, opcion});
    }

    if (!parser.parse(argumentos)) {
        linea.error = parser.errorText();
        return linea;
    }
    if (!parser.positionalArguments().isEmpty()) {
        linea.error = QStringLiteral("unexpected argument: %1")
                          .arg(parser.positionalArguments().constFirst());
        return linea;
    }
    if (parser.isSet(ayuda) || parser.isSet(QStringLiteral("help-all"))) {
        linea.ayuda = true;
        linea.textoAyuda = parser.helpText();
        return linea;
    }

    linea.tour = parser.isSet(tour);
    linea.carpetaTour = parser.value(tour);
    if (linea.tour && linea.carpetaTour.isEmpty()) {
        linea.error = QStringLiteral("--tour needs a folder");
        return linea;
    }
    linea.exportar = parser.value(exportar);
    if (parser.isSet(exportar) && linea.exportar.isEmpty()) {
        linea.error = QStringLiteral("--exportar needs a file");
        return linea;
    }
    linea.importar = parser.value(importar);
    if (parser.isSet(importar) && linea.importar.isEmpty()) {
        linea.error = QStringLiteral("--importar needs a file");
        return linea;
    }
    // One job per run: an import and an export together would leave unsaid which comes first.
    const int trabajos =
        int(linea.tour) + int(parser.isSet(exportar)) + int(parser.isSet(importar));
    if (trabajos > 1) {
        linea.error = QStringLiteral("--tour, --exportar and --importar cannot be given together");
        return linea;
    }
    if (parser.isSet(config))
        linea.rutaIni = parser.value(config);
    else if (entorno.contains(QStringLiteral("VERTILO_CONFIG")))
        linea.rutaIni = entorno.value(QStringLiteral("VERTILO_CONFIG"));
    else
        linea.rutaIni = Ajustes::rutaIniPorDefecto();

    for (const auto& [clave, opcion] : porClave) {
        if (parser.isSet(opcion))
            linea.opciones.insert(clave, parser.value(opcion));
    }
    return linea;
}
