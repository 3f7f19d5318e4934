#pragma once

#include "platform/ScreenBuilder.h"

#include <QPointer>
#include <QQuickItem>

#include <map>
#include <memory>

class QQmlComponent;
class QQmlEngine;

// Builds screens as a controller from the catalogue plus an item from the screen's QML file,
// laid into one container item: only one screen of the whole shell is the top one at a time. On
// a wide window the kept screen below it moves into a second container, the list pane.
class QmlScreenBuilder : public ScreenBuilder {
public:
    explicit QmlScreenBuilder(QQmlEngine& engine);
    ~QmlScreenBuilder() override;

    // The item the screens fill; until it is set, items are built without a parent item.
    void setContainer(QQuickItem* container) { container_ = container; }
    // Where a kept screen shows beside the top one.
    void setListContainer(QQuickItem* container) { lista_ = container; }

    ScreenController* createController(const QString& kind) override;
    QObject* createItem(const QString& kind, ScreenController* controller, QString& error) override;
    void destroy(ScreenController* controller, QObject* item) override;
    void place(QObject* item, Place where) override;

private:
    QQmlComponent* componente(const QString& kind);

    QQmlEngine& engine_;
    QPointer<QQuickItem> container_;
    QPointer<QQuickItem> lista_;
    std::map<QString, std::unique_ptr<QQmlComponent>> componentes_;
};
