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

        Rotulo {
            texto: "Tu nombre"
            campo: campoNombre
            limite: pagina.controller ? pagina.controller.largoMaximoNombre : 0
            nombreContador: "contadorNombre"
        }
        TextField {
            id: campoNombre
            objectName: "nombre"
            Layout.fillWidth: true
            Layout.preferredHeight: Estilo.toque
            text: pagina.controller ? pagina.controller.nombre : ""
            onTextChanged: {
                if (!pagina.controller || pagina.recortar(this, pagina.controller.largoMaximoNombre))
                    return
                pagina.controller.nombre = text
            }
            font.pixelSize: Estilo.textoNormal
            placeholderText: "Nombre con el que firmas"
            placeholderTextColor: Estilo.textoSecundario
            Accessible.name: "Tu nombre"
        }
        Rotulo {
            texto: "Comentario"
            campo: campoComentario
            limite: pagina.controller ? pagina.controller.largoMaximoComentario : 0
            nombreContador: "contadorComentario"
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TextArea {
                id: campoComentario
                objectName: "comentario"
                text: pagina.controller ? pagina.controller.comentario : ""
                onTextChanged: {
                    if (!pagina.controller
                            || pagina.recortar(this, pagina.controller.largoMaximoComentario))
                        return
                    pagina.controller.comentario = text
                }
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.pixelSize: Estilo.textoNormal
                placeholderText: "Qué tal la vía"
                placeholderTextColor: Estilo.textoSecundario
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
        // The way out, quiet, before the main action, which takes the rest of the row.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Boton {
                importancia: "texto"
                objectName: "botonCancelar"
                Layout.preferredHeight: Estilo.toque
                text: "Cancelar"
                imagen: "bot_cancelar"
                onClicked: pagina.controller.botonCancelarClickHandler()
            }
            Boton {
                importancia: "relleno"
                objectName: "botonComentario"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                text: "Publicar"
                imagen: "bot_agregar_comentarios"
                onClicked: pagina.controller.botonComentarioClickHandler()
            }
        }
    }

    // What went past the service's limit is taken out just before the cursor, where it was
    // typed or pasted, so the rest stays and typing at the limit adds nothing. A character made
    // of two UTF-16 units goes whole. True when it cut; the cut calls onTextChanged again.
    function recortar(campo, limite) {
        const exceso = campo.text.length - limite
        if (exceso <= 0)
            return false
        let fin = campo.cursorPosition
        let inicio = fin - exceso
        if (inicio < 0) {
            inicio = limite
            fin = campo.text.length
        }
        const anterior = inicio > 0 ? campo.text.charCodeAt(inicio - 1) : 0
        if (anterior >= 0xD800 && anterior <= 0xDBFF)
            inicio -= 1
        campo.remove(inicio, fin)
        return true
    }

    // A field's caption, with the count of what it holds once that nears the service's limit.
    component Rotulo: RowLayout {
        id: rotulo
        property string texto
        property Item campo
        property int limite
        property string nombreContador
        readonly property int largo: campo ? campo.text.length : 0
        readonly property bool lleno: largo >= limite
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.fillWidth: true
            text: rotulo.texto
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.textoSecundario
        }
        Label {
            objectName: rotulo.nombreContador
            visible: rotulo.limite > 0 && rotulo.largo >= rotulo.limite * 0.9
            text: rotulo.largo + " / " + rotulo.limite
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoPequeno
            font.bold: rotulo.lleno
            color: rotulo.lleno ? Estilo.error : Estilo.textoSecundario
            Accessible.name: "Caracteres: " + rotulo.largo + " de " + rotulo.limite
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
