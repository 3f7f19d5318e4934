import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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

    // Nothing marked yet: what the star does, and the way to routes worth marking.
    Column {
        objectName: "estadoVacio"
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 16
        visible: pagina.controller.listaRecibida && lista.count === 0

        Imagen {
            anchors.horizontalCenter: parent.horizontalCenter
            nombre: "favoritoVacio"
            width: 56
            height: 56
        }
        Label {
            objectName: "textoVacio"
            width: parent.width
            text: "Aún no tienes favoritos: toca la estrella de una escuela, un sector o una vía."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Estilo.textoNormal
            color: Estilo.textoSecundario
        }
        Button {
            objectName: "buscarVias"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Buscar vías"
            font.pixelSize: Estilo.textoNormal
            font.capitalization: Font.MixedCase
            Material.foreground: "white"
            // Drawn here: the style's raised button needs a shader its software scene lacks.
            background: Rectangle {
                implicitWidth: 160
                implicitHeight: Estilo.toque
                radius: height / 2
                color: parent.down ? Qt.darker(Estilo.primario, 1.2) : Estilo.primario
            }
            Accessible.name: "Buscar vías"
            onClicked: pagina.controller.botonBuscarViasClickHandler()
        }
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }
}
