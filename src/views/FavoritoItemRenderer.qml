import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// One favourite of the profile: the icon of its kind (school, sector or route), its name and its
// favourite mark. A tap on the mark removes the favourite; anywhere else opens the item on the
// guide tab.
ItemDelegate {
    id: fila
    required property QtObject objeto
    // The list can empty itself while a row still shows (a reload replaces it); the row then
    // reads an empty name.
    readonly property string nombre: objeto ? TextoCorto.linea(objeto.nombre) : ""
    readonly property string clase: control.tipo === "escuela" ? "Escuela"
                                  : control.tipo === "sector" ? "Sector"
                                  : control.tipo === "via" ? "Vía" : ""

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 56
    padding: 0
    leftPadding: 12
    rightPadding: 4
    Accessible.name: fila.clase + " " + fila.nombre

    FilaFavorito {
        id: control
        objeto: fila.objeto
    }
    onClicked: control.favoritoItemRendererClickHandler(false)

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
        spacing: 12

        // One column for the three kinds, so the names line up whatever the icon.
        Item {
            implicitWidth: 36
            implicitHeight: 36

            Imagen {
                objectName: "iconoEscuela"
                anchors.centerIn: parent
                nombre: "iconoEscuela"
                visible: control.tipo === "escuela"
                Accessible.role: Accessible.Graphic
                Accessible.name: "Escuela"
            }
            Imagen {
                objectName: "iconoSector"
                anchors.centerIn: parent
                nombre: "iconoSector"
                visible: control.tipo === "sector"
                Accessible.role: Accessible.Graphic
                Accessible.name: "Sector"
            }
            Imagen {
                objectName: "iconoVia"
                anchors.centerIn: parent
                nombre: "iconoVia"
                visible: control.tipo === "via"
                Accessible.role: Accessible.Graphic
                Accessible.name: "Vía"
            }
        }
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
        CheckBoxFavorita {
            objectName: "iconoFavorita"
            // The mark shows the store's answer; a tap alone does not change it.
            checkable: false
            checked: fila.objeto ? fila.objeto.favorito : false
            Accessible.name: "Quitar " + fila.nombre + " de favoritos"
            onClicked: control.favoritoItemRendererClickHandler(true)
        }
    }
}
