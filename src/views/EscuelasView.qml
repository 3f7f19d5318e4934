import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// The schools screen of the guide tab.
Page {
    id: pagina
    required property EscuelasView controller

    anchors.fill: parent
    title: "ESCUELA"
    header: BarrasCabecera {
        etiqueta: "Escuelas de Norvaria"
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
            icono: "bot_act_mapa"
            onClicked: pagina.controller.botonMapaClickHandler()
        }
        Item {
            Layout.fillWidth: true
        }
    }

    ColumnLayout {
        id: columna
        anchors.fill: parent
        spacing: 0

        // The start-up status, while the guide is still arriving.
        EstadoInicio {
            id: estado
            Layout.fillWidth: true
            Layout.margins: 16
            visible: lista.count === 0
        }
        ListView {
            id: lista
            objectName: "listaEscuelas"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: Guia.escuelas
            delegate: EscuelaItemRenderer {}
            ScrollIndicator.vertical: ScrollIndicator {}
        }
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }

    Pane {
        id: gpsWarning
        objectName: "gpsWarning"
        visible: pagina.controller.gpsWarning
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        padding: 12
        background: Panel {}

        RowLayout {
            anchors.fill: parent
            spacing: 12

            Imagen {
                nombre: "GPS"
                Layout.alignment: Qt.AlignTop
            }
            Label {
                Layout.fillWidth: true
                objectName: "textoGpsWarning"
                // The panel stays until it is closed, so it says what holds now.
                text: DatosView.posicionConocida
                      ? "Posición GPS encontrada: las distancias se actualizan mientras te mueves."
                      : "Aún no hay posición GPS: las distancias a las escuelas aparecerán en "
                        + "cuanto haya señal."
                font.pixelSize: Estilo.textoPequeno
                wrapMode: Text.Wrap
            }
            ToolButton {
                objectName: "botonCerrarGpsWarning"
                Layout.alignment: Qt.AlignTop
                text: "✕"
                Accessible.name: "Cerrar el aviso del GPS"
                font.pixelSize: 16
                onClicked: pagina.controller.botonCerrarGpsWarningClickHandler()
            }
        }
    }

    // Over the whole screen, so nothing else can be used before the notice is read: a dialog
    // on the dimmed screen, with its one action at its end.
    Rectangle {
        id: avisoLegal
        objectName: "avisoLegal"
        visible: pagina.controller.avisoLegal
        anchors.fill: parent
        color: Estilo.velo

        MouseArea {
            anchors.fill: parent
        }

        Pane {
            id: tarjetaAviso
            // Between the status lines, which stay readable, and the GPS panel: centred in the
            // room the panel leaves, but never over the status.
            readonly property real libre: parent.height
                                          - (gpsWarning.visible ? gpsWarning.height + 24 : 0)
            readonly property real bajoEstado: columna.anchors.topMargin + estado.y + estado.height
                                               + 16
            width: Math.min(parent.width - 48, 560)
            x: (parent.width - width) / 2
            y: Math.max(bajoEstado, (libre - height) / 2)
            topPadding: 24
            leftPadding: 24
            rightPadding: 24
            bottomPadding: 16
            // Flat: the style's raised dialog lifts itself with a shader the software scene
            // graph cannot draw.
            background: Rectangle {
                radius: 28
                color: Estilo.fondoDialogo
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 16

                Label {
                    text: "AVISO LEGAL"
                    font.pixelSize: 22
                    color: Estilo.textoPrincipal
                }
                Label {
                    Layout.fillWidth: true
                    text: "La escalada es una actividad peligrosa que puede causar lesiones graves "
                          + "o la muerte. Esta guía es solo una orientación y puede contener errores "
                          + "u omisiones sobre vías, grados, accesos y anclajes. Comprueba siempre "
                          + "la roca y el material: escalas bajo tu propia responsabilidad. Los "
                          + "autores no responden de los daños derivados de su uso."
                    font.pixelSize: Estilo.textoPequeno + 1
                    lineHeight: 1.15
                    color: Estilo.textoSecundario
                    wrapMode: Text.Wrap
                }
                Boton {
                    objectName: "botonOkAvisoLegal"
                    Layout.alignment: Qt.AlignRight
                    importancia: "texto"
                    text: "OK"
                    onClicked: pagina.controller.botonOkAvisoLegalClickHandler()
                }
            }
        }
    }
}
