import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// What the start says when the logbook file is damaged, and the choice it offers: the newest
// good safety copy, or an empty logbook. The screen below waits behind it and takes no taps.
Rectangle {
    id: aviso
    objectName: "rescateLibro"
    color: "#99000000"

    MouseArea {
        anchors.fill: parent
    }

    Panel {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        height: columna.implicitHeight + 32

        ColumnLayout {
            id: columna
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            Label {
                objectName: "tituloRescate"
                Layout.fillWidth: true
                text: RescateLibro.titulo
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Estilo.textoNormal + 2
                font.bold: true
                color: Estilo.error
            }
            Label {
                objectName: "textoRescate"
                Layout.fillWidth: true
                text: RescateLibro.aviso
                // The engine's words may follow a failure: never rich text.
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Estilo.textoNormal
                color: Estilo.textoPrincipal
            }
            BotonesNormales {
                objectName: "botonRecuperarCopia"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                visible: RescateLibro.pendiente && RescateLibro.hayCopia
                text: "Recuperar la copia"
                onClicked: RescateLibro.recuperarCopia()
            }
            BotonesNormales {
                objectName: "botonLibroVacio"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                visible: RescateLibro.pendiente
                text: "Empezar un libro vacío"
                colorCromo: RescateLibro.hayCopia ? Estilo.textoSecundario : Estilo.primario
                onClicked: RescateLibro.empezarVacio()
            }
        }
    }
}
