import QtQuick
import Vertilo

// The completed mark of a route row. It only shows, so it is drawn at full opacity even when it
// takes no taps.
CasillaImagen {
    imagenVacia: "realizadaVacio"
    imagenLlena: "realizadaLleno"
    opacidadDesactivada: 1
    tamanoMinimo: 42
    Accessible.name: text.length > 0 ? text : (checked ? "Vía realizada" : "Vía sin realizar")
}
