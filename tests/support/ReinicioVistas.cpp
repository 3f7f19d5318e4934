// Linked as objects into the programs that test the screens, so that this runs before main and
// adds what the screens keep for the whole run to what is dropped between tests.

#include "support/Reinicio.h"

#include "views/PopUpRealizadaView.h"

namespace {

void reiniciarVistas() {
    pruebas::reiniciarFormularioBuscar();
    PopUpRealizadaView::setHoy({});
}

[[maybe_unused]] const bool anadido = (pruebas::alReiniciar(&reiniciarVistas), true);

} // namespace
