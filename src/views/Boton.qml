import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Vertilo

// A text button that says how much it matters: "relleno" for the one main action of a screen,
// "tonal" or "contorno" for a secondary one, "texto" for the way out (Cancel). Its picture, if
// it has one, takes the label's colour, so one picture reads on every ground.
AbstractButton {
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

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Estilo.toque
    // The ground is lower than the finger's target, as the style draws its buttons.
    topInset: 6
    bottomInset: 6
    leftPadding: importancia === "texto" ? 12 : 24
    rightPadding: importancia === "texto" ? 12 : 24
    spacing: 8
    font.pixelSize: Estilo.textoNormal
    font.bold: true
    icon.source: imagen.length > 0 ? Aplicacion.imagen(imagen) : ""
    icon.width: 20
    icon.height: 20
    icon.color: colorEtiqueta
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: IconLabel {
        spacing: boton.spacing
        mirrored: boton.mirrored
        display: boton.display
        icon: boton.icon
        text: boton.text
        font: boton.font
        color: boton.colorEtiqueta
    }

    background: Rectangle {
        objectName: "fondo"
        implicitWidth: 64
        implicitHeight: Estilo.toque - 12
        radius: height / 2
        color: boton.colorFondo
        border.width: boton.contorno ? 1 : 0
        border.color: boton.enabled ? Estilo.contorno : Estilo.fondoDeshabilitado
    }
}
