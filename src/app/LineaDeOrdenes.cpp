/*
 * Turns the program's arguments and environment into a LineaDeOrdenes, without printing or
 * exiting. analizar() registers the fixed options and one for each setting that admiteOpcion()
 * lets through, parses, and then goes through the results in order: parse errors, stray arguments,
 * help, version, the jobs, the settings file and last the setting values. An error, help or
 * version returns at once and leaves the later fields at their defaults, so those three have to be
 * looked at before the rest.
 */
#include "app/LineaDeOrdenes.h"

#include "app/Ajustes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

const char* const kClaveInicial = "clave_inicial";

// Printed after the options: the one setting that has none says where it is read from.
QString sinOpcionDeClave() {
    return QStringLiteral(
               "\nThe initial password (setting %1) has no option: a command line is visible\n"
               "to every user of the machine, so it is read from the settings file or the\n"
               "environment (%2) only.\n")
        .arg(QLatin1String(kClaveInicial),
             Ajustes::variableDeEntorno(QString::fromLatin1(kClaveInicial)));
}

} // namespace

// True for every key but the initial password's, unknown names included. analizar() leaves the
// refused key unregistered, which makes the parser itself reject it.
bool LineaDeOrdenes::admiteOpcion(const QString& clave) {
    return clave != QLatin1String(kClaveInicial);
}

LineaDeOrdenes LineaDeOrdenes::analizar(const QStringList& argumentos,
                                        const QProcessEnvironment& entorno) {
    LineaDeOrdenes linea;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "vertilo norvaria: offline climbing guide of Norvaria. Settings come from the INI file, "
        "then VERTILO_<KEY> environment variables, then these options (highest precedence)."));
    const QCommandLineOption ayuda = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption tour(QStringLiteral("tour"),
                                  QStringLiteral("Render every screen to a PNG file in <dir>, "
                                                 "offscreen, and exit."),
                                  QStringLiteral("dir"));
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("Settings file (INI), which must exist; without this option, "
                       "VERTILO_CONFIG or else the default, either of which may be missing "
                       "[default: %1]")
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
    const QCommandLineOption volcado(
        QStringLiteral("volcado"),
        QStringLiteral("After each frame, write the window's place, the current screen and every "
                       "named item on view (its rectangle on the screen and its text) to <file>, "
                       "for a program that drives the window with input events."),
        QStringLiteral("file"));
    parser.addOption(tour);
    parser.addOption(volcado);
    parser.addOption(config);
    parser.addOption(exportar);
    parser.addOption(importar);

    const QString carpetaPrograma =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Keeps each option beside its INI key, so that the values can be stored by key after parsing,
    // whatever the option itself is called.
    QList<QPair<QString, QCommandLineOption>> porClave;
    for (const Ajustes::Clave& c : Ajustes::claves()) {
        const QString clave = QString::fromLatin1(c.nombre);
        if (!admiteOpcion(clave))
            continue;
        // The default is written into the description: this Qt's help does not show default
        // values, and none is set on the option, so that the file and the environment still
        // come before an option that is not given.
        QString descripcion = QString::fromUtf8(c.descripcion);
        if (const QString porDefecto = Ajustes::valorPorDefecto(clave, carpetaPrograma);
            !porDefecto.isEmpty())
            descripcion += QStringLiteral(" [default: %1]").arg(porDefecto);
        QCommandLineOption opcion(Ajustes::opcionDeLinea(clave), descripcion,
                                  QStringLiteral("value"));
        parser.addOption(opcion);
        porClave.append({clave, opcion});
    }

    // parse() only reports, where process() would print a message and end the program by itself.
    if (!parser.parse(argumentos)) {
        // The password option is unregistered, so it turns up among the unknown names. Its own
        // message says where the password belongs without repeating the value typed, and wins over
        // other unknown options on the same line.
        if (parser.unknownOptionNames().contains(
                Ajustes::opcionDeLinea(QString::fromLatin1(kClaveInicial))))
            linea.error =
                QStringLiteral("--%1 is not an option: the initial password is read from the "
                               "settings file or %2 only, since a command line is visible to "
                               "every user of the machine")
                    .arg(Ajustes::opcionDeLinea(QString::fromLatin1(kClaveInicial)),
                         Ajustes::variableDeEntorno(QString::fromLatin1(kClaveInicial)));
        else
            linea.error = parser.errorText();
        return linea;
    }
    // Catches a second word after an option that takes one: in "--exportar a.json b.json", b.json
    // is left over and named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        linea.error = QStringLiteral("unexpected argument: %1")
                          .arg(parser.positionalArguments().constFirst());
        return linea;
    }
    // Tested before the jobs, so help is given even if --tour has an empty folder, and it wins
    // over --version. addHelpOption() also registers --help-all, a separate option that needs its
    // own isSet().
    if (parser.isSet(ayuda) || parser.isSet(QStringLiteral("help-all"))) {
        linea.ayuda = true;
        linea.textoAyuda = parser.helpText() + sinOpcionDeClave();
        return linea;
    }
    if (parser.isSet(version)) {
        linea.version = true;
        return linea;
    }

    linea.tour = parser.isSet(tour);
    linea.carpetaTour = parser.value(tour);
    // A missing value is already a parse error; this catches an empty one, as in --tour "".
    if (linea.tour && linea.carpetaTour.isEmpty()) {
        linea.error = QStringLiteral("--tour needs a folder");
        return linea;
    }
    // value() is empty for an option not given, so an empty text in the result means not asked
    // for; isSet() tells that from an option given empty.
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
    linea.volcado = parser.value(volcado);
    if (parser.isSet(volcado) && linea.volcado.isEmpty()) {
        linea.error = QStringLiteral("--volcado needs a file");
        return linea;
    }
    // One job per run: an import and an export together would leave unsaid which comes first.
    const int trabajos =
        int(linea.tour) + int(parser.isSet(exportar)) + int(parser.isSet(importar));
    // --volcado is not counted, so it can accompany one of these. --tour with --importar makes 2
    // and is refused.
    if (trabajos > 1) {
        linea.error = QStringLiteral("--tour, --exportar and --importar cannot be given together");
        return linea;
    }
    if (parser.isSet(config)) {
        linea.rutaIni = parser.value(config);
        // A file named on purpose that is not there is a mistake to report, not a start
        // without settings.
        if (!QFileInfo::exists(linea.rutaIni)) {
            // An empty name does not exist either, so it reaches this branch and gets its own
            // text.
            linea.error = linea.rutaIni.isEmpty()
                              ? QStringLiteral("--config needs a file")
                              : QStringLiteral("--config: the settings file %1 does not exist")
                                    .arg(linea.rutaIni);
            return linea;
        }
    } else if (entorno.contains(QStringLiteral("VERTILO_CONFIG")))
        linea.rutaIni = entorno.value(QStringLiteral("VERTILO_CONFIG"));
    else
        linea.rutaIni = Ajustes::rutaIniPorDefecto();

    for (const auto& [clave, opcion] : porClave) {
        // isSet() decides, not the value: an option given empty is stored as an empty text, while
        // one not given leaves no entry, so the file or environment can still supply it.
        if (parser.isSet(opcion))
            linea.opciones.insert(clave, parser.value(opcion));
    }
    return linea;
}
