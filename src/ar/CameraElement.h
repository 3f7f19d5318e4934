#pragma once

#include "platform/DefaultCamera.h"

#include <QObject>
#include <QPointer>

class QMediaCaptureSession;
class QVideoSink;

// Turns a camera into a picture that can be shown: a video surface fed by the camera, offered
// with the nominal size of the camera's capture mode. The surface itself is the platform's
// video output, which hands in its sink when it is shown.
class CameraElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasSurface READ hasSurface NOTIFY surfaceChanged)
    Q_PROPERTY(int surfaceWidth READ surfaceWidth NOTIFY surfaceChanged)
    Q_PROPERTY(int surfaceHeight READ surfaceHeight NOTIFY surfaceChanged)
    Q_PROPERTY(int nominalWidth READ nominalWidth NOTIFY surfaceChanged)
    Q_PROPERTY(int nominalHeight READ nominalHeight NOTIFY surfaceChanged)

public:
    explicit CameraElement(QObject* parent = nullptr);
    ~CameraElement() override;

    // Builds the video surface: twice the capture size, fed by the camera.
    void setCamera(DefaultCamera* camera);
    DefaultCamera* camera() const { return camera_; }

    // A camera without a platform device has the surface's size but no frames to feed it.
    bool hasSurface() const { return surfaceWidth_ > 0; }
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }
    int nominalWidth() const { return nominalWidth_; }
    int nominalHeight() const { return nominalHeight_; }

    // Where the camera's frames go: the sink of the output item that shows them.
    Q_INVOKABLE void mostrarEn(QVideoSink* sink);

signals:
    void surfaceChanged();

private:
    QPointer<DefaultCamera> camera_;
    QMediaCaptureSession* session_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    int nominalWidth_ = 0;
    int nominalHeight_ = 0;
};
