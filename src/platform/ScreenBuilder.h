#pragma once

#include <QString>

class QObject;
class ScreenController;

// Makes the two halves of a screen for a view navigator: the controller and the item that shows
// it. The navigator stays free of any rendering; the app supplies a builder of QML items, the
// tests one that records what it was asked.
class ScreenBuilder {
public:
    virtual ~ScreenBuilder() = default;

    // A new controller for a screen of this kind, or null when the kind is unknown.
    virtual ScreenController* createController(const QString& kind) = 0;

    // The item that shows `controller`; null, with `error` set, when it cannot be built.
    virtual QObject* createItem(const QString& kind, ScreenController* controller,
                                QString& error) = 0;

    // Where a kept screen's item shows (see ViewNavigator): beside the top screen, as the list
    // it was opened from, or nowhere until it is needed again or handed back.
    enum class Place { Beside, Hidden };
    virtual void place(QObject* item, Place where) {
        (void)item;
        (void)where;
    }

    // The screen has left the view: both halves are handed back. The builder decides when the
    // memory goes, since calls that the screen queued may still be waiting to run.
    virtual void destroy(ScreenController* controller, QObject* item) = 0;
};
