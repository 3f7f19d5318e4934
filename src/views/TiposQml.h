#pragma once

#include "app/AplicacionVertilo.h"
#include "app/DatosView.h"
#include "model/Guia.h"
#include "model/Usuario.h"
#include "platform/ScreenController.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "storage/RescateLibro.h"
#include "storage/SQLlite.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The core library knows nothing of QML; these declarations make its app-lifetime objects
// available to the screens as singletons, and its platform types known to the QML tooling.
// Every singleton is the one instance the C++ side uses, owned by C++.

namespace tiposqml {

template <class T> T* compartido(T* instancia) {
    QJSEngine::setObjectOwnership(instancia, QJSEngine::CppOwnership);
    return instancia;
}

} // namespace tiposqml

struct DatosViewQml {
    Q_GADGET
    QML_FOREIGN(DatosView)
    QML_NAMED_ELEMENT(DatosView)
    QML_SINGLETON
public:
    static DatosView* create(QQmlEngine*, QJSEngine*) {
        return tiposqml::compartido(DatosView::getInstance());
    }
};

struct SQLliteQml {
    Q_GADGET
    QML_FOREIGN(SQLlite)
    QML_NAMED_ELEMENT(SQLlite)
    QML_SINGLETON
public:
    static SQLlite* create(QQmlEngine*, QJSEngine*) {
        return tiposqml::compartido(SQLlite::getInstance());
    }
};

// Its own singleton, not a property of the connection: the window shows it from the start, and
// reading the connection there would open the databases before the schools screen exists.
struct RescateLibroQml {
    Q_GADGET
    QML_FOREIGN(RescateLibro)
    QML_NAMED_ELEMENT(RescateLibro)
    QML_SINGLETON
public:
    static RescateLibro* create(QQmlEngine*, QJSEngine*) {
        return tiposqml::compartido(RescateLibro::getInstance());
    }
};

struct UsuarioQml {
    Q_GADGET
    QML_FOREIGN(Usuario)
    QML_NAMED_ELEMENT(Usuario)
    QML_SINGLETON
public:
    static Usuario* create(QQmlEngine*, QJSEngine*) {
        return tiposqml::compartido(Usuario::getInstance());
    }
};

struct GuiaQml {
    Q_GADGET
    QML_FOREIGN(Guia)
    QML_NAMED_ELEMENT(Guia)
    QML_SINGLETON
public:
    static Guia* create(QQmlEngine*, QJSEngine*) {
        return tiposqml::compartido(Guia::getInstance());
    }
};

// The application object exists before the first QML file is loaded.
struct AplicacionQml {
    Q_GADGET
    QML_FOREIGN(AplicacionVertilo)
    QML_NAMED_ELEMENT(Aplicacion)
    QML_SINGLETON
public:
    static AplicacionVertilo* create(QQmlEngine*, QJSEngine*) {
        return tiposqml::compartido(AplicacionVertilo::actual());
    }
};

struct ScreenControllerQml {
    Q_GADGET
    QML_FOREIGN(ScreenController)
    QML_NAMED_ELEMENT(ScreenController)
    QML_UNCREATABLE("built by its view navigator")
};

struct ViewNavigatorQml {
    Q_GADGET
    QML_FOREIGN(ViewNavigator)
    QML_NAMED_ELEMENT(ViewNavigator)
    QML_UNCREATABLE("one per tab, made by the tab shell")
};

struct TabbedShellQml {
    Q_GADGET
    QML_FOREIGN(TabbedShell)
    QML_NAMED_ELEMENT(TabbedShell)
    QML_UNCREATABLE("made by the application object")
};
