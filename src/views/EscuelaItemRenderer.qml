import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vertilo

// One school in the schools list: its name, its distance and its number of routes.
ItemDelegate {
    id: fila
    required property QtObject objeto

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 60
    padding: 0
    leftPadding: 16
    rightPadding: 12
    readonly property string nombre: TextoCorto.linea(fila.objeto.nombre)
    Accessible.name: fila.nombre
                     + (control.textoDistancia !== "" ? ", " + control.textoDistancia : "")
                     + ", " + fila.objeto.numVias + " vías"

    FilaEscuela {
        id: control
        escuela: fila.objeto
    }
    onClicked: control.escuelaClickHandler()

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
            // None before the first fix, and none for a school without a parking.
            text: control.textoDistancia
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoPequeno
            color: Estilo.textoSecundario
        }
        Imagen {
            nombre: "via"
        }
        Label {
            objectName: "numVias"
            Layout.minimumWidth: 28
            text: fila.objeto.numVias
            textFormat: Text.PlainText
            font.pixelSize: Estilo.textoNormal
            color: Estilo.textoPrincipal
        }
    }
}
