#include "views/FavoritosView.h"

#include "app/DatosView.h"
#include "model/Usuario.h"

FavoritosView::FavoritosView(QObject* parent) : ScreenController(parent) {
    connect(Usuario::getInstance(), &Usuario::listaFavoritosChanged, this, [this] {
        listaRecibida_ = true;
        emit listaFavoritosChanged();
    });
}

ListaObjetos* FavoritosView::listaFavoritos() const {
    return Usuario::getInstance()->listaFavoritos();
}

void FavoritosView::favoritosViewCreationCompleteHandler() {
    DatosView::getInstance()->viewActual = this;
    Usuario::getInstance()->getFavoritos();
    // The list fills in when the reload has been composed; the screen is usable meanwhile.
    setBusy(false);
}
