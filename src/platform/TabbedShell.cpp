#include "platform/TabbedShell.h"

#include "platform/ViewNavigator.h"

TabbedShell::TabbedShell(QObject* parent) : QObject(parent) {}

ViewNavigator* TabbedShell::addTab(const QString& firstView, ScreenBuilder* builder) {
    auto* navigator = new ViewNavigator(firstView, builder, this);
    tabs_.push_back(navigator);
    return navigator;
}

bool TabbedShell::back() {
    ViewNavigator* stack = navigator(selected_);
    if (!stack)
        return false;
    if (ScreenController* screen = stack->activeView(); screen && screen->backPressed())
        return true;
    return stack->pop();
}

ViewNavigator* TabbedShell::navigator(int index) const {
    if (index < 0 || index >= length())
        return nullptr;
    return tabs_[static_cast<std::size_t>(index)];
}

void TabbedShell::setSelectedIndex(int index) {
    if (index == selected_ || index < 0 || index >= length())
        return;
    // One screen at a time: the old tab's screen is left before the new tab's is built, so the
    // new one's creation handler is the last to set the shared view state.
    if (ViewNavigator* anterior = navigator(selected_))
        anterior->deactivate();
    selected_ = index;
    navigator(index)->activate();
    emit selectedIndexChanged();
}
