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
        ButtonParking {
            objectName: "botonParking"
            text: "PARKING"
            visible: pagina.controller.botonParking
            Accessible.name: "Abrir el parking en el mapa web"
            onClicked: pagina.controller.botonParkingClickHandler()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !pagina.ampliada

        ListView {
            id: contenedorImagenes
            objectName: "contenedorImagenes"
            Layout.fillWidth: true
            // Taller on a tablet, where the photo is what the climber looks at.
            Layout.preferredHeight: count > 0 ? Math.round(Math.min(Math.max(120, width * 0.3),
                                                                    280)) : 0
            visible: count > 0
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

        ListView {
            id: listaVias
            objectName: "listaVias"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pagina.sector ? pagina.sector.vias : null
            delegate: ViaItemRenderer {}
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
                anchors.fill: parent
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
        }
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }
}
