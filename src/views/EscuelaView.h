#pragma once

#include "platform/ScreenController.h"

#include <QtQml/qqmlregistration.h>

class Escuela;
class TextoPorPartes;
Q_MOC_INCLUDE("model/Escuela.h")
Q_MOC_INCLUDE("views/TextoPorPartes.h")

// The school screen: one school of the guide, its route counts and its sectors. Its data object
// may be any school object with the right id (a favourites entry, a map marker): everything
// shown and loaded is the guide's own school of that id.
class EscuelaView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(Escuela* escuela READ escuela CONSTANT)
    // The school's description as the screen shows it: in pieces, since a guide may hold one of
    // any length.
    Q_PROPERTY(TextoPorPartes* descripcion READ descripcion CONSTANT)

public:
    explicit EscuelaView(QObject* parent = nullptr);

    void creationComplete() override { escuelaViewCreationCompleteHandler(); }
    void deactivate() override { EscuelaViewDeactivateHandler(); }

    void escuelaViewCreationCompleteHandler();
    void escuelaViewCreationCompleteHandlerAux();
    void EscuelaViewDeactivateHandler();

    Q_INVOKABLE void botonSubirNivelClickHandler();
    Q_INVOKABLE void botonListadoClickHandler() {}
    Q_INVOKABLE void botonMapaClickHandler();

    // The guide's school with the data object's id; null when the guide holds none.
    Escuela* escuela() const;
    // Follows the school's description from its first read on.
    TextoPorPartes* descripcion();

    // Caption of a slot of the per-grade counts: the grade as routes show it, "?" for slot 10.
    Q_INVOKABLE static QString gradoDeRanura(int ranura);

private:
    TextoPorPartes* descripcion_ = nullptr;
};
