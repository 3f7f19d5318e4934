#pragma once

#include <QObject>

class ViewNavigator;
Q_MOC_INCLUDE("platform/ViewNavigator.h")

// The controller of one built screen: what the screen's item binds to, and what model code
// reaches through the current-screen reference. It exists while its screen is the visible
// screen of its tab (on a wide window also while it shows beside the top as a list, already
// left); the navigator makes a new one each time the screen becomes the top again.
class ScreenController : public QObject {
    Q_OBJECT
    // Every screen has a busy indicator that is on while it loads; rows and model code switch it
    // through the current screen, whatever its kind.
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(QObject* data READ data CONSTANT)
    Q_PROPERTY(ViewNavigator* navigator READ navigator CONSTANT)

public:
    explicit ScreenController(QObject* parent = nullptr);

    // Called once by the navigator, before the item is built, so bindings see both from the start.
    void attach(ViewNavigator* navigator, QObject* data);

    // The creation and deactivate handlers of the screen kind.
    virtual void creationComplete() {}
    virtual void deactivate() {}
    // The platform's back action reaches the screen first; a screen that uses it up (closing
    // something it shows over itself) returns true, and its stack is left as it is.
    virtual bool backPressed() { return false; }

    bool busy() const { return busy_; }
    void setBusy(bool busy);
    QObject* data() const { return data_; }
    ViewNavigator* navigator() const { return navigator_; }

signals:
    void busyChanged();

private:
    bool busy_ = true;
    QObject* data_ = nullptr;
    ViewNavigator* navigator_ = nullptr;
};
