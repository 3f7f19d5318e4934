import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vertilo

// The title area of a screen: the screen's label, centred, on the primary colour; with an
// up-a-level button at its left when the screen has a level above.
ToolBar {
    id: barra
    property string etiqueta
    // The picture of the up-a-level button; no button without one.
    property string iconoSubir
    property string textoSubir: "Subir un nivel"
    signal subir()

    Material.foreground: "white"
    // Elevation shadows are shader effects, which the software renderer cannot draw: a raised
    // bar would come out blank there, so the bar is flat on every renderer.
    Material.elevation: 0
    background: Rectangle {
        implicitHeight: 52
        color: Estilo.primario
    }

    ToolButton {
        id: botonSubir
        objectName: "botonSubirNivel"
        visible: barra.iconoSubir.length > 0
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        Accessible.name: barra.textoSubir
        onClicked: barra.subir()
        contentItem: Item {
            Imagen {
                anchors.centerIn: parent
                nombre: barra.iconoSubir
            }
        }
    }

    Label {
        objectName: "titulo"
        anchors.fill: parent
        // Room for the button on both sides keeps the label centred on the bar.
        anchors.leftMargin: botonSubir.visible ? 52 : 12
        anchors.rightMargin: botonSubir.visible ? 52 : 12
        // A name of any length is cut before it is laid out; the label elides the rest.
        text: TextoCorto.linea(barra.etiqueta)
        textFormat: Text.PlainText
        font.pixelSize: 18
        font.bold: true
        elide: Label.ElideRight
        horizontalAlignment: Qt.AlignHCenter
        verticalAlignment: Qt.AlignVCenter
    }
}
