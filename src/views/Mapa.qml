import QtQuick
import QtQuick.Controls
import Vertilo

// The map of a map screen, with the credit the online tile server asks for, the accuracy
// circle of the device's fix, a scale bar and the button that centres the map on the device.
MapItem {
    id: raiz
    objectName: "mapa"
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: "Mapa"

    // The strip along the bottom that the scale, the button and the credit take: a fitted map
    // keeps its markers above it.
    readonly property real reservaInferior: credito.height + Estilo.toque + 12

    function reservar() {
        if (raiz.map)
            raiz.map.reservedBottom = raiz.reservaInferior;
    }
    onMapChanged: reservar()
    onReservaInferiorChanged: reservar()
    Component.onCompleted: reservar()

    IndicacionesMapa {
        id: indicaciones
        mapa: raiz
    }

    // How far off the fix may be: translucent, so the map and the markers beneath still show.
    Rectangle {
        objectName: "circuloPrecision"
        readonly property real radio: indicaciones.radioPrecision
        visible: indicaciones.hayPosicion && radio >= 1 && radio < 4 * Math.max(raiz.width, raiz.height)
        x: indicaciones.posicion.x - radio
        y: indicaciones.posicion.y - radio
        width: 2 * radio
        height: 2 * radio
        radius: radio
        color: "#2e1e6fd9"
        border.color: "#991e6fd9"
        border.width: 1
    }

    Item {
        id: escala
        objectName: "escala"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: indicaciones.longitudEscala
        height: textoEscala.height + 6
        visible: width > 0
        Accessible.role: Accessible.StaticText
        Accessible.name: "Escala: " + indicaciones.textoEscala

        Label {
            id: textoEscala
            objectName: "textoEscala"
            anchors.left: parent.left
            anchors.top: parent.top
            leftPadding: 3
            rightPadding: 3
            text: indicaciones.textoEscala
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoMinimo
            font.bold: true
            color: Estilo.textoPrincipal
            background: Rectangle {
                color: "white"
                opacity: 0.75
            }
        }
        // The bar: dark on a white rim, with a tick at each end, readable on any tile.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 6
            color: "white"
            opacity: 0.85
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 1
            height: 4
            color: Estilo.textoPrincipal
        }
    }

    AbstractButton {
        id: botonCentrar
        objectName: "botonCentrar"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.bottom: credito.top
        anchors.bottomMargin: 4
        width: Estilo.toque
        height: Estilo.toque
        enabled: indicaciones.hayPosicion
        Accessible.role: Accessible.Button
        Accessible.name: "Centrar en mi posición"
        Accessible.description: enabled ? "" : indicaciones.motivoSinPosicion
        onClicked: indicaciones.centrar()

        background: Rectangle {
            radius: width / 2
            color: botonCentrar.down ? Estilo.filaPulsada : "white"
            border.color: Estilo.bordePanel
            opacity: botonCentrar.enabled ? 1 : 0.8
        }
        // A target: a ring with a dot, the usual sign for "where I am".
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: 22
                height: 22
                radius: 11
                color: "transparent"
                border.width: 2.5
                border.color: botonCentrar.enabled ? Estilo.primario : Estilo.textoSecundario
            }
            Rectangle {
                anchors.centerIn: parent
                width: 7
                height: 7
                radius: 3.5
                color: botonCentrar.enabled ? Estilo.primario : Estilo.textoSecundario
            }
        }
    }

    Label {
        objectName: "motivoSinPosicion"
        visible: !botonCentrar.enabled
        anchors.right: botonCentrar.left
        anchors.rightMargin: 6
        anchors.verticalCenter: botonCentrar.verticalCenter
        leftPadding: 4
        rightPadding: 4
        topPadding: 2
        bottomPadding: 2
        text: indicaciones.motivoSinPosicion
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Estilo.textoPrincipal
        background: Rectangle {
            color: "white"
            opacity: 0.85
            radius: 3
        }
    }

    Label {
        id: credito
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        leftPadding: 4
        rightPadding: 4
        text: "© OpenStreetMap"
        textFormat: Text.PlainText
        font.pixelSize: Estilo.textoMinimo
        color: Estilo.textoSecundario
        background: Rectangle {
            color: "white"
            opacity: 0.7
        }
    }
}
