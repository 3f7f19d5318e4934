import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vertilo

// The list picker: one row per entry; a tap chooses it and goes back.
Page {
    id: pagina
    required property PopUpCombosView controller

    anchors.fill: parent
    // A request without a prompt still gets a screen title that says what to do.
    title: controller && controller.titulo.length > 0 ? controller.titulo : "Elige una opción"
    header: BarraTitulo {
        etiqueta: pagina.title
    }

    ListView {
        id: lista
        objectName: "lista"
        anchors.fill: parent
        clip: true
        model: pagina.controller ? pagina.controller.textos : []
        ScrollIndicator.vertical: ScrollIndicator {}

        // The current value in view, so the user sees where the choice stands now.
        function mostrarActual() {
            if (pagina.controller && pagina.controller.indiceActual >= 0)
                positionViewAtIndex(pagina.controller.indiceActual, ListView.Center)
        }
        Component.onCompleted: mostrarActual()
        Connections {
            target: pagina.controller
            function onIndiceActualChanged() { lista.mostrarActual() }
        }

        delegate: ItemDelegate {
            id: fila
            required property int index
            required property string modelData
            readonly property bool actual: !!pagina.controller && index === pagina.controller.indiceActual

            objectName: "entrada" + index
            width: ListView.view.width
            height: Estilo.toque
            text: fila.modelData
            Accessible.name: actual ? text + ", elegido ahora" : text
            onClicked: pagina.controller.listaClickHandler(index)

            contentItem: Label {
                text: fila.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Estilo.textoNormal
                font.bold: fila.actual
                color: fila.actual ? Estilo.primario : Estilo.textoPrincipal
            }
            background: Rectangle {
                color: fila.pressed ? Estilo.filaPulsada : (fila.actual ? Estilo.fondoBarra : Estilo.fondoFila)
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Estilo.separador
                }
            }
        }
    }
}
