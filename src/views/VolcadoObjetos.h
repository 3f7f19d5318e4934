#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;
class QQuickWindow;
class QRectF;
class VentanaPrincipal;

// What the window shows, written down for a program that drives the real window from outside
// with input events (the window test under an X server of its own): after each frame, the
// window's place on the screen, the current screen's kind and every named item a user can see,
// with its rectangle in screen coordinates, whether it takes input, and its text. The file is
// replaced whole and only when something changed, so a reader never sees half of it.
//
// One line each, fields separated by tabs:
//   ventana <x> <y> <width> <height>
//   pantalla <class of the current screen's controller>
//   objeto <objectName> <x> <y> <width> <height> <enabled 1|0> <text>
class VolcadoObjetos : public QObject {
public:
    // `pantallaActual` gives the controller of the screen on view.
    VolcadoObjetos(QQuickWindow* ventana, QString ruta, std::function<QObject*()> pantallaActual);

    // Writes what `ventana` shows to `ruta` after every frame from now on, the screen on view
    // being the selected tab's; false, with nothing set up, when the file cannot be written.
    static bool seguir(VentanaPrincipal& ventana, const QString& ruta);

    // The text that would be written now.
    QString texto() const;
    // Writes the file when its text changed; false when it cannot be written.
    bool volcar();

private:
    void anotar(QQuickItem* item, const QRectF& recorte, QStringList& lineas) const;

    QQuickWindow* ventana_;
    QString ruta_;
    std::function<QObject*()> pantallaActual_;
    QString escrito_;
};
