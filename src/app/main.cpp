// Composition root: reads the command line and the settings, chooses how to show the app (a
// window, or the offscreen tour when asked or when there is no display), and starts it.

#include "app/ArranqueApp.h"
#include "platform/ReservaMemoria.h"
#include "platform/ScreenDensity.h"
#include "views/PreparacionTour.h"
#include "views/Tour.h"
#include "views/VentanaPrincipal.h"
#include "views/VolcadoObjetos.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VertiloPlugin)

int main(int argc, char** argv) {
    // First of all, before anything copies the environment into texts that are never wiped.
    std::optional<ClaveEnClaro> claveDelEntorno = Ajustes::tomarClaveDelEntorno();
    reservaMemoria::ajustar();
    QTextStream err(stderr);
    // Declared before the application object, which it outlives.
    PreparacionTour tour;
    if (!tour.antesDeLaAplicacion(argc, argv, err))
        return 1;

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vertilo_norvaria"));

    ArranqueApp arranque = ArranqueApp::leer(std::move(claveDelEntorno), err);
    if (arranque.salida)
        return *arranque.salida;
    if (const std::optional<int> salida = arranque.trabajoSinVentana(err))
        return *salida;
    Ajustes ajustes = arranque.ajustes;
    if (const std::optional<int> salida =
            tour.ajustar(arranque.linea.carpetaTour, arranque.linea.tour, ajustes, err))
        return *salida;
    if (const std::optional<int> salida = ArranqueApp::instalar(ajustes, err))
        return *salida;

    QQuickStyle::setStyle(QStringLiteral("Material"));
    VentanaPrincipal ventana(
        ScreenDensity::dpi(arranque.ajustes.densidad, QGuiApplication::primaryScreen()));
    QString error;
    if (!ventana.abrir(error)) {
        err << error << Qt::endl;
        return 1;
    }
    if (!arranque.linea.volcado.isEmpty() &&
        !VolcadoObjetos::seguir(ventana, arranque.linea.volcado)) {
        err << "cannot write " << arranque.linea.volcado << Qt::endl;
        return 2;
    }
    if (!tour.carpeta().isEmpty())
        return Tour(ventana, tour.carpeta()).ejecutar();
    return app.exec();
}
