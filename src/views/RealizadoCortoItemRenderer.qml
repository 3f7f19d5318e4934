import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// One logged ascent of the route: its climbing type and its day, and a button that deletes it.
Rectangle {
    id: fila
    required property QtObject objeto
    // Empty for the moment between the removal of its record and the removal of the row.
    // The climber's words for the type; the stored code stays in the record.
    readonly property string tipoEscalada: objeto ? objeto.nombreTipoEscalada : ""
    readonly property string fechaEscalada: objeto ? objeto.fechaEscalada : ""
    signal eliminar(var idEscalada)

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: Estilo.toque + 4
    color: Estilo.fondoFila

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        spacing: 8

        Label {
            objectName: "tipoEscalada"
            Layout.fillWidth: true
            text: fila.tipoEscalada
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Estilo.textoNormal
            font.bold: true
            color: Estilo.textoPrincipal
        }
        Label {
            objectName: "fechaEscalada"
            text: fila.fechaEscalada
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.textoSecundario
        }
        ButtonEliminarRealizada {
            objectName: "botonEliminar"
            Layout.preferredHeight: Estilo.toque
            Accessible.name: "Borrar la ascensión del " + fila.fechaEscalada
            onClicked: {
                if (fila.objeto)
                    fila.eliminar(fila.objeto.id)
            }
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
