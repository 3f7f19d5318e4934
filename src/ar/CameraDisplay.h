#pragma once

#include <QObject>

class CameraElement;
class DefaultCamera;
class MediaContainer;
Q_MOC_INCLUDE("ar/CameraElement.h")
Q_MOC_INCLUDE("platform/MediaContainer.h")

// The screen element that shows a camera's picture: a media container holding one camera
// element, kept at the display's own size by every layout pass.
class CameraDisplay : public QObject {
    Q_OBJECT
    Q_PROPERTY(MediaContainer* container READ container NOTIFY cameraChanged)
    Q_PROPERTY(CameraElement* cameraElement READ cameraElement NOTIFY cameraChanged)

public:
    explicit CameraDisplay(QObject* parent = nullptr);

    // Builds the display: a container of the display's current size, and in it a camera
    // element fed by `camera`.
    void setCamera(DefaultCamera* camera);

    // The platform's layout pass: the display is now `width` by `height`.
    Q_INVOKABLE void layout(double width, double height);

    double width() const { return width_; }
    double height() const { return height_; }
    MediaContainer* container() const { return container_; }
    CameraElement* cameraElement() const { return element_; }

signals:
    void cameraChanged();

private:
    double width_ = 0;
    double height_ = 0;
    MediaContainer* container_ = nullptr;
    CameraElement* element_ = nullptr;
};
