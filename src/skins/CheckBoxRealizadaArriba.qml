import QtQuick
import Vertilo

// A completed mark for a dark action bar: a light ring, filled once done, between two
// separators.
CasillaImagen {
    imagenVacia: "bot_act_realizada_off"
    imagenLlena: "bot_act_realizada_on"
    decorada: true
    colorEtiqueta: "white"
    tamanoMinimo: 54
    Accessible.name: text.length > 0 ? text : (checked ? "Vía realizada" : "Vía sin realizar")
}
