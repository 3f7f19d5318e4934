#pragma once

#include "platform/ScreenController.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class ScreenBuilder;

// The view stack of one tab: (screen kind, data object) entries, of which only the top one is
// built, and only while the tab is shown. A screen is built afresh each time it becomes the top
// (pushed, uncovered by a pop, or its tab selected) and destroyed when it stops being visible;
// between the two, the entry keeps nothing but its data object.
//
// On a wide window the stack keeps covered screens instead: a pushed-over screen is left as
// always (its deactivate handler runs), but its controller and item stay, so the screen just
// below the top can be shown beside it as the list it was opened from. Such a kept screen runs
// no handler again; when a pop makes its entry the top once more, it is handed back and the
// entry is built afresh, exactly as on a narrow window.
class ViewNavigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)
    Q_PROPERTY(QString firstView READ firstView CONSTANT)
    Q_PROPERTY(ScreenController* activeView READ activeView NOTIFY activeViewChanged)
    Q_PROPERTY(ScreenController* coveredView READ coveredView NOTIFY coveredViewChanged)

public:
    // The stack starts with one entry of kind `firstView` and no data.
    ViewNavigator(QString firstView, ScreenBuilder* builder, QObject* parent = nullptr);
    ~ViewNavigator() override;

    Q_INVOKABLE void push(const QString& kind, QObject* data = nullptr);
    // Removes the top entry; the first entry of a stack stays (false then).
    Q_INVOKABLE bool pop();
    // Removes every entry, the first one too, so a screen from elsewhere can take its place.
    Q_INVOKABLE void popAll();

    int length() const { return static_cast<int>(entries_.size()); }
    QString firstView() const { return firstView_; }
    // The top entry, built or not; an empty kind when the stack is empty.
    QString topKind() const;
    QObject* topData() const;

    // The built top screen while the tab is shown, else null.
    ScreenController* activeView() const { return controller_; }
    QObject* activeItem() const { return item_; }

    // The kept screen just below the top while the tab is shown, else null.
    ScreenController* coveredView() const;
    QObject* coveredItem() const;

    // Whether pushed-over screens are kept (a wide window). Turning it off hands every kept
    // screen back.
    bool keepsCovered() const { return keepsCovered_; }
    void setKeepsCovered(bool keep);
    // The press that leads to the next push was made on the covered screen: that push replaces
    // the top instead of covering it, as the list beside opens its item in the top's place.
    void setPressOnCovered(bool onCovered) { pressOnCovered_ = onCovered; }

    // Called by the tab shell when its tab is shown or hidden.
    bool isActive() const { return active_; }
    void activate();
    void deactivate();

    // Lending the top screen to another tab, on a wide window: a screen of this tab that opened
    // a screen of another tab (emptying that tab's stack and selecting it) stays beside what it
    // opened as its list. Leaving runs as for `deactivate`; only the screen is kept.
    bool lendsTop() const { return lendsTop_; }
    void setLendsTop(bool lends) { lendsTop_ = lends; }
    void deactivateLendingTop();
    QObject* lentItem() const;
    void showLentItem(bool shown);
    // The lent screen goes back to the builder.
    void handBackLent();
    // The stack was emptied while its tab was hidden, since the tab was last shown: another tab
    // opened a screen of it.
    bool refilledWhileHidden() const { return refilledWhileHidden_; }

    // Why the last build failed; empty after a build that worked.
    QString lastError() const { return lastError_; }

signals:
    void lengthChanged();
    void activeViewChanged();
    void coveredViewChanged();
    void buildFailed(const QString& kind, const QString& error);

private:
    struct Entry {
        QString kind;
        QPointer<QObject> data;
        // The screen built when this entry was the top, kept while it is covered.
        ScreenController* keptController = nullptr;
        QObject* keptItem = nullptr;
    };

    void buildTop();
    void releaseTop();
    // Leaves the top screen; keeps it in its entry when covered screens are kept.
    void coverTop();
    void handBackKept(Entry& entry);
    // Shows the kept screen below the top beside it, and hides every other kept one.
    void placeKept();

    const QString firstView_;
    ScreenBuilder* builder_;
    std::vector<Entry> entries_;
    bool active_ = false;
    bool keepsCovered_ = false;
    bool pressOnCovered_ = false;
    bool lendsTop_ = true;
    bool refilledWhileHidden_ = false;
    ScreenController* controller_ = nullptr;
    QObject* item_ = nullptr;
    QString lastError_;
};
