#include "ar/CameraElement.h"

#include "platform/DefaultCamera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoSink>

CameraElement::CameraElement(QObject* parent) : QObject(parent) {}

CameraElement::~CameraElement() {
    // The camera outlives no screen that shows it: it stops with its picture.
    if (camera_ && camera_->camera())
        camera_->camera()->stop();
}

void CameraElement::setCamera(DefaultCamera* camera) {
    camera_ = camera;
    delete session_;
    session_ = nullptr;
    surfaceWidth_ = surfaceHeight_ = nominalWidth_ = nominalHeight_ = 0;
    if (!camera) {
        emit surfaceChanged();
        return;
    }
    surfaceWidth_ = 2 * camera->captureWidth();
    surfaceHeight_ = 2 * camera->captureHeight();
    nominalWidth_ = camera->captureWidth();
    nominalHeight_ = camera->captureHeight();
    // Only a platform camera starts the platform's media back end.
    if (QCamera* c = camera->camera()) {
        session_ = new QMediaCaptureSession(this);
        session_->setCamera(c);
        c->start();
    }
    emit surfaceChanged();
}

void CameraElement::mostrarEn(QVideoSink* sink) {
    if (session_)
        session_->setVideoSink(sink);
}
