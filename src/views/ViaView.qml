import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// The route screen: the route's grade and length, the ascents the profile logged on it and the
// comments on it, with the favourite mark and the buttons that log an ascent or a comment.
Page {
    id: pagina
    required property ViaView controller
    readonly property QtObject via: controller ? controller.via : null
    readonly property bool ampliada: !!controller && controller.imagenAmpliada.toString().length > 0

    anchors.fill: parent
    title: "ESCUELA"
    header: BarrasCabecera {
        visible: !pagina.ampliada
        etiqueta: pagina.via ? pagina.via.nombre : ""
        iconoSubir: "arriba_escuela"
        textoSubir: "Volver al sector"
        onSubir: pagina.controller.botonSubirNivelClickHandler()
        // The mark shows the stored value; a tap asks the store, which answers with it.
        CheckBoxFavoritaArriba {
            objectName: "iconoFavorita"
            checkable: false
            text: "FAVORITA"
            checked: pagina.via ? pagina.via.favorito : false
            Accessible.name: checked ? "Quitar de favoritos" : "Añadir a favoritos"
            onClicked: pagina.controller.botonFavoritaClickHandler()
        }
        Item {
            Layout.fillWidth: true
        }
        // A button waits while its pop-up is not among the screens the app can build.
        ButtonAnadirRealizada {
            objectName: "botonRealizada"
            text: "REALIZADA"
            enabled: !!pagina.controller && pagina.controller.pantallaDisponible("PopUpRealizadaView")
            Accessible.name: "Guardar una ascensión de la vía"
            onClicked: pagina.controller.botonRealizadaClickHandler()
        }
        ButtonComentarios {
            objectName: "botonComentarios"
            text: "COMENTAR"
            enabled: !!pagina.controller && pagina.controller.pantallaDisponible("PopUpComentarioView")
            Accessible.name: "Escribir un comentario de la vía"
            onClicked: pagina.controller.botonComentariosClickHandler()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !pagina.ampliada

        RowLayout {
            objectName: "datosVia"
            Layout.fillWidth: true
            Layout.preferredHeight: Estilo.toque
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            spacing: 8

            Label {
                objectName: "nivel"
                // A grade of any length is cut before it is laid out, and elided beside the length.
                Layout.preferredWidth: Math.min(implicitWidth, pagina.width / 2)
                elide: Text.ElideRight
                text: pagina.via && pagina.via.nivel.length > 0 ? TextoCorto.linea(pagina.via.nivel)
                                                                : "Sin grado"
                textFormat: Text.PlainText
                font.pixelSize: 22
                font.bold: true
                color: Estilo.primario
            }
            Item {
                Layout.fillWidth: true
            }
            Imagen {
                nombre: "metros"
            }
            Label {
                objectName: "longitudVia"
                text: pagina.via && pagina.via.longitudVia > 0 ? pagina.via.longitudVia + " m"
                                                                : "– m"
                textFormat: Text.PlainText
                font.pixelSize: Estilo.textoNormal
                color: Estilo.textoPrincipal
            }
        }

        Label {
            objectName: "lugar"
            visible: text.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 6
            text: pagina.controller ? TextoCorto.linea(pagina.controller.lugar) : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.textoSecundario
            Accessible.name: "Sector y escuela: " + text
        }

        // Where the route is on the wall, without going back to the sector; the ascents and
        // the comments keep most of a phone's screen.
        TiraFotos {
            pantalla: pagina.controller
            altoMaximo: Math.min(280, pagina.height * 0.22)
        }

        Cabecera {
            texto: "Mis ascensiones"
        }
        ListView {
            id: listaEscaladas
            objectName: "listaEscaladas"
            Layout.fillWidth: true
            // Room for three ascents; more scroll, so the comments keep most of the screen.
            Layout.preferredHeight: count > 0 ? Math.min(contentHeight, 3 * (Estilo.toque + 4))
                                              : vacioEscaladas.implicitHeight
            clip: true
            model: pagina.via ? pagina.via.escaladas : null
            delegate: RealizadoCortoItemRenderer {
                onEliminar: idEscalada => pagina.controller.eliminarEscaladaClickHandler(idEscalada)
            }
            ScrollIndicator.vertical: ScrollIndicator {}
            Label {
                id: vacioEscaladas
                visible: listaEscaladas.count === 0
                width: parent.width
                padding: 12
                text: "Aún no has registrado ninguna ascensión."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Estilo.textoPequeno
                color: Estilo.textoSecundario
            }
        }

        Cabecera {
            texto: "Comentarios"
        }
        ListView {
            id: listaComentarios
            objectName: "listaComentarios"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pagina.via ? pagina.via.comentarios : null
            delegate: ComentarioItemRenderer {}
            ScrollIndicator.vertical: ScrollIndicator {}
            Label {
                visible: listaComentarios.count === 0
                width: parent.width
                padding: 12
                text: "Todavía no hay comentarios de esta vía."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Estilo.textoPequeno
                color: Estilo.textoSecundario
            }
        }
    }

    // The enlarged photo over the whole screen, as on the sector screen, with this route's
    // number picked out among the sector's.
    FotoAmpliada {
        pantalla: pagina.controller
        vias: pagina.controller ? pagina.controller.viasDelSector : null
        resaltada: {
            const total = vias ? vias.count : 0
            for (let i = 0; i < total; ++i) {
                const otra = vias.at(i)
                if (otra && pagina.via && otra.id === pagina.via.id)
                    return i + 1
            }
            return 0
        }
    }

    component Cabecera: Rectangle {
        property string texto
        Layout.fillWidth: true
        implicitHeight: 30
        color: Estilo.fondoBarra
        Label {
            anchors.fill: parent
            anchors.leftMargin: 12
            verticalAlignment: Text.AlignVCenter
            text: parent.texto
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoPequeno
            font.bold: true
            color: Estilo.textoSecundario
        }
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: !!pagina.controller && pagina.controller.busy
        visible: running
    }
}
