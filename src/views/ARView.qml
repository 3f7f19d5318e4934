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

            function avisar() {
                pagina.controller.setAviso(visible ? Qt.rect(x, y, width, height)
                                                   : Qt.rect(0, 0, 0, 0))
            }
            onVisibleChanged: avisar()
            onXChanged: avisar()
            onYChanged: avisar()
            onWidthChanged: avisar()
            onHeightChanged: avisar()
            Component.onCompleted: avisar()
        }

        // The markers: later pictures lie above earlier ones, and every label, laid out so that
        // none covers another or a picture not its own, above them all. One item per element,
        // made when the engine adds it and moved by its own transform.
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
                    z: imagen ? 0 : 1
                    width: elemento ? elemento.naturalWidth : 0
                    height: elemento ? elemento.naturalHeight : 0
                    // A label's count of the routes whose names are not shown stays in sight
                    // while the label itself has no room.
                    visible: elemento ? elemento.shown || (!imagen && elemento.more > 0) : false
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
                    // A label's face only while it is in sight: most labels of a crowded wall
                    // are hidden, and cost no text layout then.
                    Loader {
                        anchors.fill: parent
                        active: !marca.imagen && marca.elemento !== null
                                && (marca.elemento.shown || marca.elemento.more > 0)
                        sourceComponent: caraEtiqueta
                        property OverlayElement elemento: marca.elemento
                    }
                }
            }

            Component {
                id: caraEtiqueta
                Item {
                    id: cara
                    readonly property OverlayElement elemento: parent ? parent.elemento : null
                    readonly property bool nombre: elemento ? elemento.shown : false
                    readonly property real escala: elemento && elemento.scale > 0
                                                   ? elemento.scale : 1
                    // From the label to its picture, when it stands apart: a hair wide on the
                    // screen whatever the label's scale.
                    Rectangle {
                        objectName: "guia"
                        visible: cara.nombre && cara.elemento.leaderShown
                        x: cara.elemento ? cara.elemento.leaderStart.x : 0
                        y: (cara.elemento ? cara.elemento.leaderStart.y : 0) - height / 2
                        width: cara.elemento ? cara.elemento.leaderLength : 0
                        height: 2 / cara.escala
                        transformOrigin: Item.Left
                        rotation: cara.elemento ? cara.elemento.leaderAngle : 0
                        antialiasing: true
                        color: "white"
                    }
                    Rectangle {
                        visible: cara.nombre
                        anchors.fill: parent
                        radius: 6
                        color: "white"
                        opacity: 0.85
                    }
                    Text {
                        visible: cara.nombre
                        anchors.centerIn: parent
                        text: cara.nombre ? cara.elemento.text : ""
                        textFormat: Text.PlainText
                        font.pixelSize: cara.elemento ? Math.max(1, cara.elemento.fontPixelSize)
                                                      : 1
                        font.bold: true
                        color: Estilo.textoPrincipal
                    }
                    // "+3": routes of this group whose names are not shown.
                    Rectangle {
                        objectName: "masVias"
                        readonly property bool hay: cara.elemento ? cara.elemento.more > 0 : false
                        visible: hay
                        x: hay ? cara.elemento.moreBox.x : 0
                        y: hay ? cara.elemento.moreBox.y : 0
                        width: hay ? cara.elemento.moreBox.width : 0
                        height: hay ? cara.elemento.moreBox.height : 0
                        radius: 6
                        color: Estilo.primarioOscuro
                        border.color: "white"
                        border.width: 2 / cara.escala
                        Text {
                            anchors.centerIn: parent
                            text: parent.hay ? "+" + cara.elemento.more : ""
                            textFormat: Text.PlainText
                            font.pixelSize: cara.elemento
                                            ? Math.max(1, cara.elemento.fontPixelSize) : 1
                            font.bold: true
                            color: "white"
                        }
                    }
                }
            }

            // One finger for every marker: labels take no taps, so a tap on one reaches the
            // picture under it, and where the targets of several pictures overlap the nearest
            // centre wins. A small far marker still takes a finger.
            MouseArea {
                objectName: "toqueMarcadores"
                anchors.fill: parent
                z: 2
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
