import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// The school screen: the school's description and route counts over the list of its sectors.
Page {
    id: pagina
    required property EscuelaView controller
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

    // Outside the scroll view, whose one child must be the list for it to scroll that list.
    FontMetrics {
        id: lineas
        font.pixelSize: Estilo.textoPequeno
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The description in pieces (a guide may hold one of any length): the first at once,
        // the next one under it each time the reader asks for more. Only the pieces in view are
        // laid out.
        ScrollView {
            id: marcoDescripcion
            objectName: "marcoDescripcion"
            readonly property TextoPorPartes texto: pagina.controller.descripcion
            readonly property int margen: 10
            // Closed it shows the first lines whole; a tap opens it to its full length, up to
            // most of the page, and the rest scrolls. Another tap closes it.
            property bool abierta: false
            readonly property int lineasCerrada: 3
            // Measured by the first piece on its text as laid out, so that the closed box ends
            // exactly under a line.
            property real alturaLinea: lineas.lineSpacing
            readonly property real alturaEntera: descripcion.contentHeight + 2 * margen
            readonly property real alturaCerrada: 2 * margen + lineasCerrada * alturaLinea
            readonly property bool cabeCerrada: alturaEntera <= alturaCerrada + 1
            Layout.fillWidth: true
            Layout.preferredHeight: cabeCerrada ? alturaEntera
                                    : abierta ? Math.min(alturaEntera, pagina.height * 0.6)
                                              : alturaCerrada
            visible: !texto.vacio
            contentWidth: availableWidth
            clip: true
            ScrollBar.vertical.policy: abierta && alturaEntera > height ? ScrollBar.AsNeeded
                                                                         : ScrollBar.AlwaysOff
            Accessible.role: Accessible.Button
            Accessible.name: abierta ? "Cerrar la descripción" : "Abrir la descripción entera"
            background: Rectangle {
                color: Estilo.fondoPanel
            }
            // Closed, the box does not scroll: the tap that opens it is the one way to more.
            onAbiertaChanged: if (!abierta) descripcion.positionViewAtBeginning()

            ListView {
                id: descripcion
                objectName: "descripcion"
                model: marcoDescripcion.texto
                boundsBehavior: Flickable.StopAtBounds
                interactive: marcoDescripcion.abierta
                topMargin: marcoDescripcion.margen
                bottomMargin: marcoDescripcion.margen

                // The margins frame the text: what scrolls past them is hidden under them.
                Rectangle {
                    parent: descripcion
                    z: 1
                    width: descripcion.width
                    height: descripcion.topMargin
                    color: Estilo.fondoPanel
                }
                Rectangle {
                    parent: descripcion
                    z: 1
                    y: descripcion.height - height
                    width: descripcion.width
                    height: descripcion.bottomMargin
                    color: Estilo.fondoPanel
                }

                TapHandler {
                    enabled: !marcoDescripcion.cabeCerrada
                    onTapped: marcoDescripcion.abierta = !marcoDescripcion.abierta
                }

                // A chevron in the corner tells that the box opens, and that it closes again.
                Rectangle {
                    objectName: "indicadorAbrir"
                    visible: !marcoDescripcion.cabeCerrada
                    parent: descripcion
                    z: 2
                    x: descripcion.width - width - 2
                    y: descripcion.height - height - 2
                    width: 28
                    height: 20
                    radius: 10
                    color: Estilo.fondoPanel
                    Text {
                        anchors.centerIn: parent
                        text: marcoDescripcion.abierta ? "\u25B4" : "\u25BE"
                        font.pixelSize: Estilo.textoNormal
                        color: Estilo.acentoSobreClaro
                    }
                }

                // A plain text edit, not a TextArea: a TextArea in a list would take the list
                // over as its own scrolling area.
                delegate: TextEdit {
                    required property int index
                    required property string parte
                    objectName: "parteDescripcion"
                    width: ListView.view.width
                    readOnly: true
                    // Taps go to the box, which opens and closes.
                    selectByMouse: false
                    text: parte
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: lineas.font.pixelSize
                    color: Estilo.textoPrincipal
                    leftPadding: 16
                    // Room for the scroll bar and the chevron beside the text.
                    rightPadding: 28
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Descripción de la escuela"
                    function medirLinea() {
                        if (index === 0 && lineCount > 0)
                            marcoDescripcion.alturaLinea = contentHeight / lineCount
                    }
                    onContentHeightChanged: medirLinea()
                    onLineCountChanged: medirLinea()
                    Component.onCompleted: medirLinea()
                    // The text edit takes the press for itself; this handler still sees the tap.
                    TapHandler {
                        enabled: !marcoDescripcion.cabeCerrada
                        onTapped: marcoDescripcion.abierta = !marcoDescripcion.abierta
                    }
                }

                footer: Item {
                    width: ListView.view.width
                    height: leerMas.visible ? leerMas.implicitHeight : 0

                    Button {
                        id: leerMas
                        objectName: "leerMas"
                        visible: marcoDescripcion.texto.hayMas
                        // Its label in line with the text above.
                        x: 16 - leftPadding
                        text: "Leer más"
                        flat: true
                        font.pixelSize: Estilo.textoPequeno
                        font.capitalization: Font.MixedCase
                        Material.foreground: Estilo.acentoSobreClaro
                        Accessible.name: "Leer más de la descripción"
                        onClicked: marcoDescripcion.texto.leerMas()
                    }
                }
            }
        }

        // Total and one count per grade slot (1 to 9, then the unknown grades).
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: cuentas.implicitHeight + 12
            color: Estilo.fondoBarra

            ColumnLayout {
                id: cuentas
                anchors.fill: parent
                anchors.margins: 6
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 4

                Label {
                    objectName: "numViasTotal"
                    text: (pagina.escuela ? pagina.escuela.numVias : 0) + " vías"
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoNormal
                    font.bold: true
                    color: Estilo.primario
                }
                // Ten columns of one width, whatever each grade's name takes.
                Row {
                    id: ranuras
                    objectName: "ranurasGrado"
                    Layout.fillWidth: true

                    Repeater {
                        model: 10

                        Column {
                            required property int index
                            readonly property int ranura: index + 1
                            width: ranuras.width / 10

                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: pagina.controller.gradoDeRanura(parent.ranura)
                                textFormat: Text.PlainText
                                font.pixelSize: Estilo.textoMinimo
                                font.bold: true
                                color: Estilo.textoSecundario
                            }
                            Label {
                                objectName: "numViasNivel" + parent.ranura
                                anchors.horizontalCenter: parent.horizontalCenter
                                readonly property var lista: pagina.escuela
                                                             ? pagina.escuela.listaViasDeCadaNivel
                                                             : []
                                text: parent.ranura < lista.length ? lista[parent.ranura] : "0"
                                textFormat: Text.PlainText
                                font.pixelSize: Estilo.textoNormal
                                font.bold: true
                                color: Estilo.textoPrincipal
                            }
                        }
                    }
                }
            }
        }

        ListView {
            id: lista
            objectName: "listaSectores"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pagina.escuela ? pagina.escuela.sectores : null
            delegate: SectorItemRenderer {}
            ScrollIndicator.vertical: ScrollIndicator {}
        }
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }
}
