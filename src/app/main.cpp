// Composition root: reads the command line and the settings, chooses how to show the app (a
// window, or the offscreen tour when asked or when there is no display), and starts it.

#include "app/Ajustes.h"
#include "app/LineaDeOrdenes.h"
#include "platform/ScreenDensity.h"
#include "storage/ExportadorLibro.h"
#include "views/Tour.h"
#include "views/VentanaPrincipal.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <cstring>
#include <optional>

Q_IMPORT_QML_PLUGIN(VertiloPlugin)

namespace {

bool hayPantalla() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

// Looked at before the application object exists, because the platform is chosen then.
bool pideTour(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tour") == 0 || std::strncmp(argv[i], "--tour=", 7) == 0)
            return true;
    }
    return false;
}

void renderizarFueraDePantalla() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

} // namespace

int main(int argc, char** argv) {
    // First of all, before anything copies the environment into texts that are never wiped.
    std::optional<ClaveEnClaro> claveDelEntorno = Ajustes::tomarClaveDelEntorno();
    QTextStream err(stderr);
    const bool sinPantalla = !hayPantalla();
    const bool tour = sinPantalla || pideTour(argc, argv);
    // The tour logs an ascent and writes a comment to show them, on a logbook of its own in this
    // folder, removed when the tour ends. It outlives the application object, which closes the
    // logbook as it goes.
    std::optional<QTemporaryDir> datosDelTour;
    if (tour) {
        renderizarFueraDePantalla();
        datosDelTour.emplace(
            QDir(QDir::tempPath()).filePath(QStringLiteral("vertilo-tour-datos-XXXXXX")));
        if (!datosDelTour->isValid()) {
            err << "cannot create a logbook folder for the tour: " << datosDelTour->errorString()
                << Qt::endl;
            return 1;
        }
        // What Qt and the libraries below it keep between runs (GStreamer's plugin registry,
        // font and QML caches) goes there too: a tour leaves nothing in the user's folders.
        qputenv("XDG_CACHE_HOME",
                QFile::encodeName(QDir(datosDelTour->path()).filePath(QStringLiteral("cache"))));
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vertilo_norvaria"));

    LineaDeOrdenes linea = LineaDeOrdenes::analizar(QGuiApplication::arguments(),
                                                    QProcessEnvironment::systemEnvironment());
    if (linea.ayuda) {
        QTextStream(stdout) << linea.textoAyuda;
        return 0;
    }
    if (!linea.error.isEmpty()) {
        err << linea.error << Qt::endl;
        return 2;
    }
    const CargaAjustes carga =
        Ajustes::cargar(linea.opciones, QProcessEnvironment::systemEnvironment(), linea.rutaIni,
                        QCoreApplication::applicationDirPath(), std::move(claveDelEntorno));
    if (!carga.ajustes) {
        err << carga.error << Qt::endl;
        return 2;
    }
    if (!linea.exportar.isEmpty()) {
        const QString error = exportadorLibro::exportar(
            carga.ajustes->carpetaGuia, carga.ajustes->carpetaDatos, linea.exportar);
        if (!error.isEmpty()) {
            err << error << Qt::endl;
            return 2;
        }
        QTextStream(stdout) << "logbook exported to " << linea.exportar << Qt::endl;
        return 0;
    }
    QString carpetaTour = linea.carpetaTour;
    if (!linea.tour && sinPantalla) {
        err << "no display found: rendering the tour offscreen" << Qt::endl;
        QTemporaryDir temporal(
            QDir(QDir::tempPath()).filePath(QStringLiteral("vertilo-tour-XXXXXX")));
        temporal.setAutoRemove(false);
        if (!temporal.isValid()) {
            err << "cannot create a folder for the tour: " << temporal.errorString() << Qt::endl;
            return 1;
        }
        carpetaTour = temporal.path();
    }

    // The tour keeps its ascent and comment to itself: its logbook is its own, and its comment
    // service is a loopback port that refuses, so the comment stays an own comment and reaches
    // no one.
    Ajustes ajustes = *carga.ajustes;
    if (!carpetaTour.isEmpty()) {
        if (!datosDelTour) {
            err << "cannot start the tour: give --tour as an option of its own" << Qt::endl;
            return 1;
        }
        ajustes.carpetaDatos = datosDelTour->path();
        ajustes.servidorComentarios = QUrl(QStringLiteral("http://127.0.0.1:1"));
        // Its sensors are scripted sources that stay silent: the tour itself says where the device
        // stands and how it is held, and its maps show the installed tiles only, so its pictures
        // are the same on every machine.
        ajustes.fuentePosicion = QStringLiteral("guion");
        ajustes.fuenteSensores = QStringLiteral("guion");
        ajustes.guion.clear();
        ajustes.servidorTeselas = QUrl(QStringLiteral("http://127.0.0.1:1"));
    }
    if (const QString error = ajustes.crearCarpetaDatos(); !error.isEmpty()) {
        err << error << Qt::endl;
        return 2;
    }
    Ajustes::instalar(ajustes);

    QQuickStyle::setStyle(QStringLiteral("Material"));
    VentanaPrincipal ventana(
        ScreenDensity::dpi(carga.ajustes->densidad, QGuiApplication::primaryScreen()));
    QString error;
    if (!ventana.abrir(error)) {
        err << error << Qt::endl;
        return 1;
    }
    if (!carpetaTour.isEmpty())
        return Tour(ventana, carpetaTour).ejecutar();
    return app.exec();
}
