import QtQuick
import QtQuick.Controls
import Vertilo

// The augmented-reality tab: the camera picture filling the screen under the title, and over it
// one picture and one name label per route within 200 m, placed by the engine.
Page {
    id: pagina
    required property ARView controller

    anchors.fill: parent
    title: "ESCUELA"
    header: BarraTitulo {
        etiqueta: "Realidad aumentada"
    }

    Item {
        id: vista
        objectName: "vistaRA"
        anchors.fill: parent
        clip: true

        function medir() { pagina.controller.setTamano(width, height) }
        Component.onCompleted: medir()
        onWidthChanged: medir()
        onHeightChanged: medir()

        Rectangle {
            anchors.fill: parent
            color: "#1c1c1c"
        }

        // The camera display; the platform's layout pass keeps its container at its size.
        Item {
            id: display
            objectName: "cameraDisplay"
            anchors.fill: parent

            function maquetar() { pagina.controller.cameraDisplay.layout(width, height) }
            Component.onCompleted: maquetar()
            onWidthChanged: maquetar()
            onHeightChanged: maquetar()

            Loader {
                objectName: "imagenCamara"
                active: pagina.controller.hayCamara
                source: "ImagenCamara.qml"
                onLoaded: item.display = pagina.controller.cameraDisplay
            }
        }

        Label {
            objectName: "sinCamara"
            visible: !pagina.controller.hayCamara
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 12
            width: parent.width - 48
            text: "La cámara no está disponible."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Estilo.textoNormal
            color: "white"
        }

        // The markers: later ones lie above earlier ones, each label above its picture.
        Repeater {
            model: pagina.controller.elementos
            delegate: Item {
                id: marca
                required property OverlayElement modelData

                objectName: modelData.picture ? "marcador" + modelData.identifier : "etiqueta"
                width: modelData.naturalWidth
                height: modelData.naturalHeight
                visible: modelData.shown
                transform: Matrix4x4 {
                    matrix: marca.modelData.matrix
                }

                Image {
                    visible: marca.modelData.picture
                    anchors.fill: parent
                    source: marca.modelData.picture ? marca.modelData.source : ""
                    smooth: true
                    mipmap: true
                }
                Rectangle {
                    visible: !marca.modelData.picture
                    anchors.fill: parent
                    radius: 6
                    color: "white"
                    opacity: 0.85
                }
                Text {
                    visible: !marca.modelData.picture
                    anchors.centerIn: parent
                    text: marca.modelData.text
                    textFormat: Text.PlainText
                    font.pixelSize: Math.max(1, marca.modelData.fontPixelSize)
                    font.bold: true
                    color: Estilo.textoPrincipal
                }
                // A small far marker still takes a finger: at least 48 screen pixels square.
                MouseArea {
                    anchors.centerIn: parent
                    width: Math.max(parent.width, 48 / Math.max(marca.modelData.scale, 0.001))
                    height: Math.max(parent.height, 48 / Math.max(marca.modelData.scale, 0.001))
                    enabled: marca.visible
                    Accessible.role: marca.modelData.picture ? Accessible.Button
                                                             : Accessible.StaticText
                    Accessible.name: marca.modelData.picture
                                     ? "Abrir la vía " + marca.modelData.text
                                     : marca.modelData.text
                    onClicked: pagina.controller.ARViewClickHandler(marca.modelData)
                }
            }
        }
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }
}
