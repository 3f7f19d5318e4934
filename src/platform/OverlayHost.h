#pragma once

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
};
