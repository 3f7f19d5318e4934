import QtQuick
import QtQuick.Controls
import Vertilo

// A button dressed with one picture over its caption. Pointing at it or pressing it changes
// nothing; disabled, the whole button is drawn at half opacity.
Button {
    id: boton
    property string imagen
    property color colorEtiqueta: "white"
    readonly property int tamanoMinimo: 54
    readonly property string estado: !enabled ? "disabled" : down ? "down" : hovered ? "over" : "up"

    implicitWidth: Math.max(tamanoMinimo, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(tamanoMinimo, implicitContentHeight + topPadding + bottomPadding)
    topPadding: 3
    bottomPadding: 3
    leftPadding: 8
    rightPadding: 8
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Item {}
    contentItem: Item {
        implicitWidth: columna.implicitWidth
        implicitHeight: columna.implicitHeight
        Column {
            id: columna
            anchors.centerIn: parent
            spacing: 1
            Imagen {
                id: dibujo
                objectName: "dibujo"
                anchors.horizontalCenter: parent.horizontalCenter
                nombre: boton.imagen
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                text: boton.text
                textFormat: Text.PlainText
                color: boton.colorEtiqueta
                font.pixelSize: Estilo.textoMinimo
                font.bold: true
            }
        }
    }

    state: estado
    states: [
        State {
            name: "up"
        },
        State {
            name: "over"
        },
        State {
            name: "down"
        },
        State {
            name: "disabled"
            PropertyChanges {
                target: boton
                opacity: 0.5
            }
        }
    ]
}
