import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// The sector screen: a strip of the sector's photos over the list of its routes. A tapped photo
// fills the screen, turned when it is wider than high, until it is tapped again.
Page {
    id: pagina
    required property SectorView controller
    readonly property QtObject sector: controller.sector
    readonly property bool ampliada: controller.imagenAmpliada.toString().length > 0

    anchors.fill: parent
    title: "SECTOR"
    header: BarrasCabecera {
        visible: !pagina.ampliada
        etiqueta: pagina.sector ? pagina.sector.nombre : ""
        iconoSubir: "arriba_escuela"
        textoSubir: "Volver a la escuela"
        onSubir: pagina.controller.botonSubirNivelClickHandler()
        BotonAccion {
            objectName: "LISTADO"
            text: "LISTADO"
            icono: "act_bot_act_listado"
            marcado: true
            onClicked: pagina.controller.botonListadoClickHandler()
        }
        BotonAccion {
            objectName: "MAPA"
            text: "MAPA"
            icono: "bot_act_pisadas"
            onClicked: pagina.controller.botonMapaClickHandler()
        }
        Item {
            Layout.fillWidth: true
        }
        // The same button as on the sector's map, so the action looks the same on both.
        BotonAccion {
            objectName: "botonParking"
            text: "PARKING"
            icono: "bot_act_parking"
            visible: pagina.controller.botonParking
            Accessible.name: "Abrir el parking en el mapa web"
            onClicked: pagina.controller.botonParkingClickHandler()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !pagina.ampliada

        TiraFotos {
            id: tira
            pantalla: pagina.controller
        }

        // Quick grade chips: the list narrows to the chosen grades; none chosen shows them all.
        // The rows keep their numbers, which are those drawn on the photos.
        Flow {
            id: filtroGrados
            objectName: "filtroGrados"
            property var elegidas: []
            readonly property var presentes: {
                const vias = pagina.sector ? pagina.sector.vias : null
                const total = vias ? vias.count : 0
                const vistas = {}
                for (let i = 0; i < total; ++i) {
                    const via = vias.at(i)
                    if (via)
                        vistas[pagina.controller.ranuraDeNivel(via.nivel)] = true
                }
                return Object.keys(vistas).map(Number).sort((a, b) => a - b)
            }
            function pasa(via) {
                return elegidas.length === 0 || !via
                        || elegidas.indexOf(pagina.controller.ranuraDeNivel(via.nivel)) >= 0
            }
            function alternar(ranura) {
                const i = elegidas.indexOf(ranura)
                elegidas = i >= 0 ? elegidas.filter(r => r !== ranura) : elegidas.concat([ranura])
            }
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            visible: presentes.length > 1
            spacing: 6

            Repeater {
                model: filtroGrados.presentes

                AbstractButton {
                    id: chip
                    required property int modelData
                    readonly property bool elegida: filtroGrados.elegidas.indexOf(modelData) >= 0
                    objectName: "chipGrado" + modelData
                    // A finger-sized target around a compact chip.
                    implicitWidth: Math.max(Estilo.toque, etiquetaChip.implicitWidth + 24)
                    implicitHeight: Estilo.toque
                    checkable: true
                    checked: elegida
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: "Grado " + pagina.controller.nombreDeRanura(modelData)
                    onClicked: filtroGrados.alternar(modelData)
                    contentItem: Item {}
                    background: Rectangle {
                        anchors.centerIn: parent
                        width: parent.width
                        height: 32
                        radius: 16
                        color: chip.elegida ? Estilo.primario : Estilo.fondoFila
                        border.color: chip.elegida ? Estilo.primario : Estilo.separador
                        Label {
                            id: etiquetaChip
                            anchors.centerIn: parent
                            text: pagina.controller.nombreDeRanura(chip.modelData)
                            textFormat: Text.PlainText
                            font.pixelSize: Estilo.textoPequeno
                            font.bold: true
                            color: chip.elegida ? "white" : Estilo.textoPrincipal
                        }
                    }
                }
            }
        }

        ListView {
            id: listaVias
            objectName: "listaVias"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pagina.sector ? pagina.sector.vias : null
            // Its own flag, not `visible`: a row's visibility is false until the list has
            // placed it, and a height read from it would lay every row out at once at zero.
            delegate: ViaItemRenderer {
                readonly property bool pasaFiltro: filtroGrados.pasa(objeto)
                visible: pasaFiltro
                height: pasaFiltro ? implicitHeight : 0
            }
            ScrollIndicator.vertical: ScrollIndicator {}
        }
    }

    // The enlarged photo over the whole screen; the bars are hidden meanwhile.
    FotoAmpliada {
        pantalla: pagina.controller
        vias: pagina.sector ? pagina.sector.vias : null
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }
}
