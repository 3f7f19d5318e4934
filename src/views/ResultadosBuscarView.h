#pragma once

#include "platform/ScreenController.h"

#include <QtQml/qqmlregistration.h>

class ListaObjetos;
Q_MOC_INCLUDE("model/ListaObjetos.h")

// The routes the last search found. The list is the search object's own, so rows appear as
// the answer arrives and change with any later search.
class ResultadosBuscarView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(ListaObjetos* resultados READ resultados CONSTANT)
    // False until the statements in flight when the screen was built have answered, so an
    // empty list reads as "nothing found" only once the search has really answered.
    Q_PROPERTY(bool respondida READ respondida NOTIFY respondidaChanged)

public:
    explicit ResultadosBuscarView(QObject* parent = nullptr);

    void creationComplete() override { resultadosBuscarViewCreationCompleteHandler(); }

    void resultadosBuscarViewCreationCompleteHandler();
    void resultadosBuscarViewCreationCompleteHandlerAux();
    // Back to the search form.
    Q_INVOKABLE void botonVolverClickHandler();
    // The sectors of the results on a map, on this tab's stack.
    Q_INVOKABLE void botonMapaClickHandler();

    ListaObjetos* resultados() const;
    bool respondida() const { return respondida_; }

signals:
    void respondidaChanged();

private:
    bool respondida_ = false;
};
