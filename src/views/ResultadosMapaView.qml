import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// The sectors of the routes found, each with how many of them it holds, and the device's
// position.
Page {
    id: pagina
    required property ResultadosMapaView controller

    anchors.fill: parent
    title: "RESULTADOS"
    header: BarrasCabecera {
        etiqueta: "Mapa de resultados"
        iconoSubir: "arriba_escuela"
        textoSubir: "Volver a los resultados"
        onSubir: pagina.controller.botonListadoClickHandler()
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
    // The device's back action goes back to the list too.
    focus: true
    Keys.onBackPressed: pagina.controller.botonListadoClickHandler()
    Keys.onEscapePressed: pagina.controller.botonListadoClickHandler()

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
