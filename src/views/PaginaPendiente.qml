import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// A screen that is still to come: it says so and leads back to where the user came from.
Page {
    id: pagina
    required property PantallaProvisional controller
    property string aviso

    anchors.fill: parent
    header: BarraTitulo {
        etiqueta: pagina.title
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 20

        Label {
            objectName: "avisoPendiente"
            Layout.fillWidth: true
            text: pagina.aviso
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Estilo.textoNormal
        }
        BotonesNormales {
            objectName: "botonVolver"
            Layout.alignment: Qt.AlignHCenter
            implicitHeight: Estilo.toque
            text: "VOLVER"
            Accessible.name: "Volver"
            onClicked: pagina.controller.navigator.pop()
        }
    }
}
