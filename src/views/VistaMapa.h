#pragma once

#include "platform/PantallaMapa.h"
#include "platform/ScreenController.h"

#include <QtQml/qqmlregistration.h>

class Graphic;
class MapView;
Q_MOC_INCLUDE("platform/Graphic.h")
Q_MOC_INCLUDE("platform/MapView.h")

// What the three map screens share: the map the drawing service draws on while the screen is
// current, the device marker, and the taps on the graphics layer, which each screen answers
// for the object a tapped marker carries.
class VistaMapa : public ScreenController, public PantallaMapa {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the map screens")
    Q_PROPERTY(MapView* map READ map CONSTANT)

public:
    explicit VistaMapa(QObject* parent = nullptr);

    // The region of the guide, which the school and sector maps show until the model fits the
    // map to what it drew.
    static Extent Norvaria();

    // The device marker at the GPS locator's position, without label or object, kept in
    // Usuario.marcadorMapa so that every fix moves and turns it.
    static void dibujarMarcadorGPS();

    // The map is the mode every map screen shows; its button has nothing to change.
    Q_INVOKABLE void botonMapaClickHandler() {}

protected:
    // A tap on a graphic of the layer; `atributos` is null for the device marker and its label.
    virtual void myGraphicsLayerClickHandler(Graphic* grafico, QObject* atributos) = 0;
};
