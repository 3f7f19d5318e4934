import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// The live status lines of the start-up: what the app is doing and the latest error. When the
// guide cannot be used, one plain sentence says so instead: the progress lines and the engine's
// texts would only puzzle a climber.
ColumnLayout {
    id: estado
    spacing: 6

    readonly property bool sinGuia: DatosView.avisoGuia.length > 0

    Label {
        objectName: "avisoGuia"
        Layout.fillWidth: true
        visible: estado.sinGuia
        text: DatosView.avisoGuia
        textFormat: Text.PlainText
        font.pixelSize: Estilo.textoNormal
        font.bold: true
        color: Estilo.error
        wrapMode: Text.Wrap
    }
    Label {
        visible: !estado.sinGuia
        text: "Estado"
        font.pixelSize: Estilo.textoPequeno
        font.bold: true
        color: Estilo.textoSecundario
    }
    Label {
        objectName: "textoGeneral"
        Layout.fillWidth: true
        visible: !estado.sinGuia
        text: DatosView.textoGeneral.length > 0 ? DatosView.textoGeneral : "—"
        textFormat: Text.PlainText
        font.pixelSize: Estilo.textoNormal
        wrapMode: Text.Wrap
    }
    // The device position and its quality as the GPS locator writes them at each fix.
    Label {
        objectName: "textoPosicion"
        Layout.fillWidth: true
        visible: !estado.sinGuia && DatosView.textoLongitud.length > 0
        text: "Posición " + DatosView.textoLongitud + ", " + DatosView.textoLatitud
              + " · " + DatosView.textoAltitud + " m · calidad "
              + DatosView.textoPrecisionHor + " / " + DatosView.textoPrecisionVer
        textFormat: Text.PlainText
        font.pixelSize: Estilo.textoPequeno
        color: Estilo.textoSecundario
        elide: Text.ElideRight
    }
    Label {
        objectName: "textoError"
        Layout.fillWidth: true
        visible: !estado.sinGuia && DatosView.textoError.length > 0
        text: DatosView.textoError
        // Engine messages can quote outside text: never read them as rich text.
        textFormat: Text.PlainText
        font.pixelSize: Estilo.textoNormal
        color: Estilo.error
        wrapMode: Text.Wrap
        // An engine's message can be long; the status must leave room for the screen.
        maximumLineCount: 3
        elide: Text.ElideRight
    }
}
