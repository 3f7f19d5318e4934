import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// One sector in a school's list: name and distance over its route count and mean length, the
// arrow towards it and its favourite mark. A tap on the mark only toggles the favourite.
ItemDelegate {
    id: fila
    required property QtObject objeto

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 64
    padding: 0
    leftPadding: 8
    rightPadding: 4
    readonly property string nombre: TextoCorto.linea(fila.objeto.nombre)
    Accessible.name: fila.nombre
                     + (DatosView.posicionConocida ? ", " + fila.objeto.distanciaFormateada : "")

    FilaSector {
        id: control
        sector: fila.objeto
    }
    onClicked: control.sectorItemrendererClickHandler(false)

    background: Rectangle {
        color: fila.down ? Estilo.filaPulsada : Estilo.fondoFila
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Estilo.separador
        }
    }

    contentItem: RowLayout {
        spacing: 6

        Imagen {
            objectName: "flechaOrientacion"
            nombre: "flechaIndicacion"
            rotation: fila.objeto.orientacion
            // Neither direction nor distance before the first fix: both would be measured from
            // latitude 0. The arrow keeps its place so the names stay aligned.
            opacity: DatosView.posicionConocida ? 1 : 0
            Accessible.role: Accessible.Graphic
            Accessible.name: "Dirección del sector"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "nombre"
                    Layout.fillWidth: true
                    text: fila.nombre
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.bold: true
                    color: Estilo.textoPrincipal
                }
                Label {
                    objectName: "distancia"
                    text: DatosView.posicionConocida ? fila.objeto.distanciaFormateada : ""
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoPequeno
                    color: Estilo.textoSecundario
                }
            }
            RowLayout {
                spacing: 4
                Imagen {
                    nombre: "via"
                }
                Label {
                    objectName: "numVias"
                    text: fila.objeto.numVias + " vías"
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoPequeno
                    color: Estilo.textoPrincipal
                }
                Item {
                    implicitWidth: 10
                }
                Imagen {
                    nombre: "metros"
                }
                Label {
                    objectName: "longitudMediaVias"
                    // Whole metres: the guide measures lengths no finer.
                    text: fila.objeto.longitudMediaVias === undefined ? "– m"
                          : Math.round(fila.objeto.longitudMediaVias) + " m de media"
                    textFormat: Text.PlainText
                    font.pixelSize: Estilo.textoPequeno
                    color: Estilo.textoPrincipal
                }
            }
        }
        CheckBoxFavorita {
            objectName: "iconoFavorita"
            // The mark shows the stored value; a tap asks the store, which answers with it.
            checkable: false
            checked: fila.objeto.favorito
            onClicked: control.sectorItemrendererClickHandler(true)
        }
    }
}
