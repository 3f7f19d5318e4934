import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// The routes found, as the sector screen shows its routes; a tapped route opens on the guide
// tab.
Page {
    id: pagina
    required property ResultadosBuscarView controller
    readonly property int cuantas: lista.count

    anchors.fill: parent
    title: "RESULTADOS"
    header: BarrasCabecera {
        etiqueta: pagina.cuantas === 0
                  ? (pagina.controller.respondida ? "Ninguna vía encontrada" : "Buscando…")
                  : (pagina.cuantas === 1 ? "1 vía encontrada" : pagina.cuantas + " vías encontradas")
        iconoSubir: "arriba_escuela"
        textoSubir: "Volver a la búsqueda"
        onSubir: pagina.controller.botonVolverClickHandler()
        BotonAccion {
            objectName: "LISTADO"
            text: "LISTADO"
            icono: "act_bot_act_listado"
            marcado: true
        }
        BotonAccion {
            objectName: "MAPA"
            text: "MAPA"
            icono: "bot_act_mapa"
            onClicked: pagina.controller.botonMapaClickHandler()
        }
        Item {
            Layout.fillWidth: true
        }
    }
    // The device's back action goes back to the form too.
    focus: true
    Keys.onBackPressed: pagina.controller.botonVolverClickHandler()
    Keys.onEscapePressed: pagina.controller.botonVolverClickHandler()

    ListView {
        id: lista
        objectName: "listaResultados"
        anchors.fill: parent
        clip: true
        model: pagina.controller.resultados
        delegate: ViaItemRenderer {}
        ScrollIndicator.vertical: ScrollIndicator {}
    }

    Label {
        objectName: "sinResultados"
        anchors.fill: parent
        anchors.margins: 24
        visible: pagina.controller.respondida && pagina.cuantas === 0
        text: "Ninguna vía cumple lo que has pedido. Vuelve a la búsqueda y prueba con menos condiciones."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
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
