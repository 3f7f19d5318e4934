/*
 * Holds a size and a borrowed element pointer; each setter stores the new state before signalling
 * and stays silent when nothing changes.
 */
#include "platform/MediaContainer.h"

MediaContainer::MediaContainer(double width, double height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {}

void MediaContainer::setSize(double width, double height) {
    if (width_ == width && height_ == height)
        return;
    width_ = width;
    height_ = height;
    emit sizeChanged();
}

void MediaContainer::setElement(QObject* element) {
    if (element_ == element)
        return;
    element_ = element;
    emit elementChanged();
}
