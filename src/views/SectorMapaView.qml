import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// The map of one sector: the approach track from its parking, the sector and the device's
// position; the parking button opens the parking in the external web map.
Page {
    id: pagina
    required property SectorMapaView controller
    readonly property QtObject sector: controller.sector

    anchors.fill: parent
    header: BarrasCabecera {
        etiqueta: pagina.sector ? pagina.sector.nombre : ""
        iconoSubir: "arriba_escuela"
        textoSubir: "Volver a la escuela"
        onSubir: pagina.controller.botonSubirNivelClickHandler()
        BotonAccion {
            objectName: "LISTADO"
            text: "LISTADO"
            icono: "bot_act_listado"
            onClicked: pagina.controller.botonListadoClickHandler()
        }
        BotonAccion {
            objectName: "MAPA"
            text: "MAPA"
            icono: "act_bot_act_pisadas"
            marcado: true
            onClicked: pagina.controller.botonMapaClickHandler()
        }
        Item {
            Layout.fillWidth: true
        }
        BotonAccion {
            objectName: "botonParking"
            text: "PARKING"
            icono: "bot_act_parking"
            Accessible.name: "Abrir el parking en el mapa web"
            onClicked: pagina.controller.botonParkingClickHandler()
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
