#include "views/PreparacionTour.h"

#include "app/Ajustes.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QUrl>

#include <cstring>

namespace {

bool hayPantalla() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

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

bool PreparacionTour::antesDeLaAplicacion(int argc, char** argv, QTextStream& err) {
    sinPantalla_ = !hayPantalla();
    if (!sinPantalla_ && !pideTour(argc, argv))
        return true;
    renderizarFueraDePantalla();
    // The tour logs an ascent and writes a comment to show them, on a logbook of its own here.
    datos_.emplace(QDir(QDir::tempPath()).filePath(QStringLiteral("vertilo-tour-datos-XXXXXX")));
    if (!datos_->isValid()) {
        err << "cannot create a logbook folder for the tour: " << datos_->errorString() << Qt::endl;
        return false;
    }
    // What Qt and the libraries below it keep between runs (GStreamer's plugin registry, font and
    // QML caches) goes here too: a tour leaves nothing in the user's folders.
    qputenv("XDG_CACHE_HOME",
            QFile::encodeName(QDir(datos_->path()).filePath(QStringLiteral("cache"))));
    return true;
}

std::optional<int> PreparacionTour::ajustar(const QString& carpetaPedida, bool tourPedido,
                                            Ajustes& ajustes, QTextStream& err) {
    carpeta_ = carpetaPedida;
    if (!tourPedido && sinPantalla_) {
        err << "no display found: rendering the tour offscreen" << Qt::endl;
        QTemporaryDir temporal(
            QDir(QDir::tempPath()).filePath(QStringLiteral("vertilo-tour-XXXXXX")));
        temporal.setAutoRemove(false);
        if (!temporal.isValid()) {
            err << "cannot create a folder for the tour: " << temporal.errorString() << Qt::endl;
            return 1;
        }
        carpeta_ = temporal.path();
    }
    if (carpeta_.isEmpty())
        return std::nullopt;
    if (!datos_) {
        err << "cannot start the tour: give --tour as an option of its own" << Qt::endl;
        return 1;
    }
    // Its logbook is its own, and its comment service is a loopback port that refuses, so the
    // comment stays an own comment and reaches no one.
    ajustes.carpetaDatos = datos_->path();
    ajustes.servidorComentarios = QUrl(QStringLiteral("http://127.0.0.1:1"));
    // Its sensors are scripted sources that stay silent: the tour itself says where the device
    // stands and how it is held, and its maps show the installed tiles only, so its pictures are
    // the same on every machine.
    ajustes.fuentePosicion = QStringLiteral("guion");
    ajustes.fuenteSensores = QStringLiteral("guion");
    ajustes.guion.clear();
    ajustes.servidorTeselas = QUrl(QStringLiteral("http://127.0.0.1:1"));
    return std::nullopt;
}
