import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// One comment on a route: its author and date over its text. Both come from other people or from the
// comment service, so they are shown as plain text. An own comment that the service would
// refuse is marked beside its author, since it stays on this device. It has no tap action.
// A comment may run to thousands of characters: it shows its first lines, and "Leer más"
// opens the rest in place, so one comment cannot push every other one off the screen.
Rectangle {
    id: fila
    required property QtObject objeto
    // Empty for the moment between the removal of its record and the removal of the row.
    readonly property string nombre: objeto ? objeto.nombre : ""
    readonly property string comentario: objeto ? objeto.comentario : ""
    readonly property bool noCompartido: objeto ? !objeto.compartible : false
    // An own comment has the day it was written; a shared one the day it was stored here.
    readonly property string fecha: !objeto ? ""
                                    : objeto.fecha.length > 0 ? objeto.fecha
                                                               : objeto.fechaActualizacion
    readonly property int lineasCerrado: 6
    property bool abierto: false

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: Math.max(Estilo.toque, columna.implicitHeight + 12)
    color: Estilo.fondoFila
    Accessible.role: Accessible.StaticText
    Accessible.name: fila.nombre + (fila.fecha.length > 0 ? ", " + fila.fecha : "") + ": "
                     + fila.comentario + (fila.noCompartido ? ". No compartido" : "")

    Column {
        id: columna
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 2

        RowLayout {
            width: parent.width
            spacing: 8
            Label {
                objectName: "nombre"
                Layout.fillWidth: true
                // The anonymous profile's comments carry no name.
                text: fila.nombre.length > 0 ? fila.nombre : "Anónimo"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Estilo.textoPequeno
                font.bold: true
                color: Estilo.primario
            }
            Label {
                objectName: "fecha"
                visible: fila.fecha.length > 0
                text: fila.fecha
                textFormat: Text.PlainText
                font.pixelSize: Estilo.textoPequeno
                color: Estilo.textoSecundario
            }
            Label {
                objectName: "noCompartido"
                visible: fila.noCompartido
                text: "No compartido"
                textFormat: Text.PlainText
                font.pixelSize: Estilo.textoPequeno
                font.bold: true
                color: Estilo.error
            }
        }
        Label {
            id: textoComentario
            objectName: "comentario"
            width: parent.width
            text: fila.comentario
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: fila.abierto ? 2147483647 : fila.lineasCerrado
            elide: fila.abierto ? Text.ElideNone : Text.ElideRight
            font.pixelSize: Estilo.textoNormal
            color: Estilo.textoPrincipal
        }
        Button {
            id: leerMas
            objectName: "leerMas"
            visible: !fila.abierto && textoComentario.truncated
            // Its label in line with the text above.
            x: -leftPadding
            text: "Leer más"
            flat: true
            font.pixelSize: Estilo.textoPequeno
            font.capitalization: Font.MixedCase
            Material.foreground: Estilo.acentoSobreClaro
            Accessible.name: "Leer más del comentario"
            onClicked: fila.abierto = true
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Estilo.separador
    }
}
