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
    color: Estilo.velo

    MouseArea {
        anchors.fill: parent
    }

    // A dialog, flat: the style's raised one needs a shader the software scene graph lacks.
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        height: columna.implicitHeight + 48
        radius: 28
        color: Estilo.fondoDialogo

        ColumnLayout {
            id: columna
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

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
            Boton {
                objectName: "botonRecuperarCopia"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                visible: RescateLibro.pendiente && RescateLibro.hayCopia
                text: "Recuperar la copia"
                onClicked: RescateLibro.recuperarCopia()
            }
            // Second to the copy when there is one; the only way on when there is none.
            Boton {
                objectName: "botonLibroVacio"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                visible: RescateLibro.pendiente
                text: "Empezar un libro vacío"
                importancia: RescateLibro.hayCopia ? "contorno" : "relleno"
                onClicked: RescateLibro.empezarVacio()
            }
        }
    }
}
