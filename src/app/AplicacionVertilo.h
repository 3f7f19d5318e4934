#pragma once

#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

class ScreenBuilder;

// The application object: the five tabs, each with its own view stack, and the splash screen.
// Screens of other tabs reach the guide tab's stack `guia` through it.
class AplicacionVertilo : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewNavigator* guia READ guia CONSTANT)
    Q_PROPERTY(TabbedShell* tabs READ tabs CONSTANT)
    Q_PROPERTY(int densidad READ densidad CONSTANT)
    Q_PROPERTY(double escalaImagenes READ escalaImagenes CONSTANT)
    Q_PROPERTY(QUrl splash READ splash CONSTANT)
    Q_PROPERTY(int duracionMinimaSplash READ duracionMinimaSplash CONSTANT)
    // The tabs for the tab bar: each an object with icono, nombre and etiqueta.
    Q_PROPERTY(QVariantList pestanas READ pestanasQml CONSTANT)

public:
    struct Pestana {
        const char* primeraVista; // kind of the tab's first screen
        const char* icono;        // picture of the tab button
        const char* nombre;       // short name, for the tab's label and the tour's file names
        const char* etiqueta;     // label under the icon
    };
    // In tab order; the guide tab is index 0.
    static const QList<Pestana>& pestanas();

    // `densidad` is the screen density in dpi that picks the picture variants.
    AplicacionVertilo(ScreenBuilder* builder, int densidad, QObject* parent = nullptr);
    ~AplicacionVertilo() override;

    // The application object of this run, reachable from every screen; null before it exists.
    static AplicacionVertilo* actual();

    // Selects the guide tab, which creates its first screen.
    void arrancar();

    ViewNavigator* guia() const { return guia_; }
    TabbedShell* tabs() const { return tabs_; }
    int densidad() const { return densidad_; }
    double escalaImagenes() const;
    QUrl splash() const;
    int duracionMinimaSplash() const { return 2400; }
    QVariantList pestanasQml() const;

    // The variant of a picture that suits the screen, as an address for an image source.
    Q_INVOKABLE QUrl imagen(const QString& nombre) const;
    // What that variant's size is divided by so that it takes the room of its 160-dpi size.
    Q_INVOKABLE double escalaImagen(const QString& nombre) const;

private:
    TabbedShell* tabs_;
    ViewNavigator* guia_;
    int densidad_;
};
