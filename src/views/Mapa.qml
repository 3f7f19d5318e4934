import QtQuick
import QtQuick.Controls
import Vertilo

// The map of a map screen, with the credit the online tile server asks for.
MapItem {
    id: mapa
    objectName: "mapa"
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: "Mapa"

    Label {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        leftPadding: 4
        rightPadding: 4
        text: "© OpenStreetMap"
        textFormat: Text.PlainText
        font.pixelSize: Estilo.textoMinimo
        color: Estilo.textoSecundario
        background: Rectangle {
            color: "white"
            opacity: 0.7
        }
    }
}
