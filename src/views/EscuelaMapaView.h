#pragma once

#include "views/VistaMapa.h"

#include <QtQml/qqmlregistration.h>

class Escuela;
Q_MOC_INCLUDE("model/Escuela.h")

// The map of one school: a marker per sector that the school screen loaded, and the device's
// position. Like the school screen it works on the guide's own school of the data object's id,
// so a school reached from the favourites shows its sectors too.
class EscuelaMapaView : public VistaMapa {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(Escuela* escuela READ escuela CONSTANT)

public:
    explicit EscuelaMapaView(QObject* parent = nullptr);

    void creationComplete() override { escuelaMapaViewCreationCompleteHandler(); }
    void deactivate() override { EscuelaMapaViewDeactivateHandler(); }

    void escuelaMapaViewCreationCompleteHandler();
    void EscuelaMapaViewDeactivateHandler();

    Q_INVOKABLE void botonSubirNivelClickHandler();
    Q_INVOKABLE void botonListadoClickHandler();

    // The guide's school with the data object's id; null when the guide holds none.
    Escuela* escuela() const;

protected:
    void myGraphicsLayerClickHandler(Graphic* grafico, QObject* atributos) override;
};
