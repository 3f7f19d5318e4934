#pragma once

class QObject;

// The data objects that view stack entries keep. A model list that lets go of one of them (a
// sector reading its routes again, a logbook list reloaded) hands it here instead of deleting
// it, so a screen built again for that entry, after a back action, still finds its object. It
// is deleted once the last entry that keeps it is gone.
class ScreenDataHold {
public:
    static void hold(QObject* data);
    static void release(QObject* data);
    static bool isHeld(const QObject* data);

    // For an owner that no longer wants `data`: deleted after the current event unless an entry
    // keeps it, in which case it lives on, parentless, until released.
    static void discard(QObject* data);
};
