import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// The strip of a sector's photos; a tap on one asks the screen to enlarge it. Without photos it
// takes no room at all.
Item {
    id: tira
    // The screen's controller: its photo set, their sources and the enlarging handler.
    required property QtObject pantalla
    // The tallest the strip may be; the screen decides how much of itself the photos take.
    property real altoMaximo: 280
    readonly property int cuenta: contenedorImagenes.count

    Layout.fillWidth: true
    // Taller on a tablet, where the photo is what the climber looks at.
    Layout.preferredHeight: cuenta > 0
                            ? Math.round(Math.min(Math.max(120, width * 0.3), altoMaximo)) : 0
    visible: cuenta > 0

    ListView {
        id: contenedorImagenes
        objectName: "contenedorImagenes"
        // Photos that do not fill the row stand in its middle rather than at its left.
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, contentWidth + leftMargin + rightMargin)
        height: parent.height
        orientation: ListView.Horizontal
        spacing: 4
        leftMargin: 4
        rightMargin: 4
        topMargin: 4
        bottomMargin: 4
        clip: true
        model: tira.pantalla && tira.pantalla.fotos ? tira.pantalla.fotos.listadoFotos : []
        delegate: AbstractButton {
            id: miniatura
            required property int index
            objectName: "miniatura" + index
            // Width over height of the photo; a square until it has loaded.
            property real proporcion: 1
            height: contenedorImagenes.height - 8
            width: height * proporcion
            Accessible.role: Accessible.Button
            Accessible.name: "Foto " + (index + 1) + " del sector"
            onClicked: tira.pantalla.ampliarFotoHandler(index)

            function imagenCargadaHandler() {
                if (foto.implicitHeight > 0)
                    proporcion = foto.implicitWidth / foto.implicitHeight
            }

            contentItem: Image {
                id: foto
                source: tira.pantalla.urlFoto(miniatura.index)
                smooth: true
                asynchronous: true
                fillMode: Image.Stretch
                // A thumbnail needs no more pixels than two strips' height.
                sourceSize.height: Math.max(224, 2 * miniatura.height)
                onStatusChanged: {
                    if (status === Image.Ready)
                        miniatura.imagenCargadaHandler()
                }
            }
            background: Rectangle {
                color: Estilo.fondoBarra
            }
        }
        ScrollIndicator.horizontal: ScrollIndicator {}
    }
}
