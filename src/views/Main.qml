import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vertilo

// The application window: the screens of the selected tab above, the tab bar below, and the
// splash screen over everything until its minimum time has passed.
ApplicationWindow {
    id: ventana
    objectName: "ventana"
    width: 360
    height: 640
    visible: true
    title: "vertilo norvaria"

    Material.theme: Material.Light
    Material.primary: Estilo.primario
    Material.accent: Estilo.acentoSobreClaro

    readonly property bool splashTerminado: !splash.visible

    // From this width on the screen below the top of a stack shows beside it, as the list the
    // top screen was opened from.
    readonly property int anchoDosPaneles: 600
    readonly property int anchoLista: 360
    // An enlarged photo takes the whole screen.
    readonly property bool fotoAmpliada: !!(Aplicacion.guia.activeView
                                            && Aplicacion.guia.activeView.imagenAmpliada
                                            && Aplicacion.guia.activeView.imagenAmpliada.toString().length > 0)

    Binding {
        target: Aplicacion.tabs
        property: "twoPanes"
        value: ventana.width >= ventana.anchoDosPaneles
    }

    Item {
        id: pantallas
        anchors.fill: parent

        readonly property bool conLista: Aplicacion.tabs.listShown && !ventana.fotoAmpliada

        Item {
            id: panelLista
            objectName: "panelLista"
            width: pantallas.conLista ? ventana.anchoLista : 0
            height: parent.height
            visible: pantallas.conLista
            clip: true
        }

        Rectangle {
            objectName: "divisorPaneles"
            x: panelLista.width
            width: 1
            height: parent.height
            visible: pantallas.conLista
            color: Estilo.fondoBarra
        }

        // Only the selected tab shows a top screen, so one container serves all five stacks.
        Item {
            id: contenido
            objectName: "contenido"
            x: pantallas.conLista ? panelLista.width + 1 : 0
            width: parent.width - x
            height: parent.height
            clip: pantallas.conLista
        }

        // Tells the shell where each press falls, without taking it: what a press on the list
        // opens takes the top screen's place.
        MouseArea {
            anchors.fill: parent
            z: 10
            onPressed: (mouse) => {
                Aplicacion.tabs.pressed(pantallas.conLista && mouse.x < panelLista.width)
                mouse.accepted = false
            }
        }
    }

    footer: TabBar {
        id: barra
        objectName: "barraPestanas"
        visible: !ventana.fotoAmpliada
        Material.background: Estilo.fondoBarra

        Repeater {
            model: Aplicacion.pestanas

            TabButton {
                required property var modelData
                required property int index

                objectName: "pestana_" + modelData.nombre
                text: modelData.etiqueta
                display: AbstractButton.TextUnderIcon
                font.pixelSize: Estilo.textoMinimo
                leftPadding: 2
                rightPadding: 2
                font.capitalization: Font.MixedCase
                icon.source: Aplicacion.imagen(modelData.icono)
                icon.width: 28
                icon.height: 28
                // The icons carry their own colours.
                icon.color: "transparent"
                onClicked: Aplicacion.tabs.selectedIndex = index
            }
        }

        Connections {
            target: Aplicacion.tabs
            function onSelectedIndexChanged() {
                barra.currentIndex = Aplicacion.tabs.selectedIndex
            }
        }
    }

    // The platform's back key, and Escape on a desktop: one step back in the selected tab.
    Shortcut {
        sequences: ["Back", "Esc", StandardKey.Back]
        context: Qt.ApplicationShortcut
        enabled: ventana.splashTerminado
        onActivated: Aplicacion.tabs.back()
    }

    // A damaged logbook found at the start: the offer to take its newest good copy, over every
    // screen once the splash has gone, until the climber has chosen.
    RescateLibroAviso {
        parent: Overlay.overlay
        anchors.fill: parent
        z: 900
        visible: ventana.splashTerminado
                 && (RescateLibro.pendiente || RescateLibro.error.length > 0)
    }

    Splash {
        id: splash
        parent: Overlay.overlay
        anchors.fill: parent
        z: 1000
        fuente: Aplicacion.splash
        duracionMinima: Aplicacion.duracionMinimaSplash
    }
}
