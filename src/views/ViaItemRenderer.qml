import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// One route in a list: its number, the completed mark when it is done, its name, grade and
// length, and its favourite mark. A tap on the mark only toggles the favourite.
ItemDelegate {
    id: fila
    required property QtObject objeto
    required property int index
    // The list can clear its routes while a row still shows (a sector screen rebuilt on the
    // way back); the row then reads this empty route instead of a null one.
    readonly property QtObject datos: objeto ? objeto : sinVia
    QtObject {
        id: sinVia
        readonly property string nombre: ""
        readonly property string nivel: ""
        readonly property real longitudVia: 0
        readonly property bool completada: false
        readonly property bool favorito: false
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 52
    padding: 0
    Accessible.name: fila.datos.nombre + ", " + fila.datos.nivel + ", "
                     + fila.datos.longitudVia + " metros"
                     + (fila.datos.completada ? ", realizada" : "")

    FilaVia {
        id: control
        via: fila.objeto
    }
    onClicked: control.viaItemRendererClickHandler(false)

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

    contentItem: Item {
        Label {
            objectName: "numero"
            width: 42
            anchors.verticalCenter: parent.verticalCenter
            text: fila.index + 1
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.textoSecundario
        }
        CheckBoxRealizada {
            objectName: "marcaRealizada"
            // A mark that only shows, never a touch target.
            enabled: false
            x: 42
            anchors.verticalCenter: parent.verticalCenter
            visible: fila.datos.completada
            checked: fila.datos.completada
        }
        Item {
            id: contenedorNombre
            objectName: "contenedorNombre"
            x: fila.datos.completada ? 84 : 42
            width: datos.x - x - 6
            height: parent.height

            Label {
                objectName: "nombre"
                anchors.fill: parent
                text: fila.datos.nombre
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Estilo.textoNormal
                font.bold: true
                color: Estilo.textoPrincipal
            }
        }
        RowLayout {
            id: datos
            anchors.right: favorita.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Label {
                objectName: "nivel"
                Layout.minimumWidth: 34
                text: fila.datos.nivel
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Estilo.textoNormal
                font.bold: true
                color: Estilo.primario
            }
            Imagen {
                nombre: "metros"
            }
            Label {
                objectName: "longitud"
                Layout.minimumWidth: 38
                text: fila.datos.longitudVia > 0 ? fila.datos.longitudVia + " m" : "– m"
                textFormat: Text.PlainText
                font.pixelSize: Estilo.textoPequeno
                color: Estilo.textoPrincipal
            }
        }
        CheckBoxFavorita {
            id: favorita
            objectName: "iconoFavorita"
            // The mark shows the stored value; a tap asks the store, which answers with it.
            checkable: false
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: fila.datos.favorito
            onClicked: control.viaItemRendererClickHandler(true)
        }
    }
}
