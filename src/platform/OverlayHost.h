#pragma once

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
    // A part of the screen that shows a text of its own, which labels must leave clear.
    virtual QRectF overlayKeepClear() const { return {}; }
};
