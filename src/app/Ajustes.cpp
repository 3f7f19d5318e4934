/*
 * Builds the settings in layers and holds the set in force. Loading fills one map of texts by key,
 * file first, then environment, then command line, so that a later insert replaces an earlier one;
 * it then checks and converts the values and stops at the first that does not fit. The result
 * changes nothing until instalar copies it into the process-wide instance and hands the platform
 * layer its share. The initial password travels apart from the map, in buffers that can be wiped.
 */
#include "app/Ajustes.h"

#include "app/Acceso.h"
#include "app/DatosView.h"
#include "app/LectorIni.h"
#include "platform/AjustesPlataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Built at the first call with the member defaults, which stay in force until instalar assigns
// over them. Returning a reference lets tomarClaveInicial empty the password in place.
Ajustes& enVigor() {
    static Ajustes ajustes;
    return ajustes;
}

const char* const kClave = "clave_inicial";
const char* const kComentarios = "servidor_comentarios";
const char* const kMapaWeb = "mapa_web";
const char* const kTeselas = "servidor_teselas";
const char* const kGuia = "carpeta_guia";
const char* const kDatos = "carpeta_datos";
const char* const kPosicion = "fuente_posicion";
const char* const kSensores = "fuente_sensores";
const char* const kGuion = "guion";
const char* const kDensidad = "densidad";
const char* const kTiempoComentarios = "tiempo_comentarios";
const char* const kTamanoComentarios = "tamano_maximo_comentarios";
const char* const kTiempoSentencia = "tiempo_sentencia";

// `motivo` is the system's reason, when there is one.
QString mensaje(const QString& clave, const QString& esperado, const QString& valor,
                const QString& motivo = QString()) {
    // The three-argument arg() fills its places in one pass, so a path or value that itself
    // contains "%1" is shown as typed; chained calls would substitute inside it. A density of 50
    // ends in: got "50".
    QString texto =
        QStringLiteral("setting %1: expected %2, got \"%3\"").arg(clave, esperado, valor);
    if (!motivo.isEmpty())
        texto += QStringLiteral(" (%1)").arg(motivo);
    return texto;
}

// The private storage folder must take bdUsuario.db and the engine's journal beside it.
QString comprobarCarpetaDatos(const QString& carpeta) {
    const QString clave = QString::fromLatin1(kDatos);
    // On a folder, W_OK is the right to create entries and X_OK the right to reach them, so both
    // are needed before the database and its journal can be made there.
    QString motivo = Acceso::sinAcceso(carpeta, R_OK | W_OK | X_OK);
    if (!motivo.isEmpty())
        return mensaje(clave, QStringLiteral("a folder the app can read and write"), carpeta,
                       motivo);
    const QString usuario = QDir(carpeta).filePath(QStringLiteral("bdUsuario.db"));
    if (!QFileInfo::exists(usuario))
        return QString();
    // access(2) would also accept a folder named bdUsuario.db, so the kind is tested before the
    // permissions.
    motivo = QFileInfo(usuario).isFile() ? Acceso::sinAcceso(usuario, R_OK | W_OK)
                                         : QStringLiteral("not a file");
    if (!motivo.isEmpty())
        return mensaje(clave, QStringLiteral("a bdUsuario.db the app can read and write"), usuario,
                       motivo);
    return QString();
}

std::optional<QUrl> direccionWeb(const QString& texto) {
    const QUrl url(texto, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return std::nullopt;
    return url;
}

} // namespace

