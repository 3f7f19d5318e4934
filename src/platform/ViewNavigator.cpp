#include "platform/ViewNavigator.h"

#include "platform/ScreenBuilder.h"
#include "platform/ScreenController.h"
#include "platform/ScreenDataHold.h"

#include <cstdint>
#include <utility>

ViewNavigator::ViewNavigator(QString firstView, ScreenBuilder* builder, QObject* parent)
    : QObject(parent), firstView_(std::move(firstView)), builder_(builder) {
    entries_.push_back({firstView_, nullptr});
}

ViewNavigator::~ViewNavigator() {
    // Hand the last screen back without running its handler: at this point the app is going away.
    if (controller_)
        builder_->destroy(controller_, item_);
    for (Entry& e : entries_) {
        handBackKept(e);
        ScreenDataHold::release(e.data);
    }
}

QString ViewNavigator::topKind() const {
    return entries_.empty() ? QString() : entries_.back().kind;
}

QObject* ViewNavigator::topData() const {
    return entries_.empty() ? nullptr : entries_.back().data.data();
}

ScreenController* ViewNavigator::coveredView() const {
    if (!active_ || entries_.size() < 2)
        return nullptr;
    return entries_[entries_.size() - 2].keptController;
}

QObject* ViewNavigator::coveredItem() const {
    if (!active_ || entries_.size() < 2)
        return nullptr;
    return entries_[entries_.size() - 2].keptItem;
}

void ViewNavigator::setKeepsCovered(bool keep) {
    if (keepsCovered_ == keep)
        return;
    keepsCovered_ = keep;
    if (keep)
        return;
    for (Entry& e : entries_)
        handBackKept(e);
    emit coveredViewChanged();
}

void ViewNavigator::push(const QString& kind, QObject* data) {
    const bool replace = std::exchange(pressOnCovered_, false) && coveredView() && controller_;
    if (replace) {
        // The list beside opens its item where the top was: the top goes as a pop would take
        // it, and the list stays as it is, covered.
        releaseTop();
        ScreenDataHold::release(entries_.back().data);
        entries_.pop_back();
        // Whatever the list's own tap switched on, the screen it opened now shows it.
        entries_.back().keptController->setBusy(false);
    } else {
        coverTop();
    }
    ScreenDataHold::hold(data);
    entries_.push_back({kind, data});
    emit lengthChanged();
    buildTop();
    placeKept();
}

bool ViewNavigator::pop() {
    pressOnCovered_ = false;
    if (entries_.size() <= 1)
        return false;
    releaseTop();
    ScreenDataHold::release(entries_.back().data);
    entries_.pop_back();
    // The uncovered screen is built afresh, as on a narrow window; its kept one goes.
    handBackKept(entries_.back());
    emit lengthChanged();
    buildTop();
    placeKept();
    return true;
}

void ViewNavigator::popAll() {
    pressOnCovered_ = false;
    if (!active_)
        refilledWhileHidden_ = true;
    releaseTop();
    if (entries_.empty())
        return;
    for (Entry& e : entries_) {
        handBackKept(e);
        ScreenDataHold::release(e.data);
    }
    entries_.clear();
    emit lengthChanged();
    emit coveredViewChanged();
}

void ViewNavigator::activate() {
    if (active_)
        return;
    active_ = true;
    refilledWhileHidden_ = false;
    // A screen lent to another tab comes back built afresh, as any top does.
    handBackLent();
    buildTop();
    placeKept();
}

void ViewNavigator::deactivateLendingTop() {
    if (!active_)
        return;
    if (keepsCovered_ && lendsTop_ && controller_ && !entries_.empty()) {
        coverTop();
        active_ = false;
        placeKept();
        return;
    }
    deactivate();
}

QObject* ViewNavigator::lentItem() const {
    return !active_ && !entries_.empty() ? entries_.back().keptItem : nullptr;
}

void ViewNavigator::showLentItem(bool shown) {
    if (QObject* item = lentItem())
        builder_->place(item, shown ? ScreenBuilder::Place::Beside : ScreenBuilder::Place::Hidden);
}

void ViewNavigator::handBackLent() {
    if (entries_.empty() || !entries_.back().keptController)
        return;
    handBackKept(entries_.back());
}

void ViewNavigator::deactivate() {
    if (!active_)
        return;
    releaseTop();
    active_ = false;
    placeKept();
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

void ViewNavigator::coverTop() {
    if (!keepsCovered_ || !controller_ || entries_.empty()) {
        releaseTop();
        return;
    }
    ScreenController* controller = controller_;
    controller_ = nullptr;
    Entry& top = entries_.back();
    top.keptController = controller;
    top.keptItem = std::exchange(item_, nullptr);
    controller->deactivate();
    emit activeViewChanged();
}

void ViewNavigator::handBackKept(Entry& entry) {
    if (!entry.keptController)
        return;
    ScreenController* controller = std::exchange(entry.keptController, nullptr);
    QObject* item = std::exchange(entry.keptItem, nullptr);
    // Its deactivate handler ran when it was covered.
    builder_->destroy(controller, item);
}

void ViewNavigator::placeKept() {
    const std::size_t beside = active_ && entries_.size() >= 2 ? entries_.size() - 2 : SIZE_MAX;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].keptItem)
            builder_->place(entries_[i].keptItem, i == beside ? ScreenBuilder::Place::Beside
                                                              : ScreenBuilder::Place::Hidden);
    }
    emit coveredViewChanged();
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
