import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// One logged ascent: the route's name over the climbing type and the day, the route's favourite
// mark and a button that deletes the ascent. A tap anywhere else opens the route on the guide
// tab.
ItemDelegate {
    id: fila
    required property QtObject objeto
    // Empty for the moment between a reload of the list and the removal of the row.
    readonly property string nombre: objeto ? objeto.nombre : ""
    readonly property string nivel: objeto ? objeto.nivel : ""
    readonly property QtObject escalada: objeto ? objeto.escalada : null
    // The climber's words for the type; the stored code stays in the record.
    readonly property string tipoEscalada: escalada ? escalada.nombreTipoEscalada : ""
    readonly property string fechaEscalada: escalada ? escalada.fechaEscalada : ""

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 60
    padding: 0
    leftPadding: 16
    rightPadding: 4
    Accessible.name: fila.nombre + ", " + fila.tipoEscalada + ", " + fila.fechaEscalada

    FilaRealizada {
        id: control
        via: fila.objeto
    }
    onClicked: control.realizadoItemRendererClickHandler(false)

    background: Rectangle {
        color: fila.down ? Estilo.filaPulsada : Estilo.fondoFila
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Estilo.separador
        }
    }

    contentItem: RowLayout {
        spacing: 4

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "nombre"
                    Layout.fillWidth: true
                    text: fila.nombre
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.bold: true
                    color: Estilo.textoPrincipal
                }
                Label {
                    objectName: "nivel"
                    text: fila.nivel
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoNormal
                    font.bold: true
                    color: Estilo.primario
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "tipoEscalada"
                    Layout.maximumWidth: 140
                    text: fila.tipoEscalada
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Estilo.textoPequeno
                    font.bold: true
                    color: Estilo.textoPrincipal
                }
                Label {
                    objectName: "fechaEscalada"
                    Layout.fillWidth: true
                    text: fila.fechaEscalada
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Estilo.textoPequeno
                    color: Estilo.textoSecundario
                }
            }
        }
        CheckBoxFavorita {
            objectName: "iconoFavorita"
            // The mark shows the store's answer; a tap alone does not change it.
            checkable: false
            checked: fila.objeto ? fila.objeto.favorito : false
            onClicked: control.realizadoItemRendererClickHandler(true)
        }
        ButtonEliminarRealizada {
            objectName: "botonEliminar"
            Layout.preferredHeight: Estilo.toque
            Accessible.name: "Borrar la ascensión de " + fila.nombre + " del " + fila.fechaEscalada
            onClicked: control.botonEliminarClickHandler()
        }
    }
}
