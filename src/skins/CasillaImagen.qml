import QtQuick
import QtQuick.Controls
import Vertilo

// A check box dressed with pictures. Its base picture is the selected one, so pressing an
// unselected box already shows it selected; the unselected and the disabled states name their
// picture. It shows its value only through the selected states.
CheckBox {
    id: caja
    property string imagenVacia
    property string imagenLlena
    property string imagenDesactivadaVacia: imagenVacia
    property string imagenDesactivadaLlena: imagenLlena
    property real opacidadDesactivada: 0.5
    // The two action-bar skins frame their picture with the dot-and-line separator.
    property bool decorada: false
    property color colorEtiqueta: Estilo.textoPrincipal
    property int tamanoMinimo: Estilo.toque
    readonly property string estado: {
        const base = !enabled ? "disabled" : down ? "down" : hovered ? "over" : "up"
        return checked ? base + "AndSelected" : base
    }

    implicitWidth: Math.max(tamanoMinimo, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(tamanoMinimo, implicitContentHeight + topPadding + bottomPadding)
    padding: 0
    // The label takes no focus decoration.
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: text

    indicator: null
    background: Item {}
    contentItem: Item {
        implicitWidth: fila.implicitWidth
        implicitHeight: fila.implicitHeight
        Row {
            id: fila
            anchors.centerIn: parent
            spacing: 4
            Imagen {
                anchors.verticalCenter: parent.verticalCenter
                visible: caja.decorada
                nombre: caja.decorada ? "puntoLinea" : ""
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Imagen {
                    id: dibujo
                    objectName: "dibujo"
                    anchors.horizontalCenter: parent.horizontalCenter
                    nombre: caja.imagenLlena
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: text.length > 0
                    text: caja.text
                    textFormat: Text.PlainText
                    color: caja.colorEtiqueta
                    font.pixelSize: Estilo.textoMinimo
                    font.bold: true
                }
            }
            Imagen {
                anchors.verticalCenter: parent.verticalCenter
                visible: caja.decorada
                nombre: caja.decorada ? "puntoLinea" : ""
                mirror: true
            }
        }
    }

    state: estado
    states: [
        State {
            name: "up"
            PropertyChanges {
                target: dibujo
                nombre: caja.imagenVacia
            }
        },
        State {
            name: "over"
            PropertyChanges {
                target: dibujo
                nombre: caja.imagenVacia
            }
        },
        State {
            name: "down"
        },
        State {
            name: "disabled"
            PropertyChanges {
                target: dibujo
                nombre: caja.imagenDesactivadaVacia
            }
            PropertyChanges {
                target: caja
                opacity: caja.opacidadDesactivada
            }
        },
        State {
            name: "upAndSelected"
        },
        State {
            name: "overAndSelected"
        },
        State {
            name: "downAndSelected"
        },
        State {
            name: "disabledAndSelected"
            PropertyChanges {
                target: dibujo
                nombre: caja.imagenDesactivadaLlena
            }
            PropertyChanges {
                target: caja
                opacity: caja.opacidadDesactivada
            }
        }
    ]
}
