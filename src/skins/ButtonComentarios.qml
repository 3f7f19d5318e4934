import QtQuick
import Vertilo

// The skin of the route screen's comments button.
BotonImagen {
    imagen: "bot_comentarios"
}
