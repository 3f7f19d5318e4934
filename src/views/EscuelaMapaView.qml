import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// The map of one school: its sectors and the device's position.
Page {
    id: pagina
    required property EscuelaMapaView controller
    readonly property QtObject escuela: controller.escuela

    anchors.fill: parent
    title: "ESCUELA"
    header: BarrasCabecera {
        etiqueta: pagina.escuela ? pagina.escuela.nombre : ""
        iconoSubir: "arriba_escuelas"
        textoSubir: "Todas las escuelas"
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
