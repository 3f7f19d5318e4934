import QtQuick
import QtQuick.Shapes

// One stroke layer of a drawn button: a rounded ring filled with a vertical two-entry
// gradient, which a rectangle's single-coloured border cannot show.
Shape {
    id: trazo
    property color arriba: "transparent"
    property color abajo: "transparent"
    property real radio: 2
    property real grosor: 1

    function contorno(x, y, w, h, r) {
        r = Math.max(0, Math.min(r, w / 2, h / 2))
        return "M" + (x + r) + " " + y + " H" + (x + w - r)
                + " A" + r + " " + r + " 0 0 1 " + (x + w) + " " + (y + r) + " V" + (y + h - r)
                + " A" + r + " " + r + " 0 0 1 " + (x + w - r) + " " + (y + h) + " H" + (x + r)
                + " A" + r + " " + r + " 0 0 1 " + x + " " + (y + h - r) + " V" + (y + r)
                + " A" + r + " " + r + " 0 0 1 " + (x + r) + " " + y + " Z"
    }

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillRule: ShapePath.OddEvenFill
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: 0
            y2: trazo.height
            GradientStop {
                position: 0
                color: trazo.arriba
            }
            GradientStop {
                position: 1
                color: trazo.abajo
            }
        }
        PathSvg {
            path: trazo.width <= 2 * trazo.grosor || trazo.height <= 2 * trazo.grosor ? ""
                  : trazo.contorno(0, 0, trazo.width, trazo.height, trazo.radio)
                    + " " + trazo.contorno(trazo.grosor, trazo.grosor,
                                           trazo.width - 2 * trazo.grosor,
                                           trazo.height - 2 * trazo.grosor,
                                           trazo.radio - trazo.grosor)
        }
    }
}
