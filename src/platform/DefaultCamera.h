#pragma once

#include <QCamera>
#include <QCameraDevice>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// The device's default camera with the capture mode and the quality the screen asks for. The
// platform's camera offers no picture-quality setting for a live picture, so that one is only
// kept. Tests replace the lookup, so no platform media back end starts in them.
class DefaultCamera : public QObject {
    Q_OBJECT
    Q_PROPERTY(int captureWidth READ captureWidth CONSTANT)
    Q_PROPERTY(int captureHeight READ captureHeight CONSTANT)

public:
    // The default camera, or null when the device has none.
    static DefaultCamera* take(QObject* parent = nullptr);

    // The device's camera, if it has one; by default the platform is asked. A lookup may
    // answer with a null device: a camera without a picture, for tests.
    using Lookup = std::function<std::optional<QCameraDevice>()>;
    static void replaceLookup(Lookup lookup);

    // The capture format nearest to this size and rate that the camera offers is used.
    void setMode(int width, int height, double framesPerSecond);
    // Bandwidth in bytes per second (0 for no limit) and picture quality from 0 to 100.
    void setQuality(int bandwidth, int quality);

    int captureWidth() const { return width_; }
    int captureHeight() const { return height_; }
    double framesPerSecond() const { return framesPerSecond_; }
    int bandwidth() const { return bandwidth_; }
    int quality() const { return quality_; }
    // The platform's camera; null for a null device.
    QCamera* camera() const { return camera_; }

private:
    explicit DefaultCamera(QObject* parent);

    QPointer<QCamera> camera_;
    int width_ = 0;
    int height_ = 0;
    double framesPerSecond_ = 0;
    int bandwidth_ = 0;
    int quality_ = 0;
};
