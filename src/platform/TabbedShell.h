#pragma once

#include <QObject>
#include <QString>

#include <vector>

class ScreenBuilder;
class ViewNavigator;

// The tabbed shell: one view navigator per tab, of which only the selected one shows (and so
// builds) a screen. Nothing is selected until the first selection, so a tab's first screen is
// created only when that tab is first shown.
class TabbedShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(int length READ length CONSTANT)
    // A wide window: each tab's stack keeps its covered screens, and the one just below the top
    // shows beside it.
    Q_PROPERTY(bool twoPanes READ twoPanes WRITE setTwoPanes NOTIFY twoPanesChanged)
    // The selected tab shows a covered screen beside its top one: one of its own stack, or,
    // while its stack holds one screen opened from another tab, that tab's screen it was opened
    // from.
    Q_PROPERTY(bool listShown READ listShown NOTIFY listShownChanged)

public:
    explicit TabbedShell(QObject* parent = nullptr);

    // Adds a tab whose stack starts with `firstView`; the shell owns its navigator.
    ViewNavigator* addTab(const QString& firstView, ScreenBuilder* builder);

    int length() const { return static_cast<int>(tabs_.size()); }
    Q_INVOKABLE ViewNavigator* navigator(int index) const;

    // -1 until a tab is selected.
    int selectedIndex() const { return selected_; }
    // Hides the tab shown so far (its screen is left) and shows the one at `index`. An index
    // outside the tabs changes nothing.
    void setSelectedIndex(int index);

    // The platform's back action: offered to the selected tab's screen, then a pop of its
    // stack. False when nothing was left to go back from (the stack's first screen).
    Q_INVOKABLE bool back();

    bool twoPanes() const { return twoPanes_; }
    void setTwoPanes(bool two);
    bool listShown() const { return listShown_; }
    // A press on the screens: on the list beside the top one, or elsewhere. What the press
    // pushes then replaces the top instead of covering it.
    Q_INVOKABLE void pressed(bool onList);

signals:
    void selectedIndexChanged();
    void twoPanesChanged();
    void listShownChanged();

private:
    void updateListShown();
    void endLending();

    std::vector<ViewNavigator*> tabs_;
    int selected_ = -1;
    bool twoPanes_ = false;
    bool listShown_ = false;
    // The tab whose top screen shows beside the selected one's, if any.
    ViewNavigator* lender_ = nullptr;
};