const QList<Ajustes::Clave>& Ajustes::claves() {
    // This table decides which keys exist: cargar looks up environment variables by it and refuses
    // names that are not in it. The defaults are texts because they go through the same parsing
    // and range checks as given values, so one outside its range would stop a start that leaves
    // the key unset.
    static const QList<Clave> lista = {
        {kClave,
         "password of the first profile: four decimal digits (file or environment "
         "only; without it one is drawn at random at the first start)",
         nullptr},
        {kComentarios, "base address of the shared comment service (http or https)",
         "http://localhost:8765"},
        {kMapaWeb, "search page of the external web map, ending in \"/\" (http or https)",
         "https://maps.google.com/"},
        {kTeselas, "online tile server used for tiles that are not installed (http or https)",
         "https://tile.openstreetmap.org"},
        {kGuia, "installation folder with bdEscalada.db, fotos/ and mapas/", nullptr},
        {kDatos, "private storage folder that holds bdUsuario.db", nullptr},
        {kPosicion,
         "location source: sistema (the platform's), nmea (Qt's NMEA reader replaying "
         "paseo.nmea of the installation folder) or guion (the scripted file)",
         "sistema"},
        {kSensores, "accelerometer and compass source: sistema or guion", "sistema"},
        {kGuion, "file of scripted fixes and sensor readings, for the guion sources", nullptr},
        {kDensidad, "screen density in dpi (60 to 800); 0 asks the screen", "0"},
        {kTiempoComentarios, "seconds the comment service may take to answer (1 to 600)", "15"},
        {kTamanoComentarios, "largest answer of the comment service, in bytes (1024 to 67108864)",
         "1048576"},
        {kTiempoSentencia,
         "seconds one database statement may run before it is stopped and fails (1 to 3600)",
         nullptr},
    };
    return lista;
}

QString Ajustes::valorPorDefecto(const QString& clave, const QString& carpetaPrograma) {
    // The defaults that are computed come before the table search, because their entries there are
    // null. The password, guion and an unknown key end as an empty text.
    if (clave == QLatin1String(kGuia))
        return QDir(carpetaPrograma).filePath(QStringLiteral("guia"));
    if (clave == QLatin1String(kDatos))
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (clave == QLatin1String(kTiempoSentencia))
        return QString::number(kTiempoSentenciaPorDefecto.count());
    for (const Clave& c : claves()) {
        if (clave == QLatin1String(c.nombre))
            return c.porDefecto ? QString::fromLatin1(c.porDefecto) : QString();
    }
    return QString();
}

const Ajustes& Ajustes::actuales() { return enVigor(); }

// The platform layer reads what it needs of the settings from a value of its own.
void Ajustes::instalar(const Ajustes& ajustes) {
    enVigor() = ajustes;
    // Designated initialisers must follow the order in which the target type declares its members.
    // The callback looks DatosView up when an error is reported, not while the settings are being
    // installed.
    AjustesPlataforma::instalar({
        .carpetaGuia = ajustes.carpetaGuia,
        .servidorTeselas = ajustes.servidorTeselas,
        .densidad = ajustes.densidad,
        .fuentePosicion = ajustes.fuentePosicion,
        .fuenteSensores = ajustes.fuenteSensores,
        .guion = ajustes.guion,
        .avisarError = [](const QString& error) { DatosView::getInstance()->setTextoError(error); },
    });
}

ClaveEnClaro Ajustes::tomarClaveInicial() {
    ClaveEnClaro clave;
    if (enVigor().claveInicial) {
        // Moves the content out of the shared object, not just the pointer, so copies of the
        // settings that point to it no longer hold the digits either. The reset then makes a
        // second call return a default-built ClaveEnClaro.
        clave = std::move(*enVigor().claveInicial);
        enVigor().claveInicial.reset();
    }
    return clave;
}

std::optional<ClaveEnClaro> Ajustes::tomarClaveDelEntorno() {
    // The temporary byte array lives until the call returns, so the pointer into it stays valid
    // throughout.
    return ClaveEnClaro::tomarDelEntorno(
        variableDeEntorno(QString::fromLatin1(kClave)).toLatin1().constData());
}

QString Ajustes::crearCarpetaDatos() const {
    // mkpath also succeeds when the folder is already there, so this can run at each start.
    // Existing says nothing about permissions, hence the check that follows.
    if (!QDir().mkpath(carpetaDatos))
        return mensaje(QString::fromLatin1(kDatos), QStringLiteral("a folder that can be created"),
                       carpetaDatos);
    return comprobarCarpetaDatos(carpetaDatos);
}

