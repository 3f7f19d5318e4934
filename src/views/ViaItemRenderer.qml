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
    // way back, a row being torn down), and a route can be deleted before its row; the row then
    // reads an empty route instead of a null one. A function rather than a property, so every
    // binding asks for the row's route afresh instead of reading a cached reference that its
    // deletion left null.
    function viaMostrada() {
        return objeto ? objeto : {
                                     "nombre": "",
                                     "nivel": "",
                                     "longitudVia": 0,
                                     "completada": false,
                                     "favorito": false
                                 }
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 52
    padding: 0
    // Names and grades of any length are cut before they are laid out; the labels elide the rest.
    readonly property string nombre: TextoCorto.linea(fila.viaMostrada().nombre)
    readonly property string nivel: TextoCorto.linea(fila.viaMostrada().nivel)
    Accessible.name: fila.nombre + ", " + fila.nivel + ", "
                     + fila.viaMostrada().longitudVia + " metros"
                     + (fila.viaMostrada().completada ? ", realizada" : "")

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
            visible: fila.viaMostrada().completada
            checked: fila.viaMostrada().completada
        }
        Item {
            id: contenedorNombre
            objectName: "contenedorNombre"
            x: fila.viaMostrada().completada ? 84 : 42
            width: datos.x - x - 6
            height: parent.height

            Label {
                objectName: "nombre"
                anchors.fill: parent
                text: fila.nombre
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
                Layout.maximumWidth: 80
                // Clear of the length's icon, whatever the grade's width.
                Layout.rightMargin: 4
                text: fila.nivel
                elide: Text.ElideRight
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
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
                text: fila.viaMostrada().longitudVia > 0 ? fila.viaMostrada().longitudVia + " m" : "– m"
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
            checked: fila.viaMostrada().favorito
            onClicked: control.viaItemRendererClickHandler(true)
        }
    }
}
