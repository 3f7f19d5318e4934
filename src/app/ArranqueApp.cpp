/*
 * Takes a start from its arguments to usable settings, or to an exit code: 0 when the work asked
 * for is done, 2 when something is refused. A salida set by leer means stop, and ajustes then
 * still holds its defaults. The export and import work from the folders in the ajustes held here.
 */
#include "app/ArranqueApp.h"

#include "app/Version.h"
#include "storage/ExportadorLibro.h"
#include "storage/ImportadorLibro.h"

#include <QCoreApplication>
#include <QTextStream>

ArranqueApp ArranqueApp::leer(std::optional<ClaveEnClaro> claveDelEntorno, QTextStream& err) {
    ArranqueApp a;
    a.linea = LineaDeOrdenes::analizar(QCoreApplication::arguments(),
                                       QProcessEnvironment::systemEnvironment());
    // Help and version are answered before the settings are loaded, so an INI file that cargar
    // would refuse does not stand in their way.
    if (a.linea.ayuda) {
        QTextStream(stdout) << a.linea.textoAyuda;
        a.salida = 0;
        return a;
    }
    if (a.linea.version) {
        QTextStream(stdout) << QCoreApplication::applicationName() << ' ' << versionVertilo()
                            << Qt::endl;
        a.salida = 0;
        return a;
    }
    if (!a.linea.error.isEmpty()) {
        err << a.linea.error << Qt::endl;
        a.salida = 2;
        return a;
    }
    CargaAjustes carga =
        Ajustes::cargar(a.linea.opciones, QProcessEnvironment::systemEnvironment(), a.linea.rutaIni,
                        QCoreApplication::applicationDirPath(), std::move(claveDelEntorno));
    if (!carga.ajustes) {
        err << carga.error << Qt::endl;
        a.salida = 2;
        return a;
    }
    a.ajustes = std::move(*carga.ajustes);
    return a;
}

std::optional<int> ArranqueApp::instalar(const Ajustes& ajustes, QTextStream& err) {
    // The folder comes first: if it cannot be made or used, the settings in force stay as they
    // were.
    if (const QString error = ajustes.crearCarpetaDatos(); !error.isEmpty()) {
        err << error << Qt::endl;
        return 2;
    }
    Ajustes::instalar(ajustes);
    return std::nullopt;
}

std::optional<int> ArranqueApp::trabajoSinVentana(QTextStream& err) const {
    if (!linea.exportar.isEmpty())
        return exportarLibro(err);
    if (!linea.importar.isEmpty())
        return importarLibro(err);
    return std::nullopt;
}

int ArranqueApp::exportarLibro(QTextStream& err) const {
    const QString error =
        exportadorLibro::exportar(ajustes.carpetaGuia, ajustes.carpetaDatos, linea.exportar);
    if (!error.isEmpty()) {
        err << error << Qt::endl;
        return 2;
    }
    QTextStream(stdout) << "logbook exported to " << linea.exportar << Qt::endl;
    return 0;
}

int ArranqueApp::importarLibro(QTextStream& err) const {
    const importadorLibro::Resumen r =
        importadorLibro::importarArchivo(ajustes.carpetaGuia, ajustes.carpetaDatos, linea.importar);
    // This local hides the member of the same name, even within its own initialiser, hence
    // this->linea.
    const QString linea = importadorLibro::lineaResumen(r, this->linea.importar);
    if (r.rechazo != importadorLibro::Rechazo::Ninguno) {
        err << linea << Qt::endl;
        return 2;
    }
    QTextStream(stdout) << linea << Qt::endl;
    return 0;
}