QString Ajustes::rutaIniPorDefecto() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("vertilo_norvaria.ini"));
}

QString Ajustes::variableDeEntorno(const QString& clave) {
    // For example, tiempo_comentarios is read from VERTILO_TIEMPO_COMENTARIOS.
    return QStringLiteral("VERTILO_") + clave.toUpper();
}

QString Ajustes::opcionDeLinea(const QString& clave) {
    // replace() edits in place, so it works on a copy of the const key: tiempo_comentarios becomes
    // tiempo-comentarios.
    return QString(clave).replace(QLatin1Char('_'), QLatin1Char('-'));
}

CargaAjustes Ajustes::cargar(const QMap<QString, QString>& opciones,
                             const QProcessEnvironment& entorno, const QString& rutaIni,
                             const QString& carpetaPrograma,
                             std::optional<ClaveEnClaro> claveDelEntorno) {
    // The early returns below leave ajustes unset; it is filled only at the very end, once every
    // check has passed. Callers can therefore tell success by ajustes alone and never see a
    // half-checked set.
    CargaAjustes carga;
    QMap<QString, QString> valores;
    const QString nombreClave = QString::fromLatin1(kClave);
    // The password never becomes a QString: it goes from the file's buffer or the environment
    // straight into its own wiped buffer. The environment's value wins over the file's.
    std::optional<ClaveEnClaro> clave = std::move(claveDelEntorno);

    if (QFileInfo::exists(rutaIni)) {
        LectorIni ini;
        if (!ini.leer(rutaIni)) {
            carga.error = ini.error();
            return carga;
        }
        std::optional<ClaveEnClaro> delArchivo;
        // If a key comes twice among the entries, the later one wins, since both emplace and
        // insert replace what was there.
        for (const LectorIni::Entrada& e : ini.entradas()) {
            if (e.clave == nombreClave)
                delArchivo.emplace(e.valor);
            else
                valores.insert(e.clave, QString::fromUtf8(e.valor));
        }
        // Presence decides, not validity: a value from the environment that is not four digits
        // still displaces a good one in the file, and then stops the start below.
        if (!clave)
            clave = std::move(delArchivo);
    }
    for (const Clave& c : claves()) {
        const QString nombre = QString::fromLatin1(c.nombre);
        const QString variable = variableDeEntorno(nombre);
        // contains() tests presence, so a variable set to an empty text counts as given: an empty
        // VERTILO_DENSIDAD replaces the file's value and then fails the number check.
        if (nombre != nombreClave && entorno.contains(variable))
            valores.insert(nombre, entorno.value(variable));
    }
    // Command-line arguments show in the system's process list and arrive as QStrings that cannot
    // be wiped. The refusal comes before the merge, so the digits do not enter the map, and the
    // message leaves them out.
    if (opciones.contains(nombreClave)) {
        carga.error =
            QStringLiteral("setting %1 cannot be given on the command line").arg(nombreClave);
        return carga;
    }
    for (auto it = opciones.begin(); it != opciones.end(); ++it)
        valores.insert(it.key(), it.value());

    QStringList conocidas;
    for (const Clave& c : claves())
        conocidas << QString::fromLatin1(c.nombre);
    // Runs after the merge, so it covers names from the file and from the command line alike. QMap
    // iterates in key order: of several unknown names, the first in that order is reported.
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        if (!conocidas.contains(it.key())) {
            carga.error = QStringLiteral("unknown setting %1 (known: %2)")
                              .arg(it.key(), conocidas.join(QStringLiteral(", ")));
            return carga;
        }
    }

    Ajustes a;
    // The default stands in only for an absent key. A key given with an empty value keeps it and
    // has to pass the checks as it is.
    auto valor = [&](const char* clave) {
        return valores.value(QString::fromLatin1(clave),
                             valorPorDefecto(QString::fromLatin1(clave), carpetaPrograma));
    };

    if (clave && !clave->esDeCuatroDigitos()) {
        // The value is a secret: say what is expected, never echo it.
        carga.error = QStringLiteral("setting %1: expected four decimal digits").arg(kClave);
        return carga;
    }
    // The shared pointer lets copies of the settings refer to one buffer instead of multiplying
    // the secret, which is what allows a single take to empty them all.
    if (clave)
        a.claveInicial = std::make_shared<ClaveEnClaro>(std::move(*clave));

    struct Web {
        const char* clave;
        QUrl Ajustes::*campo;
        bool barraFinal;
    };
    // Each row ties a key to the member that receives its address, so one loop can check and store
    // them all.
    const Web webs[] = {
        {kComentarios, &Ajustes::servidorComentarios, false},
        {kMapaWeb, &Ajustes::mapaWeb, true},
        {kTeselas, &Ajustes::servidorTeselas, false},
    };
    for (const Web& w : webs) {
        const QString texto = valor(w.clave);
        const std::optional<QUrl> url = direccionWeb(texto);
        if (!url || (w.barraFinal && !texto.endsWith(QLatin1Char('/')))) {
            carga.error = mensaje(QString::fromLatin1(w.clave),
                                  w.barraFinal ? QStringLiteral("an http or https address ending in \"/\"")
                                               : QStringLiteral("an http or https address with a host"),
                                  texto);
            return carga;
        }
        a.*w.campo = *url;
    }

    a.carpetaGuia = valor(kGuia);
    if (!QFileInfo(a.carpetaGuia).isDir()) {
        carga.error = mensaje(QString::fromLatin1(kGuia), QStringLiteral("an existing folder"),
                              a.carpetaGuia);
        return carga;
    }
    // R_OK lets the folder be listed and X_OK lets the files inside be reached. Write access is
    // not asked for, so a read-only installation is accepted.
    if (const QString motivo = Acceso::sinAcceso(a.carpetaGuia, R_OK | X_OK); !motivo.isEmpty()) {
        carga.error = mensaje(QString::fromLatin1(kGuia),
                              QStringLiteral("a folder the app can read"), a.carpetaGuia, motivo);
        return carga;
    }
    // A guide that is not installed is the app's to report on its screens; one that is there but
    // cannot be read is a setting to mend.
    const QString guia = QDir(a.carpetaGuia).filePath(QStringLiteral("bdEscalada.db"));
    if (QFileInfo::exists(guia)) {
        if (const QString motivo = Acceso::ilegible(guia); !motivo.isEmpty()) {
            carga.error = mensaje(QString::fromLatin1(kGuia),
                                  QStringLiteral("a readable bdEscalada.db"), guia, motivo);
            return carga;
        }
    }

    // A folder named by the user must already exist; otherwise a mistyped path would pass here and
    // be created later by crearCarpetaDatos.
    if (valores.contains(QString::fromLatin1(kDatos))) {
        a.carpetaDatos = valores.value(QString::fromLatin1(kDatos));
        if (!QFileInfo(a.carpetaDatos).isDir()) {
            carga.error = mensaje(QString::fromLatin1(kDatos),
                                  QStringLiteral("an existing folder"), a.carpetaDatos);
            return carga;
        }
        carga.error = comprobarCarpetaDatos(a.carpetaDatos);
        if (!carga.error.isEmpty())
            return carga;
    } else {
        // Made only by a run that keeps its logbook there (crearCarpetaDatos): reading the
        // settings writes nothing, so the tour leaves no trace in the user's folders.
        a.carpetaDatos = valorPorDefecto(QString::fromLatin1(kDatos), carpetaPrograma);
        if (QFileInfo::exists(a.carpetaDatos)) {
            carga.error = comprobarCarpetaDatos(a.carpetaDatos);
            if (!carga.error.isEmpty())
                return carga;
        }
    }

    a.fuentePosicion = valor(kPosicion);
    a.fuenteSensores = valor(kSensores);
    if (!QStringList{QStringLiteral("sistema"), QStringLiteral("nmea"), QStringLiteral("guion")}
             .contains(a.fuentePosicion)) {
        carga.error = mensaje(QString::fromLatin1(kPosicion),
                              QStringLiteral("sistema, nmea or guion"), a.fuentePosicion);
        return carga;
    }
    if (!QStringList{QStringLiteral("sistema"), QStringLiteral("guion")}.contains(a.fuenteSensores)) {
        carga.error = mensaje(QString::fromLatin1(kSensores), QStringLiteral("sistema or guion"),
                              a.fuenteSensores);
        return carga;
    }
    a.guion = valor(kGuion);
    const bool usaGuion = a.fuentePosicion == QLatin1String("guion") ||
                          a.fuenteSensores == QLatin1String("guion");
    // A script is required when either source is guion, and one that is named but not used must
    // still exist. An empty path is not a file, so a guion source without a script also stops
    // here.
    if ((usaGuion || !a.guion.isEmpty()) && !QFileInfo(a.guion).isFile()) {
        carga.error = mensaje(QString::fromLatin1(kGuion),
                              QStringLiteral("an existing file of scripted readings"), a.guion);
        return carga;
    }
    if (!a.guion.isEmpty()) {
        if (const QString motivo = Acceso::ilegible(a.guion); !motivo.isEmpty()) {
            carga.error =
                mensaje(QString::fromLatin1(kGuion),
                        QStringLiteral("a readable file of scripted readings"), a.guion, motivo);
            return carga;
        }
    }

    const QString densidad = valor(kDensidad);
    bool ok = false;
    a.densidad = densidad.toInt(&ok);
    // toInt gives 0 on failure, which would read as "ask the screen", so ok must be tested first.
    // 0, 60 and 800 pass; 59, 801 and "160dpi" do not.
    if (!ok || (a.densidad != 0 && (a.densidad < 60 || a.densidad > 800))) {
        carga.error = mensaje(QString::fromLatin1(kDensidad),
                              QStringLiteral("0 or a density from 60 to 800 dpi"), densidad);
        return carga;
    }

    const QString tiempo = valor(kTiempoComentarios);
    a.tiempoComentarios = tiempo.toInt(&ok);
    if (!ok || a.tiempoComentarios < 1 || a.tiempoComentarios > 600) {
        carga.error = mensaje(QString::fromLatin1(kTiempoComentarios),
                              QStringLiteral("a number of seconds from 1 to 600"), tiempo);
        return carga;
    }
    const QString tamano = valor(kTamanoComentarios);
    // Parsed as 64 bits so that a number too large for an int still reaches the range test. The
    // upper limit is 64 MiB, 67108864 bytes, and is itself accepted.
    a.tamanoMaximoComentarios = tamano.toLongLong(&ok);
    if (!ok || a.tamanoMaximoComentarios < 1024 || a.tamanoMaximoComentarios > 64 * 1024 * 1024) {
        carga.error = mensaje(QString::fromLatin1(kTamanoComentarios),
                              QStringLiteral("a number of bytes from 1024 to 67108864"), tamano);
        return carga;
    }

    const QString sentencia = valor(kTiempoSentencia);
    const int segundos = sentencia.toInt(&ok);
    if (!ok || segundos < 1 || segundos > kTiempoSentenciaMaximo.count()) {
        carga.error = mensaje(
            QString::fromLatin1(kTiempoSentencia),
            QStringLiteral("a number of seconds from 1 to %1").arg(kTiempoSentenciaMaximo.count()),
            sentencia);
        return carga;
    }
    // The setting is in whole seconds and the member in milliseconds; chrono converts without
    // loss, so 30 is stored as 30000 ms.
    a.tiempoSentencia = std::chrono::seconds(segundos);

    carga.ajustes = a;
    return carga;
}
