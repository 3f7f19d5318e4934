import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vertilo

// A text button that says how much it matters: "relleno" for the one main action of a screen,
// "tonal" or "contorno" for a secondary one, "texto" for the way out (Cancel). Its picture, if
// it has one, takes the label's colour, so one picture reads on every ground.
Button {
    id: boton
    property string importancia: "relleno"
    // The picture beside the label, by name.
    property string imagen

    readonly property bool relleno: importancia === "relleno"
    readonly property bool tonal: importancia === "tonal"
    readonly property bool contorno: importancia === "contorno"
    readonly property color colorEtiqueta: !enabled ? Estilo.textoDeshabilitado
                                                    : relleno ? "white"
                                                              : tonal ? Estilo.primarioOscuro
                                                                      : Estilo.primario
    // Drawn here rather than by the style: its raised button lifts its fill with a shader that
    // the software scene graph cannot draw, and the button would show a bare label there.
    readonly property color colorFondo: {
        if (!enabled)
            return relleno || tonal ? Estilo.fondoDeshabilitado : "transparent"
        if (relleno)
            return down ? Qt.darker(Estilo.primario, 1.25) : Estilo.primario
        if (tonal)
            return down ? Qt.darker(Estilo.primarioTonal, 1.12) : Estilo.primarioTonal
        return down ? Estilo.filaPulsada : "transparent"
    }

    implicitHeight: Estilo.toque
    leftPadding: importancia === "texto" ? 12 : 24
    rightPadding: importancia === "texto" ? 12 : 24
    topPadding: 0
    bottomPadding: 0
    spacing: 8
    font.pixelSize: Estilo.textoNormal
    font.bold: true
    font.capitalization: Font.MixedCase
    Material.foreground: colorEtiqueta
    icon.source: imagen.length > 0 ? Aplicacion.imagen(imagen) : ""
    icon.width: 20
    icon.height: 20
    icon.color: colorEtiqueta
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        objectName: "fondo"
        implicitWidth: 64
        implicitHeight: Estilo.toque
        radius: height / 2
        color: boton.colorFondo
        border.width: boton.contorno ? 1 : 0
        border.color: boton.enabled ? Estilo.contorno : Estilo.fondoDeshabilitado
    }
}
