import QtQuick
import QtMultimedia
import Vertilo

// The camera's picture in the display's media container, loaded only when there is a camera so
// that no media back end starts without one.
VideoOutput {
    id: salida
    property CameraDisplay display

    width: display ? display.container.width : 0
    height: display ? display.container.height : 0
    fillMode: VideoOutput.Stretch
    onDisplayChanged: {
        if (display && display.cameraElement)
            display.cameraElement.mostrarEn(salida.videoSink)
    }
}
