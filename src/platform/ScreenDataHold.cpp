#include "platform/ScreenDataHold.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace {

struct Hold {
    int count = 0;
    QMetaObject::Connection alDestruirse;
};

struct Holds {
    QHash<const QObject*, Hold> counts;
    // Discarded while held; the keeper is their parent, so none is left behind at exit.
    QPointer<QObject> keeper;
};

Holds& holds() {
    static Holds h;
    return h;
}

QObject* keeper() {
    Holds& h = holds();
    if (!h.keeper)
        h.keeper = new QObject(QCoreApplication::instance());
    return h.keeper;
}

} // namespace

void ScreenDataHold::hold(QObject* data) {
    if (!data)
        return;
    Holds& h = holds();
    if (auto it = h.counts.find(data); it != h.counts.end()) {
        ++it->count;
        return;
    }
    // An object deleted by other means must not leave its address behind for a newcomer.
    h.counts.insert(data, {1, QObject::connect(data, &QObject::destroyed, keeper(),
                                               [data] { holds().counts.remove(data); })});
}

void ScreenDataHold::release(QObject* data) {
    Holds& h = holds();
    auto it = h.counts.find(data);
    if (it == h.counts.end() || --it->count > 0)
        return;
    QObject::disconnect(it->alDestruirse);
    h.counts.erase(it);
    if (h.keeper && data->parent() == h.keeper)
        data->deleteLater();
}

bool ScreenDataHold::isHeld(const QObject* data) {
    return holds().counts.contains(data);
}

void ScreenDataHold::discard(QObject* data) {
    if (!data)
        return;
    if (isHeld(data))
        data->setParent(keeper());
    else
        data->deleteLater();
}
