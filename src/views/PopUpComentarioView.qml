import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// The comment pop-up: an author name and a comment, published to the route or cancelled.
Page {
    id: pagina
    required property PopUpComentarioView controller

    anchors.fill: parent
    title: "PUBLICAR COMENTARIO"
    state: controller ? controller.state : ""
    header: BarraTitulo {
        etiqueta: "Comentar la vía"
    }

    // On a tablet the form stays a readable column in the middle of the screen.
    ColumnLayout {
        width: Math.min(parent.width - 24, 560)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 8

        Label {
            text: "Tu nombre"
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.textoSecundario
        }
        TextField {
            objectName: "nombre"
            Layout.fillWidth: true
            Layout.preferredHeight: Estilo.toque
            text: pagina.controller ? pagina.controller.nombre : ""
            onTextChanged: if (pagina.controller) pagina.controller.nombre = text
            font.pixelSize: Estilo.textoNormal
            placeholderText: "Nombre con el que firmas"
            Accessible.name: "Tu nombre"
        }
        Label {
            text: "Comentario"
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.textoSecundario
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TextArea {
                objectName: "comentario"
                text: pagina.controller ? pagina.controller.comentario : ""
                onTextChanged: if (pagina.controller) pagina.controller.comentario = text
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.pixelSize: Estilo.textoNormal
                placeholderText: "Qué tal la vía"
                Accessible.name: "Comentario"
            }
        }
        Label {
            id: etiquetaError
            objectName: "error"
            visible: false
            Layout.fillWidth: true
            text: "Escribe tu nombre y el comentario antes de publicar."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.error
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            BotonesNormales {
                objectName: "botonCancelar"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                text: "Cancelar"
                imagen: "bot_cancelar"
                onClicked: pagina.controller.botonCancelarClickHandler()
            }
            BotonesNormales {
                objectName: "botonComentario"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                text: "Publicar"
                imagen: "bot_agregar_comentarios"
                onClicked: pagina.controller.botonComentarioClickHandler()
            }
        }
    }

    states: State {
        name: "error"
        PropertyChanges {
            target: etiquetaError
            visible: true
        }
    }
}
