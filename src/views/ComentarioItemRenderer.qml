import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// One comment on a route: its author over its text. Both come from other people or from the
// comment service, so they are shown as plain text. An own comment that the service would
// refuse is marked beside its author, since it stays on this device. It has no tap action.
Rectangle {
    id: fila
    required property QtObject objeto
    // Empty for the moment between the removal of its record and the removal of the row.
    readonly property string nombre: objeto ? objeto.nombre : ""
    readonly property string comentario: objeto ? objeto.comentario : ""
    readonly property bool noCompartido: objeto ? !objeto.compartible : false

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: Math.max(Estilo.toque, columna.implicitHeight + 12)
    color: Estilo.fondoFila
    Accessible.role: Accessible.StaticText
    Accessible.name: fila.nombre + ": " + fila.comentario
                     + (fila.noCompartido ? ". No compartido" : "")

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
            objectName: "comentario"
            width: parent.width
            text: fila.comentario
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Estilo.textoNormal
            color: Estilo.textoPrincipal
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
