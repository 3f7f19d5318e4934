/*
 * Rebuilds the container and its camera element at each setCamera(), using the size kept from the
 * last layout(), so either call may come first.
 */
#include "ar/CameraDisplay.h"

#include "ar/CameraElement.h"
#include "platform/MediaContainer.h"

CameraDisplay::CameraDisplay(QObject* parent) : QObject(parent) {}

void CameraDisplay::setCamera(DefaultCamera* camera) {
    // The element goes before its parent container, which would otherwise destroy it and leave
    // element_ dangling.
    delete element_;
    delete container_;
    container_ = new MediaContainer(width_, height_, this);
    element_ = new CameraElement(container_);
    container_->setElement(element_);
    element_->setCamera(camera);
    emit cameraChanged();
}

void CameraDisplay::layout(double width, double height) {
    width_ = width;
    height_ = height;
    // No rotation: the picture fills the display as it comes.
    if (container_)
        container_->setSize(width, height);
}
