#include "app/Ajustes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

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

QString mensaje(const QString& clave, const QString& esperado, const QString& valor) {
    return QStringLiteral("setting %1: expected %2, got \"%3\"").arg(clave, esperado, valor);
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
    static const QList<Clave> lista = {
        {kClave, "password of the first profile: four decimal digits (file or environment "
                 "only; without it one is drawn at random at the first start)"},
        {kComentarios, "base address of the shared comment service (http or https)"},
        {kMapaWeb, "search page of the external web map, ending in \"/\" (http or https)"},
        {kTeselas, "online tile server used for tiles that are not installed (http or https)"},
        {kGuia, "installation folder with bdEscalada.db, fotos/ and mapas/"},
        {kDatos, "private storage folder that holds bdUsuario.db"},
        {kPosicion, "location source: sistema (the platform's), nmea (Qt's NMEA reader replaying "
                    "paseo.nmea of the installation folder) or guion (the scripted file)"},
        {kSensores, "accelerometer and compass source: sistema or guion"},
        {kGuion, "file of scripted fixes and sensor readings, for the guion sources"},
        {kDensidad, "screen density in dpi (60 to 800); 0 asks the screen"},
        {kTiempoComentarios, "seconds the comment service may take to answer (1 to 600)"},
        {kTamanoComentarios, "largest answer of the comment service, in bytes (1024 to 67108864)"},
        {kTiempoSentencia, "seconds one database statement may run before it is stopped and "
                           "fails (1 to 3600)"},
    };
    return lista;
}

const Ajustes& Ajustes::actuales() { return enVigor(); }

void Ajustes::instalar(const Ajustes& ajustes) { enVigor() = ajustes; }

QString Ajustes::rutaIniPorDefecto() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("vertilo_norvaria.ini"));
}

QString Ajustes::variableDeEntorno(const QString& clave) {
    return QStringLiteral("VERTILO_") + clave.toUpper();
}

QString Ajustes::opcionDeLinea(const QString& clave) {
    return QString(clave).replace(QLatin1Char('_'), QLatin1Char('-'));
}

