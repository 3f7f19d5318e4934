#include "views/VentanaPrincipal.h"

#include "platform/ViewNavigator.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

VentanaPrincipal::VentanaPrincipal(int densidad)
    : constructor_(motor_),
      aplicacion_(std::make_unique<AplicacionVertilo>(&constructor_, densidad)) {
    // Where the app's own module lies in the resources, for Qt versions that do not look there.
    motor_.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

VentanaPrincipal::~VentanaPrincipal() {
    // The stacks hand their screens back to the builder, whose engine is still alive here, and
    // the screens go now: no event loop will run again to delete them later.
    aplicacion_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool VentanaPrincipal::abrir(QString& error) {
    QStringList avisos;
    const QMetaObject::Connection conexion = QObject::connect(
        &motor_, &QQmlEngine::warnings, &motor_, [&avisos](const QList<QQmlError>& lista) {
            for (const QQmlError& e : lista)
                avisos << e.toString();
        });
    motor_.load(QUrl(QStringLiteral("qrc:/qt/qml/Vertilo/Main.qml")));
    QObject::disconnect(conexion);
    if (motor_.rootObjects().isEmpty()) {
        error = QStringLiteral("the main window cannot be loaded: ") + avisos.join(u'\n');
        return false;
    }
    ventana_ = qobject_cast<QQuickWindow*>(motor_.rootObjects().constFirst());
    auto* contenido =
        ventana_ ? ventana_->findChild<QQuickItem*>(QStringLiteral("contenido")) : nullptr;
    if (!contenido) {
        error = QStringLiteral("the main window has no screen container");
        return false;
    }
    constructor_.setContainer(contenido);
    constructor_.setListContainer(ventana_->findChild<QQuickItem*>(QStringLiteral("panelLista")));
    aplicacion_->arrancar();
    ViewNavigator* guia = aplicacion_->guia();
    if (!guia->activeView()) {
        error = guia->lastError();
        return false;
    }
    return true;
}

bool VentanaPrincipal::splashTerminado() const {
    return ventana_ && ventana_->property("splashTerminado").toBool();
}
