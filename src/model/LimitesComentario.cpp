#include "model/LimitesComentario.h"

namespace limitesComentario {

bool aceptado(const QString& nombre, const QString& comentario) {
    return nombre.size() <= largoMaximoNombre && !comentario.isEmpty() &&
           comentario.size() <= largoMaximoComentario;
}

QString recortar(const QString& texto, qsizetype largoMaximo) {
    if (texto.size() <= largoMaximo)
        return texto;
    QString recortado = texto.left(largoMaximo);
    // The first half of a pair alone would reach the store as a broken character.
    if (!recortado.isEmpty() && recortado.back().isHighSurrogate())
        recortado.chop(1);
    return recortado;
}

} // namespace limitesComentario