CargaAjustes Ajustes::cargar(const QMap<QString, QString>& opciones,
                               const QProcessEnvironment& entorno, const QString& rutaIni,
                               const QString& carpetaPrograma) {
    CargaAjustes carga;
    QMap<QString, QString> valores;

    if (QFileInfo::exists(rutaIni)) {
        QSettings ini(rutaIni, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError) {
            carga.error = QStringLiteral("settings file %1 cannot be read").arg(rutaIni);
            return carga;
        }
        for (const QString& clave : ini.allKeys()) {
            const QVariant v = ini.value(clave);
            // QSettings splits a value at commas; a setting is one text, so join it back.
            valores.insert(clave, v.typeId() == QMetaType::QStringList
                                      ? v.toStringList().join(QLatin1Char(','))
                                      : v.toString());
        }
    }
    for (const Clave& c : claves()) {
        const QString variable = variableDeEntorno(QString::fromLatin1(c.nombre));
        if (entorno.contains(variable))
            valores.insert(QString::fromLatin1(c.nombre), entorno.value(variable));
    }
    for (auto it = opciones.begin(); it != opciones.end(); ++it)
        valores.insert(it.key(), it.value());

    QStringList conocidas;
    for (const Clave& c : claves())
        conocidas << QString::fromLatin1(c.nombre);
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        if (!conocidas.contains(it.key())) {
            carga.error = QStringLiteral("unknown setting %1 (known: %2)")
                              .arg(it.key(), conocidas.join(QStringLiteral(", ")));
            return carga;
        }
    }

    Ajustes a;
    auto valor = [&](const char* clave, const QString& porDefecto) {
        return valores.value(QString::fromLatin1(clave), porDefecto);
    };

    a.claveInicial = valor(kClave, QString());
    static const QRegularExpression cuatroDigitos(QStringLiteral("^[0-9]{4}$"));
    if (valores.contains(QString::fromLatin1(kClave)) && !cuatroDigitos.match(a.claveInicial).hasMatch()) {
        // The value is a secret: say what is expected, never echo it.
        carga.error = QStringLiteral("setting %1: expected four decimal digits").arg(kClave);
        return carga;
    }

    struct Web {
        const char* clave;
        QString porDefecto;
        QUrl Ajustes::*campo;
        bool barraFinal;
    };
    const Web webs[] = {
        {kComentarios, QStringLiteral("http://localhost:8765"), &Ajustes::servidorComentarios,
         false},
        {kMapaWeb, QStringLiteral("https://maps.google.com/"), &Ajustes::mapaWeb, true},
        {kTeselas, QStringLiteral("https://tile.openstreetmap.org"), &Ajustes::servidorTeselas,
         false},
    };
    for (const Web& w : webs) {
        const QString texto = valor(w.clave, w.porDefecto);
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

    const QString guiaPorDefecto = QDir(carpetaPrograma).filePath(QStringLiteral("guia"));
    a.carpetaGuia = valor(kGuia, guiaPorDefecto);
    if (!QFileInfo(a.carpetaGuia).isDir()) {
        carga.error = mensaje(QString::fromLatin1(kGuia), QStringLiteral("an existing folder"),
                              a.carpetaGuia);
        return carga;
    }

    if (valores.contains(QString::fromLatin1(kDatos))) {
        a.carpetaDatos = valores.value(QString::fromLatin1(kDatos));
        if (!QFileInfo(a.carpetaDatos).isDir()) {
            carga.error = mensaje(QString::fromLatin1(kDatos),
                                  QStringLiteral("an existing folder"), a.carpetaDatos);
            return carga;
        }
    } else {
        // The platform's private storage does not exist before the first start.
        a.carpetaDatos = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!QDir().mkpath(a.carpetaDatos)) {
            carga.error = mensaje(QString::fromLatin1(kDatos),
                                  QStringLiteral("a folder that can be created"), a.carpetaDatos);
            return carga;
        }
    }

    a.fuentePosicion = valor(kPosicion, QStringLiteral("sistema"));
    a.fuenteSensores = valor(kSensores, QStringLiteral("sistema"));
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
    a.guion = valor(kGuion, QString());
    const bool usaGuion = a.fuentePosicion == QLatin1String("guion") ||
                          a.fuenteSensores == QLatin1String("guion");
    if ((usaGuion || !a.guion.isEmpty()) && !QFileInfo(a.guion).isFile()) {
        carga.error = mensaje(QString::fromLatin1(kGuion),
                              QStringLiteral("an existing file of scripted readings"), a.guion);
        return carga;
    }

    const QString densidad = valor(kDensidad, QStringLiteral("0"));
    bool ok = false;
    a.densidad = densidad.toInt(&ok);
    if (!ok || (a.densidad != 0 && (a.densidad < 60 || a.densidad > 800))) {
        carga.error = mensaje(QString::fromLatin1(kDensidad),
                              QStringLiteral("0 or a density from 60 to 800 dpi"), densidad);
        return carga;
    }

    const QString tiempo = valor(kTiempoComentarios, QStringLiteral("15"));
    a.tiempoComentarios = tiempo.toInt(&ok);
    if (!ok || a.tiempoComentarios < 1 || a.tiempoComentarios > 600) {
        carga.error = mensaje(QString::fromLatin1(kTiempoComentarios),
                              QStringLiteral("a number of seconds from 1 to 600"), tiempo);
        return carga;
    }
    const QString tamano = valor(kTamanoComentarios, QStringLiteral("1048576"));
    a.tamanoMaximoComentarios = tamano.toLongLong(&ok);
    if (!ok || a.tamanoMaximoComentarios < 1024 || a.tamanoMaximoComentarios > 64 * 1024 * 1024) {
        carga.error = mensaje(QString::fromLatin1(kTamanoComentarios),
                              QStringLiteral("a number of bytes from 1024 to 67108864"), tamano);
        return carga;
    }

    const QString sentencia =
        valor(kTiempoSentencia, QString::number(kTiempoSentenciaPorDefecto.count()));
    const int segundos = sentencia.toInt(&ok);
    if (!ok || segundos < 1 || segundos > kTiempoSentenciaMaximo.count()) {
        carga.error = mensaje(
            QString::fromLatin1(kTiempoSentencia),
            QStringLiteral("a number of seconds from 1 to %1").arg(kTiempoSentenciaMaximo.count()),
            sentencia);
        return carga;
    }
    a.tiempoSentencia = std::chrono::seconds(segundos);

    carga.ajustes = a;
    return carga;
}
