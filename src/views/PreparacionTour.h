#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

struct Ajustes;
struct LineaDeOrdenes;
class QTextStream;

// What a tour run needs around the app's start. Before the application object exists (the
// platform is chosen then): the offscreen platform and a folder of the tour's own, for its
// logbook and for what Qt and the libraries below it keep between runs. Once the settings are
// read: where the pictures go, and settings that keep the tour's ascent and comment to itself.
// The folder goes when this goes, so this must outlive the application object, which closes the
// logbook as it goes.
class PreparacionTour {
public:
    // Looks at the display and the command line; with a tour to run, renders offscreen and makes
    // the folder. False, with the reason on `err`, when the folder cannot be made.
    bool antesDeLaAplicacion(int argc, char** argv, QTextStream& err);

    // The folder for the pictures (a new one, said on `err`, when there is no display and no
    // --tour) and the tour's settings in `ajustes`. The exit code when the start stops here.
    std::optional<int> ajustar(const QString& carpetaPedida, bool tourPedido, Ajustes& ajustes,
                               QTextStream& err);

    // Where the pictures go; empty when the app starts as usual.
    const QString& carpeta() const { return carpeta_; }

private:
    bool sinPantalla_ = false;
    std::optional<QTemporaryDir> datos_;
    QString carpeta_;
};
