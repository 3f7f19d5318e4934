#include "views/QmlScreenBuilder.h"

#include "app/DatosView.h"
#include "platform/ScreenController.h"
#include "storage/Semaforo.h"
#include "views/CatalogoPantallas.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace {

// Holds a left screen's controller until the barrier has let through every call queued before
// it and every statement in flight: the screen's own continuation or a statement handler may
// still name the controller, and must find it alive.
class Retiro {
public:
    explicit Retiro(ScreenController* controller) : controller_(controller) {}

    void liberar() {
        DatosView* datos = DatosView::getInstance();
        if (controller_ && datos->viewActual == controller_.data())
            datos->viewActual = nullptr;
        // Later, not now: this may run inside one of the controller's own handlers.
        if (controller_)
            controller_->deleteLater();
        delete this;
    }

private:
    QPointer<ScreenController> controller_;
};

} // namespace

QmlScreenBuilder::QmlScreenBuilder(QQmlEngine& engine) : engine_(engine) {}

QmlScreenBuilder::~QmlScreenBuilder() = default;

ScreenController* QmlScreenBuilder::createController(const QString& kind) {
    const CatalogoPantallas::Fabrica fabrica = CatalogoPantallas::fabrica(kind);
    if (!fabrica)
        return nullptr;
    ScreenController* controller = fabrica();
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

QQmlComponent* QmlScreenBuilder::componente(const QString& kind) {
    auto it = componentes_.find(kind);
    if (it == componentes_.end()) {
        // Files in resources load synchronously, so the component is ready or in error here.
        auto nuevo = std::make_unique<QQmlComponent>(&engine_, CatalogoPantallas::qml(kind),
                                                     QQmlComponent::PreferSynchronous);
        it = componentes_.emplace(kind, std::move(nuevo)).first;
    }
    return it->second.get();
}

QObject* QmlScreenBuilder::createItem(const QString& kind, ScreenController* controller,
                                      QString& error) {
    QQmlComponent* c = componente(kind);
    if (!c->isReady()) {
        error = c->errorString().trimmed();
        return nullptr;
    }
    QObject* objeto = c->beginCreate(engine_.rootContext());
    if (!objeto) {
        error = c->errorString().trimmed();
        return nullptr;
    }
    c->setInitialProperties(
        objeto, {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller)}});
    auto* item = qobject_cast<QQuickItem*>(objeto);
    if (item) {
        // Parented before completion, so the item's anchors resolve against the container.
        item->setParent(container_.data());
        item->setParentItem(container_.data());
    }
    c->completeCreate();
    if (c->isError() || !item) {
        error =
            item ? c->errorString().trimmed()
                 : QStringLiteral("%1 is not an item").arg(CatalogoPantallas::qml(kind).toString());
        delete objeto;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

void QmlScreenBuilder::place(QObject* item, Place where) {
    auto* visible = qobject_cast<QQuickItem*>(item);
    if (!visible)
        return;
    if (where == Place::Hidden) {
        visible->setVisible(false);
        return;
    }
    if (lista_) {
        visible->setParent(lista_.data());
        visible->setParentItem(lista_.data());
    }
    visible->setVisible(true);
}

void QmlScreenBuilder::destroy(ScreenController* controller, QObject* item) {
    if (auto* visible = qobject_cast<QQuickItem*>(item)) {
        visible->setVisible(false);
        visible->setParentItem(nullptr);
    }
    // The item may be the sender of the tap that led here.
    if (item)
        item->deleteLater();
    if (controller)
        Semaforo::getInstance()->addCoche(new Retiro(controller), &Retiro::liberar);
}
