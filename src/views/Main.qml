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

    // Only the selected tab shows a screen, so one container serves all five stacks.
    Item {
        id: contenido
        objectName: "contenido"
        anchors.fill: parent
    }

    footer: TabBar {
        id: barra
        objectName: "barraPestanas"
        // An enlarged photo takes the whole screen.
        visible: !(Aplicacion.guia.activeView && Aplicacion.guia.activeView.imagenAmpliada
                   && Aplicacion.guia.activeView.imagenAmpliada.toString().length > 0)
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
