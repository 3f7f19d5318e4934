// Composition root: reads the command line and the settings, chooses how to show the app (a
// window, or the offscreen tour when asked or when there is no display), and starts it.

#include "app/Ajustes.h"
#include "app/ArranqueApp.h"
#include "platform/ScreenController.h"
#include "platform/ScreenDensity.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/PreparacionTour.h"
#include "views/Tour.h"
#include "views/VentanaPrincipal.h"
#include "views/VolcadoObjetos.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QScreen>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <optional>

Q_IMPORT_QML_PLUGIN(VertiloPlugin)

int main(int argc, char** argv) {
    // First of all, before anything copies the environment into texts that are never wiped.
    std::optional<ClaveEnClaro> claveDelEntorno = Ajustes::tomarClaveDelEntorno();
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
    if (!arranque.linea.exportar.isEmpty())
        return arranque.exportarLibro(err);
    if (!arranque.linea.importar.isEmpty())
        return arranque.importarLibro(err);
    Ajustes ajustes = arranque.ajustes;
    if (const std::optional<int> salida =
            tour.ajustar(arranque.linea.carpetaTour, arranque.linea.tour, ajustes, err))
        return *salida;
    if (const QString error = ajustes.crearCarpetaDatos(); !error.isEmpty()) {
        err << error << Qt::endl;
        return 2;
    }
    Ajustes::instalar(ajustes);

    QQuickStyle::setStyle(QStringLiteral("Material"));
    VentanaPrincipal ventana(
        ScreenDensity::dpi(arranque.ajustes.densidad, QGuiApplication::primaryScreen()));
    QString error;
    if (!ventana.abrir(error)) {
        err << error << Qt::endl;
        return 1;
    }
    if (!arranque.linea.volcado.isEmpty()) {
        TabbedShell* pestanas = ventana.aplicacion().tabs();
        auto* volcado =
            new VolcadoObjetos(ventana.ventana(), arranque.linea.volcado, [pestanas]() -> QObject* {
                return pestanas->navigator(pestanas->selectedIndex())->activeView();
            });
        if (!volcado->volcar()) {
            err << "cannot write " << arranque.linea.volcado << Qt::endl;
            return 2;
        }
    }
    if (!tour.carpeta().isEmpty())
        return Tour(ventana, tour.carpeta()).ejecutar();
    return app.exec();
}
