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
        abrirEnLaGuia(via_);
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

// An entry stands for one ascent and lists none, but the route screen shows all of the route's
// ascents: the others are the list's other entries of the route. The entry itself is opened, so
// that its favourite mark and later ascents and deletions reach the screen and the list alike.
bool FilaRealizada::abrirEnLaGuia(Via* entrada) {
    if (!entrada)
        return false;
    entrada->recogeEscaladasDe(*Usuario::getInstance()->listaViasCompletadas());
    return PestanaGuia::abrir(QStringLiteral("ViaView"), entrada);
}
