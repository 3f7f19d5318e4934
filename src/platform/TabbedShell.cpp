#include "platform/TabbedShell.h"

#include "platform/ViewNavigator.h"

TabbedShell::TabbedShell(QObject* parent) : QObject(parent) {}

ViewNavigator* TabbedShell::addTab(const QString& firstView, ScreenBuilder* builder) {
    auto* navigator = new ViewNavigator(firstView, builder, this);
    navigator->setKeepsCovered(twoPanes_);
    connect(navigator, &ViewNavigator::coveredViewChanged, this, &TabbedShell::updateListShown);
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
    updateListShown();
}

void TabbedShell::setTwoPanes(bool two) {
    if (twoPanes_ == two)
        return;
    twoPanes_ = two;
    for (ViewNavigator* tab : tabs_)
        tab->setKeepsCovered(two);
    emit twoPanesChanged();
    updateListShown();
}

void TabbedShell::pressed(bool onList) {
    if (ViewNavigator* stack = navigator(selected_))
        stack->setPressOnCovered(onList && listShown_);
}

void TabbedShell::updateListShown() {
    ViewNavigator* stack = navigator(selected_);
    const bool shown = twoPanes_ && stack && stack->coveredItem();
    if (shown == listShown_)
        return;
    listShown_ = shown;
    emit listShownChanged();
}
