import QtQuick
import Vertilo

// The favourite mark of a list row: an empty or a full star, greyed when it takes no taps.
CasillaImagen {
    imagenVacia: "favoritoVacio"
    imagenLlena: "favoritoLleno"
    imagenDesactivadaVacia: "favoritoDisVacio"
    imagenDesactivadaLlena: "favoritoDisLleno"
    Accessible.name: text.length > 0 ? text
                                     : (checked ? "Quitar de favoritos" : "Añadir a favoritos")
}
