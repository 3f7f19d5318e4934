import QtQuick

// One filled layer of a drawn button: a rounded rectangle with a vertical two-entry gradient.
// Its radius is given by the button's layout pass, not bound, so a change shows on that pass.
Rectangle {
    property color arriba: "transparent"
    property color abajo: "transparent"
    property real radio: 2

    radius: radio
    gradient: Gradient {
        GradientStop {
            position: 0
            color: arriba
        }
        GradientStop {
            position: 1
            color: abajo
        }
    }
}
