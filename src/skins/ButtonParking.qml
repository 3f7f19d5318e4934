import QtQuick
import Vertilo

// The skin of a button that opens a parking.
BotonImagen {
    imagen: "parking"
}
