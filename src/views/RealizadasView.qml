import QtQuick
import QtQuick.Controls
import Vertilo

// The completed tab: the profile's grade pyramid over every ascent it has logged, one row each.
Page {
    id: pagina
    required property RealizadasView controller

    anchors.fill: parent
    title: "REALIZADAS"
    header: BarraTitulo {
        etiqueta: "Vías realizadas"
    }

    ListView {
        id: lista
        objectName: "listaViasCompletadas"
        anchors.fill: parent
        clip: true
        model: pagina.controller.listaViasCompletadas
        header: PiramideGrados {
            objectName: "piramide"
            width: lista.width
            ascensiones: pagina.controller.listaViasCompletadas
            vista: lista
        }
        delegate: RealizadoItemRenderer {}
        ScrollIndicator.vertical: ScrollIndicator {}
    }

    Label {
        objectName: "textoVacio"
        anchors.fill: parent
        anchors.margins: 32
        visible: pagina.controller.listaRecibida && lista.count === 0
        text: "Aún no has anotado ninguna vía: abre una vía en la guía y toca «REALIZADA»."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Estilo.textoNormal
        color: Estilo.textoSecundario
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }
}
