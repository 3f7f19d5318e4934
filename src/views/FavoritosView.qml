import QtQuick
import QtQuick.Controls
import Vertilo

// The favourites tab: the favourite schools, sectors and routes, each opening on the guide tab.
Page {
    id: pagina
    required property FavoritosView controller

    anchors.fill: parent
    title: "FAVORITOS"
    header: BarraTitulo {
        etiqueta: "Favoritos"
    }

    ListView {
        id: lista
        objectName: "listaFavoritos"
        anchors.fill: parent
        clip: true
        model: pagina.controller.listaFavoritos
        delegate: FavoritoItemRenderer {}
        ScrollIndicator.vertical: ScrollIndicator {}
    }

    Label {
        objectName: "textoVacio"
        anchors.fill: parent
        anchors.margins: 32
        visible: pagina.controller.listaRecibida && lista.count === 0
        text: "Aún no tienes favoritos: toca la estrella de una escuela, un sector o una vía."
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
