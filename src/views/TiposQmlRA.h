#pragma once

#include "ar/CameraDisplay.h"
#include "ar/CameraElement.h"
#include "platform/MediaContainer.h"
#include "platform/OverlayElement.h"
#include "platform/OverlayModel.h"

#include <QtQml/qqmlregistration.h>

// The augmented-reality screen's platform and engine types, known to QML by name so its file
// can bind to them; all are made by C++.

struct OverlayElementQml {
    Q_GADGET
    QML_FOREIGN(OverlayElement)
    QML_NAMED_ELEMENT(OverlayElement)
    QML_UNCREATABLE("made by the augmented-reality engine")
};

struct CameraDisplayQml {
    Q_GADGET
    QML_FOREIGN(CameraDisplay)
    QML_NAMED_ELEMENT(CameraDisplay)
    QML_UNCREATABLE("held by the augmented-reality screen")
};

struct CameraElementQml {
    Q_GADGET
    QML_FOREIGN(CameraElement)
    QML_NAMED_ELEMENT(CameraElement)
    QML_UNCREATABLE("made by its camera display")
};

struct MediaContainerQml {
    Q_GADGET
    QML_FOREIGN(MediaContainer)
    QML_NAMED_ELEMENT(MediaContainer)
    QML_UNCREATABLE("made by its camera display")
};

struct OverlayModelQml {
    Q_GADGET
    QML_FOREIGN(OverlayModel)
    QML_NAMED_ELEMENT(OverlayModel)
    QML_UNCREATABLE("held by the augmented-reality screen")
};
