import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// The schools map: every school of the guide at its parking, and the device's position.
Page {
    id: pagina
    required property EscuelasMapaView controller

    anchors.fill: parent
    title: "ESCUELA"
    header: BarrasCabecera {
        etiqueta: "Escuelas de Norvaria"
        BotonAccion {
            objectName: "LISTADO"
            text: "LISTADO"
            icono: "bot_act_listado"
            onClicked: pagina.controller.botonListadoClickHandler()
        }
        BotonAccion {
            objectName: "MAPA"
            text: "MAPA"
            icono: "act_bot_act_norvaria"
            marcado: true
            onClicked: pagina.controller.botonMapaClickHandler()
        }
        Item {
            Layout.fillWidth: true
        }
    }

    Mapa {
        anchors.fill: parent
        map: pagina.controller.map
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }
}
