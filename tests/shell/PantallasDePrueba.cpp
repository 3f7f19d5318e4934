/*
 * Events are written where things happen: the screens' own handlers, place and destroy add a line
 * each, while making a controller only fills `creados` and raises `vivos`, and making an item adds
 * no event.
 */
#include "PantallasDePrueba.h"

void PantallasDePrueba::Pantalla::creationComplete() {
    registro_.eventos << QStringLiteral("crear %1 %2").arg(kind_, nombreDe(data()));
    if (registro_.alCrear) {
        // Moved out and cleared before the call, so a callback that builds another screen or sets
        // a new `alCrear` is neither run again nor wiped afterwards.
        auto f = std::move(registro_.alCrear);
        registro_.alCrear = nullptr;
        f(*this);
    }
}

QString PantallasDePrueba::nombreDe(const QObject* data) {
    return data ? data->objectName() : QStringLiteral("-");
}

ScreenController* PantallasDePrueba::createController(const QString& kind) {
    if (kind == QLatin1String("Desconocida"))
        return nullptr;
    auto* p = new Pantalla(*this, kind);
    creados.emplace_back(p);
    ++vivos;
    return p;
}

QObject* PantallasDePrueba::createItem(const QString& kind, ScreenController*, QString& error) {
    if (kind == kindQueFalla) {
        error = QStringLiteral("item roto");
        return nullptr;
    }
    auto* item = new QObject;
    item->setObjectName(kind);
    return item;
}

void PantallasDePrueba::place(QObject* item, Place where) {
    eventos << (where == Place::Beside ? QStringLiteral("al lado ") : QStringLiteral("ocultar ")) +
                   item->objectName();
}

void PantallasDePrueba::destroy(ScreenController* controller, QObject* item) {
    // Written before the deletes, while the kind can still be read.
    eventos << QStringLiteral("destruir ") + static_cast<Pantalla*>(controller)->kind();
    delete item;
    delete controller;
    --vivos;
}
