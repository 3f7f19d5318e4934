#include "platform/ViewNavigator.h"

#include "platform/ScreenBuilder.h"
#include "platform/ScreenController.h"
#include "platform/ScreenDataHold.h"

ViewNavigator::ViewNavigator(QString firstView, ScreenBuilder* builder, QObject* parent)
    : QObject(parent), firstView_(std::move(firstView)), builder_(builder) {
    entries_.push_back({firstView_, nullptr});
}

ViewNavigator::~ViewNavigator() {
    // Hand the last screen back without running its handler: at this point the app is going away.
    if (controller_)
        builder_->destroy(controller_, item_);
    for (const Entry& e : entries_)
        ScreenDataHold::release(e.data);
}

QString ViewNavigator::topKind() const {
    return entries_.empty() ? QString() : entries_.back().kind;
}

QObject* ViewNavigator::topData() const {
    return entries_.empty() ? nullptr : entries_.back().data.data();
}

void ViewNavigator::push(const QString& kind, QObject* data) {
    releaseTop();
    ScreenDataHold::hold(data);
    entries_.push_back({kind, data});
    emit lengthChanged();
    buildTop();
}

bool ViewNavigator::pop() {
    if (entries_.size() <= 1)
        return false;
    releaseTop();
    ScreenDataHold::release(entries_.back().data);
    entries_.pop_back();
    emit lengthChanged();
    buildTop();
    return true;
}

void ViewNavigator::popAll() {
    releaseTop();
    if (entries_.empty())
        return;
    for (const Entry& e : entries_)
        ScreenDataHold::release(e.data);
    entries_.clear();
    emit lengthChanged();
}

void ViewNavigator::activate() {
    if (active_)
        return;
    active_ = true;
    buildTop();
}

void ViewNavigator::deactivate() {
    if (!active_)
        return;
    releaseTop();
    active_ = false;
}

void ViewNavigator::buildTop() {
    if (!active_ || entries_.empty() || controller_)
        return;
    const Entry& top = entries_.back();
    const QString kind = top.kind;
    ScreenController* controller = builder_->createController(kind);
    if (!controller) {
        lastError_ = QStringLiteral("no screen of kind %1").arg(kind);
        emit buildFailed(kind, lastError_);
        return;
    }
    controller->attach(this, top.data);
    QString error;
    QObject* item = builder_->createItem(kind, controller, error);
    if (!item) {
        builder_->destroy(controller, nullptr);
        lastError_ = QStringLiteral("screen %1 cannot be built: %2").arg(kind, error);
        emit buildFailed(kind, lastError_);
        return;
    }
    lastError_.clear();
    controller_ = controller;
    item_ = item;
    // The handler may itself move the stack (push on creation); it then finds this screen
    // already recorded as the built one and releases it properly.
    controller->creationComplete();
    emit activeViewChanged();
}

void ViewNavigator::releaseTop() {
    if (!controller_)
        return;
    ScreenController* controller = controller_;
    QObject* item = item_;
    controller_ = nullptr;
    item_ = nullptr;
    controller->deactivate();
    builder_->destroy(controller, item);
    emit activeViewChanged();
}
