/*
 * Fills the results map in two steps: creation asks the search for the sectors of its results, and
 * a callback left with the semaphore then draws them together with the GPS marker. The shared
 * viewActual pointer decides whether this screen may still draw, and updateMapaResultados is
 * raised after the drawing and lowered on deactivation.
 */
#include "views/ResultadosMapaView.h"

#include "app/AplicacionVertilo.h"
#include "app/DatosView.h"
#include "model/Busqueda.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "storage/Semaforo.h"
#include "views/PantallaActual.h"
#include "views/PestanaGuia.h"

ResultadosMapaView::ResultadosMapaView(QObject* parent) : VistaMapa(parent) {
    map()->setExtent(Norvaria());
}

void ResultadosMapaView::resultadosMapaViewCreationCompleteHandler() {
    DatosView::getInstance()->viewActual = this;
    setBusy(true);
    Guia::getInstance()->busqueda()->addSectoresResultados();
    Semaforo::getInstance()->addCoche(
        this, &ResultadosMapaView::resultadosMapaViewCreationCompleteHandlerAux);
}

void ResultadosMapaView::resultadosMapaViewCreationCompleteHandlerAux() {
    DatosView* datos = DatosView::getInstance();
    // The drawing goes to the current screen's map: a screen left meanwhile draws nothing.
    if (datos->viewActual != this)
        return;
    Guia::getInstance()->busqueda()->mostrarSectoresMapa();
    dibujarMarcadorGPS();
    datos->updateMapaResultados = true;
    setBusy(false);
}

void ResultadosMapaView::resultadosMapaViewDeactivateHandler() {
    DatosView::getInstance()->updateMapaResultados = false;
}

void ResultadosMapaView::botonListadoClickHandler() {
    navigator()->pop();
}

// A graphic with no attributes, or with something other than a Sector, is ignored: qobject_cast
// gives null for both.
void ResultadosMapaView::myGraphicsLayerClickHandler(Graphic*, QObject* atributos) {
    auto* sector = qobject_cast<Sector*>(atributos);
    if (!sector)
        return;
    const QString kind = QStringLiteral("SectorView");
    AplicacionVertilo* app = AplicacionVertilo::actual();
    // Index 0 is the guide tab. From any other tab PestanaGuia opens the sector, with this screen
    // marked busy first.
    if (!app || app->tabs()->selectedIndex() == 0) {
        PantallaActual::abrir(kind, sector);
        return;
    }
    setBusy(true);
    PestanaGuia::abrir(kind, sector);
}
