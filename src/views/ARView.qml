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

        // The markers: later ones lie above earlier ones, each label above its picture. One
        // item per element, made when the engine adds it and moved by its own transform.
        Item {
            id: capa
            objectName: "capaMarcadores"
            anchors.fill: parent

            Repeater {
                model: pagina.controller.marcadores
                delegate: Item {
                    id: marca
                    required property OverlayElement elemento
                    // The element goes before its item when its owner deletes it.
                    readonly property bool imagen: elemento ? elemento.picture : false

                    objectName: imagen ? "marcador" + elemento.identifier : "etiqueta"
                    width: elemento ? elemento.naturalWidth : 0
                    height: elemento ? elemento.naturalHeight : 0
                    visible: elemento ? elemento.shown : false
                    transform: Matrix4x4 {
                        matrix: marca.elemento ? marca.elemento.matrix : Qt.matrix4x4()
                    }
                    Accessible.role: imagen ? Accessible.Button : Accessible.StaticText
                    Accessible.name: !elemento ? "" : imagen ? "Abrir la vía " + elemento.text
                                                            : elemento.text
                    Accessible.onPressAction: pagina.controller.ARViewClickHandler(elemento)

                    Image {
                        visible: marca.imagen
                        anchors.fill: parent
                        source: marca.imagen ? marca.elemento.source : ""
                        smooth: true
                        mipmap: true
                    }
                    Rectangle {
                        visible: !marca.imagen
                        anchors.fill: parent
                        radius: 6
                        color: "white"
                        opacity: 0.85
                    }
                    Text {
                        visible: !marca.imagen
                        anchors.centerIn: parent
                        text: marca.imagen || !marca.elemento ? "" : marca.elemento.text
                        textFormat: Text.PlainText
                        font.pixelSize: marca.elemento
                                        ? Math.max(1, marca.elemento.fontPixelSize) : 1
                        font.bold: true
                        color: Estilo.textoPrincipal
                    }
                }
            }

            // One finger for every marker: labels take no taps, so a tap on one reaches the
            // picture under it, and where the targets of several pictures overlap the nearest
            // centre wins. A small far marker still takes a finger.
            MouseArea {
                objectName: "toqueMarcadores"
                anchors.fill: parent
                onClicked: mouse => pagina.controller.ARViewTapHandler(mouse.x, mouse.y,
                                                                       Estilo.toque)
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
