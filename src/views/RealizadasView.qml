import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// The completed tab: the profile's grade pyramid over every ascent it has logged, one row each;
// what an import kept aside as not in this guide after them; and, over the list, the export and
// import actions.
Page {
    id: pagina
    required property RealizadasView controller

    anchors.fill: parent
    title: "REALIZADAS"
    header: BarraTitulo {
        etiqueta: "Vías realizadas"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: acciones.implicitHeight
            color: Estilo.fondoBarra

            ColumnLayout {
                id: acciones
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    spacing: 8
                    Button {
                        objectName: "botonExportar"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Estilo.toque
                        flat: true
                        text: "EXPORTAR LIBRO"
                        font.pixelSize: Estilo.textoPequeno
                        font.bold: true
                        palette.buttonText: Estilo.acentoSobreClaro
                        onClicked: pagina.controller.botonExportarClickHandler()
                    }
                    Button {
                        objectName: "botonImportar"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Estilo.toque
                        flat: true
                        text: "IMPORTAR"
                        font.pixelSize: Estilo.textoPequeno
                        font.bold: true
                        palette.buttonText: Estilo.acentoSobreClaro
                        onClicked: {
                            pagina.controller.botonImportarClickHandler()
                            if (pagina.controller.archivosImportables.length > 0)
                                selector.open()
                        }
                    }
                }
                Label {
                    objectName: "mensaje"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 8
                    visible: text.length > 0
                    text: pagina.controller.mensaje
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    font.pixelSize: Estilo.textoPequeno
                    color: Estilo.textoPrincipal
                }
            }
        }

        ListView {
            id: lista
            objectName: "listaViasCompletadas"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pagina.controller.listaViasCompletadas
            header: PiramideGrados {
                objectName: "piramide"
                width: lista.width
                ascensiones: pagina.controller.listaViasCompletadas
                vista: lista
            }
            delegate: RealizadoItemRenderer {}
            ScrollIndicator.vertical: ScrollIndicator {}

            // Never dropped, never attached to another route: shown until a guide has them.
            footer: Column {
                objectName: "fueraDeGuia"
                width: lista.width
                visible: pagina.controller.listaFueraDeGuia.length > 0
                height: visible ? implicitHeight : 0
                Label {
                    width: parent.width
                    leftPadding: 16
                    topPadding: 12
                    bottomPadding: 4
                    text: "No están en esta guía (" + pagina.controller.listaFueraDeGuia.length + ")"
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoNormal
                    font.bold: true
                    color: Estilo.textoSecundario
                }
                Repeater {
                    model: pagina.controller.listaFueraDeGuia
                    delegate: Column {
                        required property var modelData
                        width: lista.width
                        leftPadding: 16
                        rightPadding: 16
                        bottomPadding: 6
                        Label {
                            width: parent.width - 32
                            text: modelData.titulo
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Estilo.textoNormal
                            color: Estilo.textoPrincipal
                        }
                        Label {
                            width: parent.width - 32
                            text: modelData.detalle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Estilo.textoPequeno
                            color: Estilo.textoSecundario
                        }
                    }
                }
            }
        }
    }

    Label {
        objectName: "textoVacio"
        anchors.fill: parent
        anchors.margins: 32
        visible: pagina.controller.listaRecibida && lista.count === 0
                 && pagina.controller.listaFueraDeGuia.length === 0
        text: "Aún no has anotado ninguna vía: abre una vía en la guía y toca «REALIZADA»."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Estilo.textoNormal
        color: Estilo.textoSecundario
    }

    // The exports in the documents and downloads folders, newest first; a tap imports one.
    Popup {
        id: selector
        objectName: "selectorImportacion"
        anchors.centerIn: parent
        width: parent.width - 32
        height: Math.min(parent.height - 64, implicitHeight)
        modal: true
        padding: 0
        contentItem: ColumnLayout {
            spacing: 0
            Label {
                Layout.fillWidth: true
                padding: 16
                text: "Elige la copia que quieres importar"
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: Estilo.textoNormal
                font.bold: true
                color: Estilo.textoPrincipal
            }
            ListView {
                objectName: "archivosImportables"
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: contentHeight
                clip: true
                model: pagina.controller.archivosImportables
                delegate: ItemDelegate {
                    required property string modelData
                    width: ListView.view.width
                    height: Estilo.toque + 8
                    text: modelData.substring(modelData.lastIndexOf("/") + 1)
                    font.pixelSize: Estilo.textoPequeno
                    Accessible.name: "Importar " + text
                    onClicked: {
                        selector.close()
                        pagina.controller.importar(modelData)
                    }
                }
            }
            Button {
                Layout.alignment: Qt.AlignRight
                Layout.margins: 8
                flat: true
                text: "CANCELAR"
                font.pixelSize: Estilo.textoPequeno
                onClicked: selector.close()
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
