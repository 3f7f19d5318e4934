#pragma once

#include <QList>
#include <QRectF>

class OverlayElement;

// A screen that shows overlay elements above its own content, in the order they were added
// (later ones above earlier ones), and tells its size to whoever places them.
class OverlayHost {
public:
    virtual ~OverlayHost() = default;

    virtual double overlayWidth() const = 0;
    virtual double overlayHeight() const = 0;
    // Adding an element that is already shown, or removing one that is not, changes nothing.
    virtual void addOverlayElement(OverlayElement* element) = 0;
    virtual void removeOverlayElement(OverlayElement* element) = 0;
    // The elements of `before` give way to those of `after`, which then show bottom first. An
    // element in both may stay as it is shown; this plain way removes all of `before` and adds
    // all of `after`, for a screen that keeps nothing of an element it shows.
    virtual void replaceOverlayElements(const QList<OverlayElement*>& before,
                                        const QList<OverlayElement*>& after) {
        for (OverlayElement* e : before)
            removeOverlayElement(e);
        for (OverlayElement* e : after)
            addOverlayElement(e);
    }
    // A part of the screen that shows a text of its own, which labels must leave clear.
    virtual QRectF overlayKeepClear() const { return {}; }
};
