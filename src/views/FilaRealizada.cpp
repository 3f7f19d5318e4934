#include "views/FilaRealizada.h"

#include "model/Escalada.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "storage/DAO.h"
#include "views/PestanaGuia.h"

void FilaRealizada::setVia(QObject* objeto) {
    auto* via = qobject_cast<Via*>(objeto);
    if (via_ == via)
        return;
    via_ = via;
    emit viaChanged();
}

void FilaRealizada::realizadoItemRendererClickHandler(bool enIconoFavorita) {
    if (!via_)
        return;
    if (!enIconoFavorita) {
        PestanaGuia::abrir(QStringLiteral("ViaView"), via_);
        return;
    }
    if (via_->favorito())
        Usuario::getInstance()->eliminarViaDeFavoritas(via_->id());
    else
        DAO::getInstance()->addFavoritoAVia(via_);
}

void FilaRealizada::botonEliminarClickHandler() {
    if (via_ && via_->escalada())
        Usuario::getInstance()->eliminarEscalada(via_->escalada()->id());
}
