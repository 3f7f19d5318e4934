import QtQuick
import QtQuick.Controls
import Vertilo

// The climber's ascents at a glance: one bar per grade, hardest on top, each bar split by
// climbing type and centred so that the bars stack into a pyramid; then the ascents of each of
// the last twelve months. An empty logbook shows nothing here: the tab says it is empty.
Column {
    id: raiz
    // The logbook's list of ascents, one route record per ascent.
    property alias ascensiones: modelo.ascensiones
    readonly property alias modelo: modelo
    // The list this heads, if it is one's header. The pyramid grows when the ascents arrive,
    // above the list's first row: a list that showed its top shows the grown pyramid's top.
    property Flickable vista: null
    property real alturaAnterior: 0
    onHeightChanged: {
        if (vista && vista.contentY - vista.originY <= Math.max(0, height - alturaAnterior) + 1)
            Qt.callLater(vista.positionViewAtBeginning)
        alturaAnterior = height
    }
    readonly property int altoFila: 22
    readonly property int separacionFilas: 2

    visible: modelo.total > 0
    height: visible ? implicitHeight : 0
    topPadding: 12
    bottomPadding: 12
    leftPadding: 16
    rightPadding: 16
    spacing: 8

    ModeloPiramide {
        id: modelo
    }

    readonly property real anchoUtil: width - leftPadding - rightPadding

    Label {
        objectName: "tituloPiramide"
        width: raiz.anchoUtil
        text: modelo.total === 1 ? "Pirámide de grados · 1 ascensión"
                                 : "Pirámide de grados · " + modelo.total + " ascensiones"
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: Estilo.textoNormal
        font.bold: true
        color: Estilo.textoPrincipal
    }

    Flow {
        objectName: "leyendaPiramide"
        width: raiz.anchoUtil
        spacing: 12
        Repeater {
            model: modelo.tipos
            Row {
                required property var modelData
                required property int index
                spacing: 4
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    radius: 2
                    color: Estilo.coloresTipoEscalada[Math.min(index, 4)]
                }
                Label {
                    text: modelData.nombre
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoPequeno
                    color: Estilo.textoPrincipal
                }
            }
        }
    }

    // Three columns over the same rows: the grades, as wide as the widest of them, the bars in
    // what is left, and the counts.
    Row {
        objectName: "filasPiramide"
        width: raiz.anchoUtil
        spacing: 8
        Column {
            id: grados
            spacing: raiz.separacionFilas
            Repeater {
                model: modelo.filas
                Label {
                    objectName: "gradoPiramide"
                    required property var modelData
                    anchors.right: parent.right
                    width: Math.min(implicitWidth, raiz.anchoUtil / 3)
                    height: raiz.altoFila
                    text: modelData.etiqueta
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Estilo.textoPequeno
                    font.bold: true
                    color: Estilo.primario
                    Accessible.name: modelData.etiqueta + ": " + modelData.total
                }
            }
        }
        Column {
            id: barras
            width: raiz.anchoUtil - grados.width - cuentas.width - 16
            spacing: raiz.separacionFilas
            Repeater {
                model: modelo.filas
                Item {
                    id: fila
                    required property var modelData
                    width: barras.width
                    height: raiz.altoFila
                    Row {
                        anchors.centerIn: parent
                        height: parent.height - 4
                        spacing: 1
                        Repeater {
                            model: fila.modelData.cuentas
                            Rectangle {
                                required property int modelData
                                required property int index
                                visible: modelData > 0
                                height: parent.height
                                width: Math.max(3, barras.width * modelData
                                                   / Math.max(1, modelo.maximoFila) - 1)
                                color: Estilo.coloresTipoEscalada[Math.min(index, 4)]
                            }
                        }
                    }
                }
            }
        }
        Column {
            id: cuentas
            spacing: raiz.separacionFilas
            Repeater {
                model: modelo.filas
                Label {
                    objectName: "cuentaPiramide"
                    required property var modelData
                    width: Math.max(implicitWidth, 20)
                    height: raiz.altoFila
                    text: modelData.total
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Estilo.textoPequeno
                    color: Estilo.textoSecundario
                }
            }
        }
    }

    Label {
        objectName: "tituloMeses"
        width: raiz.anchoUtil
        topPadding: 8
        text: {
            const meses = modelo.meses
            if (meses.length === 0)
                return "Ascensiones por mes"
            const primero = meses[0], ultimo = meses[meses.length - 1]
            return "Ascensiones por mes · " + primero.etiqueta + " " + primero.ano + " – "
                    + ultimo.etiqueta + " " + ultimo.ano
        }
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: Estilo.textoPequeno
        font.bold: true
        color: Estilo.textoPrincipal
    }

    Label {
        objectName: "mesesVacios"
        visible: modelo.totalMeses === 0
        width: raiz.anchoUtil
        text: "Ninguna ascensión en los últimos doce meses."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: Estilo.textoPequeno
        color: Estilo.textoSecundario
    }

    Row {
        id: grafico
        objectName: "graficoMeses"
        visible: modelo.totalMeses > 0
        width: raiz.anchoUtil
        readonly property real anchoMes: width / Math.max(1, modelo.meses.length)
        readonly property int altoBarras: 64
        Repeater {
            model: modelo.meses
            Item {
                id: mes
                required property var modelData
                width: grafico.anchoMes
                height: cuenta.height + grafico.altoBarras + nombre.height
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.etiqueta + " " + modelData.ano + ": " + modelData.cuenta

                Rectangle {
                    id: barra
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: nombre.top
                    width: Math.max(4, Math.min(20, mes.width - 8))
                    height: grafico.altoBarras * mes.modelData.cuenta
                            / Math.max(1, modelo.maximoMes)
                    color: Estilo.primario
                }
                Label {
                    id: cuenta
                    objectName: "cuentaMes"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: barra.top
                    text: mes.modelData.cuenta > 0 ? mes.modelData.cuenta : ""
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoMinimo
                    color: Estilo.textoSecundario
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: nombre.top
                    height: 1
                    color: Estilo.separador
                }
                Label {
                    id: nombre
                    objectName: "nombreMes"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    text: mes.modelData.etiqueta
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoMinimo
                    color: Estilo.textoSecundario
                }
            }
        }
    }

    Rectangle {
        width: raiz.anchoUtil
        height: 1
        color: Estilo.separador
    }
}
