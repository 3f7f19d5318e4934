import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vertilo

// A button of a screen's action bar: its picture over a short caption. The button of the mode
// being shown is marked.
AbstractButton {
    id: boton
    property string icono
    property bool marcado: false

    implicitWidth: Math.max(64, etiqueta.implicitWidth + 16)
    implicitHeight: 52
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        color: boton.down ? Qt.darker(Estilo.primarioOscuro, 1.3)
                          : (boton.marcado ? Qt.darker(Estilo.primarioOscuro, 1.2) : "transparent")
        Rectangle {
            visible: boton.marcado
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 3
            color: Estilo.acento
        }
    }
    contentItem: Column {
        spacing: 1
        topPadding: 4
        Imagen {
            anchors.horizontalCenter: parent.horizontalCenter
            nombre: boton.icono
        }
        Label {
            id: etiqueta
            anchors.horizontalCenter: parent.horizontalCenter
            text: boton.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: Estilo.textoMinimo
            font.bold: true
        }
    }
}
