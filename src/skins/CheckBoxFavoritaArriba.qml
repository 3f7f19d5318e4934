import QtQuick
import Vertilo

// The favourite mark of a dark action bar: a light star between two separators.
CasillaImagen {
    imagenVacia: "bot_act_favorita_off"
    imagenLlena: "bot_act_favorita_on"
    decorada: true
    colorEtiqueta: "white"
    tamanoMinimo: 54
    Accessible.name: text.length > 0 ? text
                                     : (checked ? "Quitar de favoritos" : "Añadir a favoritos")
}
