#include "views/RealizadasView.h"

#include "app/DatosView.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"

RealizadasView::RealizadasView(QObject* parent) : ScreenController(parent) {
    Usuario* usuario = Usuario::getInstance();
    connect(usuario, &Usuario::listaViasCompletadasChanged, this, [this] {
        listaRecibida_ = true;
        emit listaViasCompletadasChanged();
    });
}

ListaObjetos* RealizadasView::listaViasCompletadas() const {
    return Usuario::getInstance()->listaViasCompletadas();
}

void RealizadasView::realizadasViewCreationCompleteHandler() {
    DatosView::getInstance()->viewActual = this;
    Usuario::getInstance()->getViasCompletadas();
    setBusy(false);
}
