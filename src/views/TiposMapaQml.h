#pragma once

#include "platform/GraphicsLayer.h"
#include "platform/MapItem.h"
#include "platform/MapView.h"

#include <QtQml/qqmlregistration.h>

// The map component of the platform layer, made known to the screens: the item they place,
// and the map model their controllers hand it.

struct MapItemQml {
    Q_GADGET
    QML_FOREIGN(MapItem)
    QML_NAMED_ELEMENT(MapItem)
};

struct MapViewQml {
    Q_GADGET
    QML_FOREIGN(MapView)
    QML_NAMED_ELEMENT(MapView)
    QML_UNCREATABLE("each map screen owns its map")
};

struct GraphicsLayerQml {
    Q_GADGET
    QML_FOREIGN(GraphicsLayer)
    QML_NAMED_ELEMENT(GraphicsLayer)
    QML_UNCREATABLE("each map owns its graphics layer")
};
