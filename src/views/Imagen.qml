import QtQuick
import Vertilo

// One of the app's pictures, in the variant that suits the screen, taking the room its
// 160-dpi variant would take.
Image {
    property string nombre

    readonly property real escala: nombre.length > 0 ? Aplicacion.escalaImagen(nombre)
                                                     : Aplicacion.escalaImagenes

    source: nombre.length > 0 ? Aplicacion.imagen(nombre) : ""
    width: implicitWidth / escala
    height: implicitHeight / escala
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
}
