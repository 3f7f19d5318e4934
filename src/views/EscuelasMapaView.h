#pragma once

#include "views/VistaMapa.h"

#include <QtQml/qqmlregistration.h>

// The schools map: one marker per school of the guide, at its first parking, with the device's
// position among them. A tapped school opens the school screen.
class EscuelasMapaView : public VistaMapa {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")

public:
    explicit EscuelasMapaView(QObject* parent = nullptr);

    void creationComplete() override { escuelasMapaViewCreationCompleteHandler(); }
    void deactivate() override { EscuelasMapaViewDeactivateHandler(); }

    void escuelasMapaViewCreationCompleteHandler();
    void EscuelasMapaViewDeactivateHandler();

    Q_INVOKABLE void botonListadoClickHandler();

protected:
    void myGraphicsLayerClickHandler(Graphic* grafico, QObject* atributos) override;
};
