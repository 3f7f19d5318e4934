import QtQuick
import QtQuick.Controls
import Vertilo

// The ordinary text button, drawn as stacked rounded layers whose gradients follow the
// interaction state. The fill takes the theme's chrome colour; label and icon keep their own.
Button {
    id: boton
    // The picture beside the label, by name; `icon.source` is shown when no name is given.
    property string imagen
    // A light round plate behind the picture, for pictures drawn for light backgrounds.
    property bool placaImagen: false
    property color colorCromo: Estilo.primario
    property color colorEtiqueta: "white"
    property real cornerRadius: 4
    // The radius the layers last got; they start at 2 and follow `cornerRadius` on the next
    // layout pass.
    property real radioRecordado: 2
    readonly property int tamanoMinimo: 21
    readonly property string estado: !enabled ? "disabled" : down ? "down" : hovered ? "over" : "up"

    // The greys of the state table are drawn for a neutral chrome of #cccccc; another chrome
    // shifts every channel by its distance from that grey.
    function tenido(gris) {
        const g = Qt.color(gris)
        const ajusta = (v, c) => Math.max(0, Math.min(1, v + c - 0.8))
        return Qt.rgba(ajusta(g.r, colorCromo.r), ajusta(g.g, colorCromo.g),
                       ajusta(g.b, colorCromo.b), 1)
    }

    function updateDisplayList() {
        if (cornerRadius !== radioRecordado) {
            radioRecordado = cornerRadius
            for (const capa of [shadow, fill, lowlight, highlight, border])
                capa.radio = radioRecordado
        }
        for (const carga of [cargaHighlightStroke, cargaHldownstroke1, cargaHldownstroke2]) {
            if (carga.item)
                carga.item.radio = radioRecordado
        }
        const w = capas.width
        const h = capas.height
        colocar(shadow, -1, -1, w + 2, h + 2)
        for (const capa of [fill, lowlight, highlight, cargaHighlightStroke, cargaHldownstroke1])
            colocar(capa, 1, 1, w - 2, h - 2)
        colocar(cargaHldownstroke2, 2, 2, w - 4, h - 4)
        colocar(border, 0, 0, w, h)
    }
    function colocar(capa, x, y, w, h) {
        capa.x = x
        capa.y = y
        capa.width = Math.max(0, w)
        capa.height = Math.max(0, h)
    }
    function pedirPasada() {
        Qt.callLater(updateDisplayList)
    }

    implicitWidth: Math.max(tamanoMinimo, Estilo.toque, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(tamanoMinimo, Estilo.toque, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font.bold: true
    font.pixelSize: Estilo.textoNormal
    Accessible.role: Accessible.Button
    Accessible.name: text

    onWidthChanged: pedirPasada()
    onHeightChanged: pedirPasada()
    onEstadoChanged: pedirPasada()
    onCornerRadiusChanged: pedirPasada()
    Component.onCompleted: pedirPasada()

    background: Item {
        id: capas
        implicitWidth: boton.tamanoMinimo
        implicitHeight: boton.tamanoMinimo

        CapaRedondeada {
            id: shadow
            objectName: "shadow"
            arriba: Qt.rgba(0, 0, 0, 0.01)
            abajo: Qt.rgba(0, 0, 0, 0.07)
        }
        CapaRedondeada {
            id: fill
            objectName: "fill"
            arriba: boton.tenido("#ffffff")
            abajo: boton.tenido("#d8d8d8")
        }
        CapaRedondeada {
            id: lowlight
            objectName: "lowlight"
            arriba: Qt.rgba(0, 0, 0, 0)
            abajo: Qt.rgba(0, 0, 0, 0.08)
        }
        CapaRedondeada {
            id: highlight
            objectName: "highlight"
            arriba: Qt.rgba(1, 1, 1, 0.33)
            abajo: Qt.rgba(1, 1, 1, 0)
        }
        Loader {
            id: cargaHighlightStroke
            active: boton.estado !== "down"
            sourceComponent: TrazoRedondeado {
                objectName: "highlightStroke"
                arriba: altoTrazo.arriba
                abajo: altoTrazo.abajo
            }
        }
        Loader {
            id: cargaHldownstroke1
            active: boton.estado === "down"
            sourceComponent: TrazoRedondeado {
                objectName: "hldownstroke1"
                arriba: Qt.rgba(0, 0, 0, 0.25)
                abajo: Qt.rgba(0, 0, 0, 0.07)
            }
        }
        Loader {
            id: cargaHldownstroke2
            active: boton.estado === "down"
            sourceComponent: TrazoRedondeado {
                objectName: "hldownstroke2"
                arriba: Qt.rgba(0, 0, 0, 0.09)
                abajo: Qt.rgba(0, 0, 0, 0.03)
            }
        }
        TrazoRedondeado {
            id: border
            objectName: "border"
            arriba: Qt.rgba(0, 0, 0, 0.5625)
            abajo: Qt.rgba(0, 0, 0, 0.75)
        }
    }

    contentItem: Item {
        implicitWidth: fila.implicitWidth
        implicitHeight: fila.implicitHeight
        Row {
            id: fila
            anchors.centerIn: parent
            spacing: 6
            Item {
                anchors.verticalCenter: parent.verticalCenter
                visible: boton.imagen.length > 0
                width: dibujo.width + (boton.placaImagen ? 6 : 0)
                height: dibujo.height + (boton.placaImagen ? 6 : 0)
                Rectangle {
                    anchors.fill: parent
                    visible: boton.placaImagen
                    radius: width / 2
                    color: "#f4f1ea"
                }
                Imagen {
                    id: dibujo
                    anchors.centerIn: parent
                    nombre: boton.imagen
                }
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                visible: boton.imagen.length === 0 && source.toString().length > 0
                source: boton.imagen.length === 0 ? boton.icon.source : ""
                width: implicitWidth / Aplicacion.escalaImagenes
                height: implicitHeight / Aplicacion.escalaImagenes
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: boton.text
                textFormat: Text.PlainText
                font: boton.font
                color: boton.colorEtiqueta
            }
        }
    }

    // The highlight stroke's entries, kept outside it because it comes and goes.
    QtObject {
        id: altoTrazo
        property color arriba: Qt.rgba(1, 1, 1, 0.6)
        property color abajo: Qt.rgba(1, 1, 1, 0.12)
    }

    state: estado
    states: [
        State {
            name: "up"
        },
        State {
            name: "over"
            PropertyChanges {
                target: fill
                arriba: boton.tenido("#bbbdbd")
                abajo: boton.tenido("#9fa0a1")
            }
            PropertyChanges {
                target: highlight
                arriba: Qt.rgba(1, 1, 1, 0.22)
                abajo: Qt.rgba(1, 1, 1, 0.22)
            }
            PropertyChanges {
                target: altoTrazo
                arriba: Qt.rgba(1, 1, 1, 0.22)
                abajo: Qt.rgba(1, 1, 1, 0.22)
            }
        },
        State {
            name: "down"
            PropertyChanges {
                target: shadow
                arriba: Qt.rgba(1, 1, 1, 0)
                abajo: Qt.rgba(1, 1, 1, 0.5)
            }
            PropertyChanges {
                target: fill
                arriba: boton.tenido("#aaaaaa")
                abajo: boton.tenido("#929496")
            }
            PropertyChanges {
                target: highlight
                arriba: Qt.rgba(1, 1, 1, 0.12)
                abajo: Qt.rgba(1, 1, 1, 0.12)
            }
            PropertyChanges {
                target: border
                arriba: Qt.rgba(0, 0, 0, 0.6375)
                abajo: Qt.rgba(0, 0, 0, 0.85)
            }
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
