import QtQuick
import Vertilo

// A screen's title bar with its strip of action buttons beneath. Its height is a binding rather
// than a positioner's: a Column sizes itself only in the polish pass before the next frame, so a
// screen built afresh had its content laid out under the bars until then, and a tap on a row in
// that moment met the header instead.
Item {
    id: cabecera
    property alias etiqueta: barra.etiqueta
    property alias iconoSubir: barra.iconoSubir
    property alias textoSubir: barra.textoSubir
    default property alias botones: acciones.botones
    signal subir()

    implicitHeight: barra.implicitHeight + acciones.implicitHeight

    BarraTitulo {
        id: barra
        width: parent.width
        onSubir: cabecera.subir()
    }
    BarraAcciones {
        id: acciones
        y: barra.height
        width: parent.width
        height: implicitHeight
    }
}
