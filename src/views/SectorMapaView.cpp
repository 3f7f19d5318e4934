/*
 * Draws one sector's map in a single pass at creation, without waiting on the semaphore, and links
 * its parking to a web map. sector() reads the screen's data, parking() goes from there to the
 * track and the school, urlMapaWeb() builds the link and the button handler opens it. An absent
 * object travels along that chain as null and ends as an empty URL, which opens nothing.
 */
#include "views/SectorMapaView.h"

#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Parking.h"
#include "model/Recorrido.h"
#include "model/Sector.h"
#include "platform/Browser.h"
#include "platform/ViewNavigator.h"
#include "views/EnlaceMapaWeb.h"

SectorMapaView::SectorMapaView(QObject* parent) : VistaMapa(parent) {
    map()->setExtent(Norvaria());
}

Sector* SectorMapaView::sector() const {
    return qobject_cast<Sector*>(data());
}

void SectorMapaView::sectorMapaViewCreationCompleteHandler() {
    DatosView* datos = DatosView::getInstance();
    datos->viewActual = this;
    if (Sector* s = sector()) {
        // In this order, so that the last fitting covers track, parking and sector.
        s->mostrarRecorridoMapa();
        s->mostrarParkingMapa();
        s->mostrarSectorMapa();
    }
    setBusy(false);
    dibujarMarcadorGPS();
    datos->updateMapaRecorridos = true;
}

void SectorMapaView::SectorMapaViewDeactivateHandler() {
    DatosView::getInstance()->updateMapaRecorridos = false;
}

void SectorMapaView::botonSubirNivelClickHandler() {
    Sector* s = sector();
    setBusy(true);
    // Without a sector the school screen is still pushed, with null as its data.
    navigator()->push(QStringLiteral("EscuelaView"),
                      s ? Guia::getInstance()->getEscuela(s->idEscuela()) : nullptr);
}

void SectorMapaView::botonListadoClickHandler() {
    setBusy(true);
    navigator()->push(QStringLiteral("SectorView"), data());
}

Parking* SectorMapaView::parking() const {
    const Sector* s = sector();
    const Recorrido* recorrido = s ? s->recorrido() : nullptr;
    const Escuela* escuela = s ? Guia::getInstance()->getEscuela(s->idEscuela()) : nullptr;
    // Both are needed: the track gives only the parking's id, and the school turns that id into
    // the object.
    return (escuela && recorrido) ? escuela->getParking(recorrido->idParking) : nullptr;
}

QUrl SectorMapaView::urlMapaWeb() const {
    const Sector* s = sector();
    const Parking* p = parking();
    if (!s || !p)
        return {};
    return EnlaceMapaWeb::construir(Ajustes::actuales().mapaWeb, s->nombre(), p->puntoGPS);
}

void SectorMapaView::botonParkingClickHandler() {
    const QUrl url = urlMapaWeb();
    if (url.isValid() && !url.isEmpty())
        Browser::open(url);
}
