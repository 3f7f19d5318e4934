pragma Singleton
import QtQuick

// The app's colours and text sizes, in one place.
QtObject {
    readonly property color primario: "#2f5d50"
    readonly property color primarioOscuro: "#24473d"
    // The bright accent marks things on the dark bars; on light ground it is too pale to read
    // in sunlight, so text and controls there use the darker one (4.5:1 on fondoBarra).
    readonly property color acento: "#d9822b"
    readonly property color acentoSobreClaro: "#a65a12"
    readonly property color fondoBarra: "#f4f1ea"
    readonly property color fondoPanel: "#fffaf0"
    readonly property color bordePanel: "#d9c9a3"
    readonly property color fondoFila: "#ffffff"
    readonly property color filaPulsada: "#ece6d8"
    readonly property color separador: "#e2dccd"
    readonly property color textoPrincipal: "#1c1c1c"
    // Also the fields' hints: the style's own hint grey is too pale to read outdoors.
    readonly property color textoSecundario: "#5b5b5b"
    readonly property color error: "#b3261e"
    // The ground of a secondary button: the primary colour, faint, under the darker one's text.
    readonly property color primarioTonal: "#d2e6dd"
    // The line round an outlined button.
    readonly property color contorno: "#72796f"
    // A control that cannot be used now: the main text's colour, faded.
    readonly property color fondoDeshabilitado: "#1f1c1c1c"
    readonly property color textoDeshabilitado: "#611c1c1c"
    // A dialog lies on this over the dimmed screen.
    readonly property color fondoDialogo: "#fbf8f2"
    readonly property color velo: "#99000000"
    readonly property int textoNormal: 15
    readonly property int textoPequeno: 13
    // The smallest text anything shows: captions under icons, the tab labels, credits. Below it
    // a glance in sunlight no longer reads it.
    readonly property int textoMinimo: 12
    // One colour per climbing type in the grade pyramid, in the order of its columns (on sight,
    // flash, redpoint, top rope, any other): apart in hue and in lightness, so that they still
    // tell apart to the colour-blind.
    readonly property var coloresTipoEscalada: ["#0072b2", "#e69f00", "#d55e00", "#56b4e9",
                                                "#8c8c8c"]
    // The smallest side of anything a finger has to hit.
    readonly property int toque: 48
}
