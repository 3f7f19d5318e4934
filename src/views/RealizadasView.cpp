#include "views/RealizadasView.h"

#include "app/DatosView.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"

#include <QSet>

RealizadasView::RealizadasView(QObject* parent) : ScreenController(parent) {
    Usuario* usuario = Usuario::getInstance();
    connect(usuario, &Usuario::listaViasCompletadasChanged, this, [this] {
        listaRecibida_ = true;
        emit listaViasCompletadasChanged();
    });
    connect(usuario, &Usuario::listaViasFavoritasChanged, this, &RealizadasView::marcarFavoritas);
}

ListaObjetos* RealizadasView::listaViasCompletadas() const {
    return Usuario::getInstance()->listaViasCompletadas();
}

void RealizadasView::realizadasViewCreationCompleteHandler() {
    DatosView::getInstance()->viewActual = this;
    Usuario::getInstance()->getViasCompletadas();
    setBusy(false);
}

void RealizadasView::marcarFavoritas() {
    Usuario* usuario = Usuario::getInstance();
    QSet<qint64> favoritas;
    for (QObject* o : usuario->listaViasFavoritas()->objetos())
        favoritas.insert(static_cast<Via*>(o)->id());
    for (QObject* o : usuario->listaViasCompletadas()->objetos()) {
        auto* via = static_cast<Via*>(o);
        via->setFavorito(favoritas.contains(via->id()));
    }
}
