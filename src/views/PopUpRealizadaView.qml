import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vertilo

// The ascent pop-up: how the route was climbed and on which day.
Page {
    id: pagina
    required property PopUpRealizadaView controller

    anchors.fill: parent
    title: "Guardar Vía Realizada"
    header: BarraTitulo {
        etiqueta: "Vía realizada"
    }

    ButtonGroup {
        id: tipoEscalada
        objectName: "tipoEscalada"
        onCheckedButtonChanged: if (checkedButton && pagina.controller)
                                    pagina.controller.tipoEscalada = checkedButton.valor
    }

    // On a tablet the form stays a readable column in the middle of the screen.
    ColumnLayout {
        width: Math.min(parent.width - 24, 560)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 4

        Titulo {
            texto: "Cómo la has escalado"
        }
        Tipo {
            objectName: "vista"
            valor: pagina.controller ? pagina.controller.valorVista : ""
            enabled: !!pagina.controller && pagina.controller.vistaYFlashEnabled
        }
        Tipo {
            objectName: "flashRadio"
            valor: pagina.controller ? pagina.controller.valorFlash : ""
            enabled: !!pagina.controller && pagina.controller.vistaYFlashEnabled
        }
        Tipo {
            objectName: "puntoRojo"
            valor: pagina.controller ? pagina.controller.valorPuntoRojo : ""
        }
        Tipo {
            objectName: "topRope"
            valor: pagina.controller ? pagina.controller.valorTopRope : ""
        }

        Titulo {
            texto: "Día de la ascensión"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Fecha {
                objectName: "botonDia"
                leyenda: "Día"
                text: DatosView.diaSeleccionado
                onClicked: pagina.controller.botonDiaClickHandler()
            }
            Fecha {
                objectName: "mes"
                leyenda: "Mes"
                text: DatosView.mesSeleccionado
                onClicked: pagina.controller.mesClickHandler()
            }
            Fecha {
                objectName: "ano"
                leyenda: "Año"
                text: DatosView.anoSeleccionado
                Layout.preferredWidth: 2
                onClicked: pagina.controller.anoClickHandler()
            }
        }
        // The day list offers 31 days for every month; a day the month lacks is said here,
        // right under the date, and keeps the save button off.
        Label {
            objectName: "avisoFecha"
            Layout.fillWidth: true
            visible: text.length > 0
            text: pagina.controller ? pagina.controller.avisoFecha : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.error
        }

        Item {
            Layout.fillHeight: true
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
                objectName: "botonConfirmar"
                Layout.fillWidth: true
                Layout.preferredHeight: Estilo.toque
                text: "Guardar"
                imagen: "bot_menu_check"
                enabled: !!pagina.controller && pagina.controller.botonConfirmarEnabled
                onClicked: pagina.controller.botonConfirmarClickHandler()
            }
        }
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

    component Tipo: RadioButton {
        property string valor
        text: pagina.controller ? pagina.controller.nombreDelTipo(valor) : ""
        Layout.fillWidth: true
        Layout.preferredHeight: Estilo.toque
        ButtonGroup.group: tipoEscalada
        font.pixelSize: Estilo.textoNormal
        Accessible.name: text
    }

    // A date part that opens its list: a framed box with its caption above the value and a
    // mark that says there is a list behind it.
    component Fecha: AbstractButton {
        id: fecha
        property string leyenda
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: Estilo.toque + 8
        Accessible.role: Accessible.Button
        Accessible.name: leyenda + " " + text + ", cambiar"
        padding: 6
        leftPadding: 10
        rightPadding: 8

        contentItem: Item {
            Column {
                anchors.left: parent.left
                anchors.right: flecha.left
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    width: parent.width
                    text: fecha.leyenda
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoMinimo
                    color: Estilo.textoSecundario
                }
                Label {
                    width: parent.width
                    text: fecha.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Estilo.textoNormal + 2
                    font.bold: true
                    color: Estilo.textoPrincipal
                }
            }
            Label {
                id: flecha
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "\u25BE"
                font.pixelSize: Estilo.textoNormal
                color: Estilo.primario
            }
        }
        background: Rectangle {
            radius: 4
            color: fecha.pressed ? Estilo.filaPulsada : Estilo.fondoFila
            border.width: 1
            border.color: fecha.visualFocus ? Estilo.primario
                                            : pagina.controller && pagina.controller.avisoFecha.length > 0
                                              ? Estilo.error : Estilo.bordePanel
        }
    }
}
