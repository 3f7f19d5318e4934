#include "views/EscuelasView.h"

#include "app/DatosView.h"
#include "model/Guia.h"
#include "model/Usuario.h"
#include "platform/ViewNavigator.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"

EscuelasView::EscuelasView(QObject* parent) : ScreenController(parent) {
    connect(Usuario::getInstance(), &Usuario::usuarioNuevoChanged, this,
            &EscuelasView::avisoLegalChanged);
}

void EscuelasView::guiaViewContentCreationCompleteHandler() {
    DatosView* datos = DatosView::getInstance();
    datos->viewActual = this;
    // The first question creates the connection, which starts opening the databases.
    if (SQLlite::getInstance()->ready()) {
        Usuario::getInstance()->getEscuelasFavoritas();
        datos->updateDistanciaEscuela = true;
        datos->setGpsOFF(false);
    } else {
        setGpsWarning(true);
    }
    Semaforo::getInstance()->addCoche(this, &EscuelasView::bdCargadaHandler);
}

void EscuelasView::bdCargadaHandler() {
    setBusy(false);
    DatosView* datos = DatosView::getInstance();
    datos->updateDistanciaEscuela = true;
    // A fix taken while another screen was shown left the distances where they were, and the
    // next one may be ten seconds away, or never come while the device stands still: the list
    // is measured from the known position now, as the school screen measures its sectors.
    if (datos->posicionConocida())
        Guia::getInstance()->calcularDistanciaEscuelas();
}

void EscuelasView::EscuelasViewDeactivateHandler() {
    DatosView::getInstance()->updateDistanciaEscuela = false;
}

void EscuelasView::botonMapaClickHandler() {
    setBusy(true);
    navigator()->push(QStringLiteral("EscuelasMapaView"));
}

void EscuelasView::botonOkAvisoLegalClickHandler() {
    Usuario::getInstance()->setUsuarioNuevo(false);
}

void EscuelasView::botonCerrarGpsWarningClickHandler() {
    setGpsWarning(false);
}

bool EscuelasView::avisoLegal() const {
    return Usuario::getInstance()->usuarioNuevo();
}

void EscuelasView::setGpsWarning(bool visible) {
    if (gpsWarning_ == visible)
        return;
    gpsWarning_ = visible;
    emit gpsWarningChanged();
}
