import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// The search form: school, name, grades with their letter and sign, length, distance and
// comments; the search button stays in view below the form.
Page {
    id: pagina
    required property BuscarView controller

    anchors.fill: parent
    title: "BUSCAR"
    header: BarraTitulo {
        etiqueta: "Buscar vías"
    }

    Flickable {
        id: desplazable
        anchors.fill: parent
        contentWidth: width
        contentHeight: columna.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        // The field being typed in stays in view, clear of the button below and of an
        // on-screen keyboard that takes the lower half of the screen.
        function mostrar(item) {
            if (!item)
                return
            const margen = 12
            const arriba = item.mapToItem(contentItem, 0, 0).y - margen
            const abajo = arriba + item.height + 2 * margen
            if (arriba < contentY)
                contentY = Math.max(0, arriba)
            else if (abajo > contentY + height)
                contentY = Math.min(Math.max(0, contentHeight - height), abajo - height)
        }
        onHeightChanged: {
            const enfocado = Window.activeFocusItem
            if (enfocado && columna.campos.indexOf(enfocado) >= 0)
                mostrar(enfocado)
        }

        ColumnLayout {
            id: columna
            readonly property var campos: [nombreVia, longitudMinimaVia, distanciaMaxima]
            // A column of bounded width, centred, reads the same on a tablet as on a phone.
            width: Math.min(desplazable.width - 24, 560)
            x: (desplazable.width - width) / 2
            y: 12
            spacing: 4

            Titulo {
                texto: "Escuela"
            }
            Selector {
                objectName: "nombreEscuela"
                Layout.fillWidth: true
                text: pagina.controller.nombreEscuela
                Accessible.name: "Escuela: " + text + ", cambiar"
                onClicked: pagina.controller.nombreEscuelaClickHandler()
            }

            Titulo {
                texto: "Nombre de la vía"
            }
            TextField {
                id: nombreVia
                objectName: "nombreVia"
                onActiveFocusChanged: if (activeFocus) desplazable.mostrar(this)
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                placeholderText: "Cualquier nombre"
                placeholderTextColor: Estilo.textoSecundario
                text: pagina.controller.nombreVia
                font.pixelSize: Estilo.textoNormal
                inputMethodHints: Qt.ImhNoPredictiveText
                Accessible.name: "Nombre de la vía"
                onTextEdited: pagina.controller.nombreVia = text
                onAccepted: pagina.controller.botonBuscarClickHandler()
            }

            Titulo {
                texto: "Grado"
            }
            GridLayout {
                Layout.fillWidth: true
                columns: columna.width >= 480 ? 8 : 4
                columnSpacing: 0
                rowSpacing: 0
                Grado { objectName: "gradoMenor4"; text: "-IV"; leyenda: "Grados I a III" }
                Grado { objectName: "grado4"; text: "IV"; leyenda: "Grado IV" }
                Grado { objectName: "grado5"; text: "V"; leyenda: "Grado V" }
                Grado { objectName: "grado6"; text: "6" }
                Grado { objectName: "grado7"; text: "7" }
                Grado { objectName: "grado8"; text: "8" }
                Grado { objectName: "grado9"; text: "9" }
                Grado { objectName: "gradoDesconocido"; text: "?"; leyenda: "Grado desconocido" }
            }

            Grupo {
                objectName: "ajuste"
                leyenda: "Letra"
                prefijo: "ajuste"
                opciones: pagina.controller.opcionesAjuste
                elegida: pagina.controller.ajuste
                enabled: pagina.controller.ajusteEnabled
                onElegir: (valor) => pagina.controller.ajuste = valor
            }
            Grupo {
                objectName: "ajusteFino"
                leyenda: "Signo"
                prefijo: "ajusteFino"
                opciones: pagina.controller.opcionesAjusteFino
                elegida: pagina.controller.ajusteFino
                enabled: pagina.controller.ajusteFinoEnabled
                onElegir: (valor) => pagina.controller.ajusteFino = valor
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 0
                Titulo {
                    texto: "Longitud mínima (m)"
                }
                Titulo {
                    texto: "Distancia máxima (km)"
                }
                Numero {
                    id: longitudMinimaVia
                    objectName: "longitudMinimaVia"
                    Accessible.name: "Longitud mínima en metros"
                    text: pagina.controller.longitudMinimaVia
                    entendido: pagina.controller.longitudMinimaEntendida
                    onTextEdited: pagina.controller.longitudMinimaVia = text
                }
                Numero {
                    id: distanciaMaxima
                    objectName: "distanciaMaxima"
                    Accessible.name: "Distancia máxima en kilómetros"
                    text: pagina.controller.distanciaMaxima
                    entendido: pagina.controller.distanciaMaximaEntendida
                    onTextEdited: pagina.controller.distanciaMaxima = text
                }
                // Placed by cell, so either stays under its own input while the other is hidden.
                NoEntendido {
                    objectName: "longitudMinimaViaNoEntendida"
                    Layout.row: 2
                    Layout.column: 0
                    visible: !pagina.controller.longitudMinimaEntendida
                }
                NoEntendido {
                    objectName: "distanciaMaximaNoEntendida"
                    Layout.row: 2
                    Layout.column: 1
                    visible: !pagina.controller.distanciaMaximaEntendida
                }
            }

            CheckBox {
                objectName: "soloViasComentadas"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                text: "Solo vías con comentarios"
                Accessible.name: text
                font.pixelSize: Estilo.textoNormal
                checked: pagina.controller.soloViasComentadas
                onToggled: pagina.controller.soloViasComentadas = checked
            }
        }
    }

    footer: Pane {
        padding: 8
        background: Rectangle {
            color: Estilo.fondoBarra
            Rectangle {
                width: parent.width
                height: 1
                color: Estilo.separador
            }
        }
        Boton {
            objectName: "botonBuscar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 560)
            height: Estilo.toque
            text: "BUSCAR"
            imagen: "bot_menu_lupa"
            Accessible.name: "Buscar vías"
            onClicked: pagina.controller.botonBuscarClickHandler()
        }
    }

    BusyIndicator {
        objectName: "busy"
        anchors.centerIn: parent
        running: pagina.controller.busy
        visible: running
    }

    component Titulo: Label {
        property string texto
        Layout.topMargin: 8
        text: texto
        textFormat: Text.PlainText
        font.pixelSize: Estilo.textoPequeno
        font.bold: true
        color: Estilo.textoSecundario
    }

    // One grade box; its label names it to the controller.
    component Grado: CheckBox {
        id: grado
        property string leyenda: "Grado " + text
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: Estilo.toque
        font.pixelSize: Estilo.textoNormal
        font.bold: true
        checked: pagina.controller.casillasMarcadas.indexOf(text) >= 0
        Accessible.name: leyenda
        onToggled: pagina.controller.gradoChangeHandler(text, checked)
    }

    // A group of exclusive choices, "TODOS" first, with its caption at its left.
    component Grupo: RowLayout {
        id: grupo
        property string leyenda
        property string prefijo
        property var opciones: []
        property string elegida
        signal elegir(string valor)
        Layout.fillWidth: true
        spacing: 0

        Label {
            Layout.preferredWidth: 56
            text: grupo.leyenda
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoPequeno
            font.bold: true
            color: Estilo.textoSecundario
        }
        Repeater {
            model: grupo.opciones
            RadioButton {
                required property string modelData
                objectName: grupo.prefijo + (modelData === "TODOS" ? "Todos"
                                             : (modelData === "+" ? "Mas" : modelData.toUpperCase()))
                Layout.preferredHeight: Estilo.toque
                leftPadding: 0
                rightPadding: 14
                text: modelData
                font.pixelSize: Estilo.textoNormal
                checked: grupo.elegida === modelData
                Accessible.name: grupo.leyenda + " " + (modelData === "+" ? "más" : modelData)
                onToggled: if (checked) grupo.elegir(modelData)
            }
        }
        Item {
            Layout.fillWidth: true
        }
    }

    // A number, typed on the numeric keyboard; a text that is not one shows in the error colour.
    component Numero: TextField {
        property bool entendido: true
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: Estilo.toque
        placeholderText: "Sin límite"
        placeholderTextColor: Estilo.textoSecundario
        font.pixelSize: Estilo.textoNormal
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        color: entendido ? Estilo.textoPrincipal : Estilo.error
        Material.accent: entendido ? Estilo.acentoSobreClaro : Estilo.error
        Accessible.description: entendido ? "" : "No es un número; se busca sin este límite"
        onAccepted: pagina.controller.botonBuscarClickHandler()
        onActiveFocusChanged: if (activeFocus) desplazable.mostrar(this)
    }

    // Said under a number input whose text is not a number: the search leaves that limit out.
    component NoEntendido: Label {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: "No es un número: sin límite"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Estilo.textoPequeno
        color: Estilo.error
    }

    // A framed box that opens a list: the current value and a mark that a list is behind it.
    component Selector: AbstractButton {
        id: selector
        Layout.preferredHeight: Estilo.toque
        Accessible.role: Accessible.Button
        leftPadding: 12
        rightPadding: 8
        contentItem: RowLayout {
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: selector.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Estilo.textoNormal
                color: Estilo.textoPrincipal
            }
            Label {
                Layout.alignment: Qt.AlignVCenter
                text: "▾"
                font.pixelSize: 18
                color: Estilo.primario
            }
        }
        background: Rectangle {
            radius: 4
            color: selector.down ? Estilo.filaPulsada : Estilo.fondoFila
            border.color: Estilo.bordePanel
        }
    }
}
