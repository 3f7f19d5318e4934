import QtQuick
import Vertilo

// The skin of the route screen's button that opens the ascent pop-up.
BotonImagen {
    imagen: "bot_anadirrealizada"
}
