#pragma once

#include "views/VistaMapa.h"

#include <QtQml/qqmlregistration.h>

// The search results on a map: a marker per sector holding found routes, labelled with how
// many it holds, and the device's position. It lives on the search tab; a tapped sector opens
// on the guide tab, as a tapped result row does.
class ResultadosMapaView : public VistaMapa {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")

public:
    explicit ResultadosMapaView(QObject* parent = nullptr);

    void creationComplete() override { resultadosMapaViewCreationCompleteHandler(); }
    void deactivate() override { resultadosMapaViewDeactivateHandler(); }

    void resultadosMapaViewCreationCompleteHandler();
    // Once the sectors of every school of the results are loaded.
    void resultadosMapaViewCreationCompleteHandlerAux();
    void resultadosMapaViewDeactivateHandler();

    // Back to the list of results.
    Q_INVOKABLE void botonListadoClickHandler();

protected:
    void myGraphicsLayerClickHandler(Graphic* grafico, QObject* atributos) override;
};
