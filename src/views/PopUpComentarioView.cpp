#include "views/PopUpComentarioView.h"

#include "model/LimitesComentario.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "storage/DAO.h"

PopUpComentarioView::PopUpComentarioView(QObject* parent) : ScreenController(parent) {}

Via* PopUpComentarioView::via() const {
    return qobject_cast<Via*>(data());
}

// The author field offers the profile's name, so a returning author need not type it again;
// the anonymous profile reads as empty and leaves the field for the user to fill.
void PopUpComentarioView::creationComplete() {
    setNombre(Usuario::getInstance()->nombre());
    setBusy(false);
}

int PopUpComentarioView::largoMaximoNombre() {
    return static_cast<int>(limitesComentario::largoMaximoNombre);
}

int PopUpComentarioView::largoMaximoComentario() {
    return static_cast<int>(limitesComentario::largoMaximoComentario);
}

// A text over the service's limit would keep the comment from ever being shared, so the form
// holds no more than the service takes, whatever writes it.
void PopUpComentarioView::setNombre(const QString& v) {
    const QString recortado = limitesComentario::recortar(v, limitesComentario::largoMaximoNombre);
    if (nombre_ == recortado)
        return;
    nombre_ = recortado;
    emit nombreChanged();
}

void PopUpComentarioView::setComentario(const QString& v) {
    const QString recortado =
        limitesComentario::recortar(v, limitesComentario::largoMaximoComentario);
    if (comentario_ == recortado)
        return;
    comentario_ = recortado;
    emit comentarioChanged();
}

void PopUpComentarioView::botonComentarioClickHandler() {
    if (!comentarioValidator.validate() || !nombreValidator.validate()) {
        if (state_ != QLatin1String("error")) {
            state_ = QStringLiteral("error");
            emit stateChanged();
        }
        return;
    }
    // The rename is issued first, so the comment is stored under the name just written.
    Usuario::getInstance()->setNombre(nombre_);
    DAO::getInstance()->addComentarioAVia(via(), comentario_);
    navigator()->pop();
}

void PopUpComentarioView::botonCancelarClickHandler() {
    navigator()->pop();
}
