import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vertilo

// The enlarged photo over the whole screen, turned when it is wider than high, with the route
// numbers drawn on it matched to their names. The screen hides its bars meanwhile.
Rectangle {
    id: fondoAmpliada
    // The screen's controller: the enlarged photo, its rotation and the closing handler.
    required property QtObject pantalla
    // The sector's routes in list order: their positions are the numbers drawn on the photos.
    property QtObject vias: null
    // The number of the route to pick out in the legend; 0 picks none.
    property int resaltada: 0
    readonly property bool ampliada: !!pantalla && pantalla.imagenAmpliada.toString().length > 0

    anchors.fill: parent
    visible: ampliada
    color: "black"

    Item {
        id: contenedorMain
        objectName: "contenedorMain"
        anchors.centerIn: parent
        visible: fondoAmpliada.ampliada
        rotation: fondoAmpliada.pantalla ? fondoAmpliada.pantalla.rotacionAmpliada : 0
        // Turned a quarter, its width runs along the screen's height.
        width: rotation === 90 ? parent.height : parent.width
        height: rotation === 90 ? parent.width : parent.height

        Loader {
            id: cargador
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: leyenda.top
            // A fresh picture for every enlargement.
            active: fondoAmpliada.ampliada
            sourceComponent: AbstractButton {
                objectName: "imagenAmpliada"
                Accessible.role: Accessible.Button
                Accessible.name: "Cerrar la foto"
                onClicked: fondoAmpliada.pantalla.reducirFotoHandler()
                contentItem: Image {
                    id: grande
                    source: fondoAmpliada.pantalla.imagenAmpliada
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    onStatusChanged: {
                        if (status === Image.Ready)
                            fondoAmpliada.pantalla.imagenAmpliadaCargadaHandler(implicitWidth,
                                                                               implicitHeight)
                    }
                }
                background: Item {}
            }
        }

        // The numbers drawn on the photo are those of the route list: each with its route,
        // turned with the photo so both read the same way up.
        ListView {
            id: leyenda
            objectName: "leyendaFoto"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: count > 0 ? 44 : 0
            orientation: ListView.Horizontal
            clip: true
            spacing: 16
            leftMargin: 12
            rightMargin: 12
            model: fondoAmpliada.ampliada ? fondoAmpliada.vias : null
            // The picked route is in sight when the legend opens.
            onCountChanged: {
                if (fondoAmpliada.resaltada > 0 && fondoAmpliada.resaltada <= count)
                    positionViewAtIndex(fondoAmpliada.resaltada - 1, ListView.Contain)
            }
            delegate: Row {
                id: entrada
                required property QtObject objeto
                required property int index
                readonly property bool resaltada: index + 1 === fondoAmpliada.resaltada
                objectName: "leyenda" + (index + 1)
                height: ListView.view.height
                spacing: 6
                Rectangle {
                    objectName: "numeroLeyenda"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 26
                    height: 26
                    radius: 13
                    color: entrada.resaltada ? Estilo.primario : "white"
                    Text {
                        anchors.centerIn: parent
                        text: entrada.index + 1
                        font.pixelSize: Estilo.textoPequeno
                        font.bold: true
                        color: entrada.resaltada ? "white" : "black"
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: entrada.objeto ? TextoCorto.linea(entrada.objeto.nombre) + "  "
                                           + TextoCorto.linea(entrada.objeto.nivel) : ""
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoPequeno
                    font.bold: entrada.resaltada
                    color: "white"
                }
            }
            ScrollIndicator.horizontal: ScrollIndicator {}
        }
    }

    // Over the photo, on the screen's own edges: closing it, and why it lies on its side.
    RoundButton {
        objectName: "cerrarFoto"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: Estilo.toque
        height: Estilo.toque
        text: "\u2715"
        font.pixelSize: 20
        Material.foreground: "white"
        // Drawn here: the style's raised button needs a shader its software scene lacks.
        background: Rectangle {
            radius: width / 2
            color: "#CC000000"
            border.color: "#80FFFFFF"
        }
        Accessible.name: "Cerrar la foto"
        onClicked: fondoAmpliada.pantalla.reducirFotoHandler()
    }
    Label {
        objectName: "avisoGirada"
        visible: contenedorMain.rotation === 90
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 8
        // Turned, the legend runs down the screen's left edge.
        anchors.leftMargin: leyenda.height + 8
        anchors.rightMargin: Estilo.toque + 16
        padding: 8
        verticalAlignment: Text.AlignVCenter
        // On a ground of its own: the photo under it may be of any colour.
        background: Rectangle {
            color: "#CC000000"
            radius: 4
        }
        text: "Foto girada: gira el teléfono para verla derecha"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Estilo.textoPequeno
        color: "white"
    }
}
