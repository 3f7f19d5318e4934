import QtQuick
import Vertilo

// The skin of a logged ascent's delete button, on a light list row: a dark caption, if any.
BotonImagen {
    imagen: "eliminarRealizada"
    colorEtiqueta: Estilo.textoPrincipal
}
