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

signals:
    void selectedIndexChanged();

private:
    std::vector<ViewNavigator*> tabs_;
    int selected_ = -1;
};
