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

        Item {
            id: tira
            Layout.fillWidth: true
            // Taller on a tablet, where the photo is what the climber looks at.
            Layout.preferredHeight: contenedorImagenes.count > 0
                                    ? Math.round(Math.min(Math.max(120, width * 0.3), 280)) : 0
            visible: contenedorImagenes.count > 0

            ListView {
                id: contenedorImagenes
                objectName: "contenedorImagenes"
                // Photos that do not fill the row stand in its middle rather than at its left.
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, contentWidth + leftMargin + rightMargin)
                height: parent.height
                orientation: ListView.Horizontal
                spacing: 4
                leftMargin: 4
                rightMargin: 4
                topMargin: 4
                bottomMargin: 4
                clip: true
                model: pagina.controller.fotos ? pagina.controller.fotos.listadoFotos : []
                delegate: AbstractButton {
                    id: miniatura
                    required property int index
                    objectName: "miniatura" + index
                    // Width over height of the photo; a square until it has loaded.
                    property real proporcion: 1
                    height: contenedorImagenes.height - 8
                    width: height * proporcion
                    Accessible.role: Accessible.Button
                    Accessible.name: "Foto " + (index + 1) + " del sector"
                    onClicked: pagina.controller.ampliarFotoHandler(index)

                    function imagenCargadaHandler() {
                        if (foto.implicitHeight > 0)
                            proporcion = foto.implicitWidth / foto.implicitHeight
                    }

                    contentItem: Image {
                        id: foto
                        source: pagina.controller.urlFoto(miniatura.index)
                        smooth: true
                        asynchronous: true
                        fillMode: Image.Stretch
                        // A thumbnail needs no more pixels than two strips' height.
                        sourceSize.height: Math.max(224, 2 * miniatura.height)
                        onStatusChanged: {
                            if (status === Image.Ready)
                                miniatura.imagenCargadaHandler()
                        }
                    }
                    background: Rectangle {
                        color: Estilo.fondoBarra
                    }
                }
                ScrollIndicator.horizontal: ScrollIndicator {}
            }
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
    Rectangle {
        id: fondoAmpliada
        anchors.fill: parent
        visible: pagina.ampliada
        color: "black"

        Item {
            id: contenedorMain
            objectName: "contenedorMain"
            anchors.centerIn: parent
            visible: pagina.ampliada
            rotation: pagina.controller.rotacionAmpliada
            // Turned a quarter, its width runs along the screen's height.
            width: rotation === 90 ? parent.height : parent.width
            height: rotation === 90 ? parent.width : parent.height

            Loader {
                id: cargador
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: leyenda.top
                // A fresh picture for every enlargement.
                active: pagina.ampliada
                sourceComponent: AbstractButton {
                    objectName: "imagenAmpliada"
                    Accessible.role: Accessible.Button
                    Accessible.name: "Cerrar la foto"
                    onClicked: pagina.controller.reducirFotoHandler()
                    contentItem: Image {
                        id: grande
                        source: pagina.controller.imagenAmpliada
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        onStatusChanged: {
                            if (status === Image.Ready)
                                pagina.controller.imagenAmpliadaCargadaHandler(
                                            implicitWidth, implicitHeight)
                        }
                    }
                    background: Item {}
                }
            }

            // The numbers drawn on the photo are those of the route list: each with its route,
            // turned with the photo so both read the same way up.
            ListView {
                id: leyenda
                objectName: "leyendaFoto"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: count > 0 ? 44 : 0
                orientation: ListView.Horizontal
                clip: true
                spacing: 16
                leftMargin: 12
                rightMargin: 12
                model: pagina.ampliada && pagina.sector ? pagina.sector.vias : null
                delegate: Row {
                    required property QtObject objeto
                    required property int index
                    objectName: "leyenda" + (index + 1)
                    height: ListView.view.height
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 26
                        radius: 13
                        color: "white"
                        Text {
                            anchors.centerIn: parent
                            text: index + 1
                            font.pixelSize: Estilo.textoPequeno
                            font.bold: true
                            color: "black"
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: objeto ? TextoCorto.linea(objeto.nombre) + "  "
                                       + TextoCorto.linea(objeto.nivel) : ""
                        textFormat: Text.PlainText
                        font.pixelSize: Estilo.textoPequeno
                        color: "white"
                    }
                }
                ScrollIndicator.horizontal: ScrollIndicator {}
            }
        }

        // Over the photo, on the screen's own edges: closing it, and why it lies on its side.
        RoundButton {
            objectName: "cerrarFoto"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            width: Estilo.toque
            height: Estilo.toque
            text: "\u2715"
            font.pixelSize: 20
            Material.foreground: "white"
            // Drawn here: the style's raised button needs a shader its software scene lacks.
            background: Rectangle {
                radius: width / 2
                color: "#CC000000"
                border.color: "#80FFFFFF"
            }
            Accessible.name: "Cerrar la foto"
            onClicked: pagina.controller.reducirFotoHandler()
        }
        Label {
            objectName: "avisoGirada"
            visible: pagina.controller.rotacionAmpliada === 90
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 8
            // Turned, the legend runs down the screen's left edge.
            anchors.leftMargin: leyenda.height + 8
            anchors.rightMargin: Estilo.toque + 16
            padding: 8
            verticalAlignment: Text.AlignVCenter
            // On a ground of its own: the photo under it may be of any colour.
            background: Rectangle {
                color: "#CC000000"
                radius: 4
            }
            text: "Foto girada: gira el teléfono para verla derecha"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Estilo.textoPequeno
            color: "white"
        }
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }
}
