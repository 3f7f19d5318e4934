#include "support/Reinicio.h"

#include "app/Ajustes.h"
#include "platform/Browser.h"
#include "platform/DensidadPantalla.h"

#include <QCoreApplication>
#include <QEvent>

#include <vector>

namespace pruebas {

namespace {
std::vector<void (*)()>& anadidos() {
    static std::vector<void (*)()> lista;
    return lista;
}
} // namespace

void alReiniciar(void (*reinicio)()) {
    anadidos().push_back(reinicio);
}

void reiniciarTodo() {
    // What the test handed to deleteLater goes first, while everything it may still touch exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (void (*reinicio)() : anadidos())
        reinicio();
    // The connection first: once its worker has stopped, no completion can reach what follows.
    reiniciarSQLlite();
    reiniciarRescateLibro();
    reiniciarSemaforo();
    // The engine reads the sensors, the locator starts the compass, the sensors read the sources.
    reiniciarRealidadAumentada();
    reiniciarLocalizadorGPS();
    reiniciarBrujula();
    reiniciarAcelerometro();
    reiniciarSensorSources();
    // The guide's search is a child of the guide.
    reiniciarBusqueda();
    reiniciarGuia();
    reiniciarUsuario();
    reiniciarDAO();
    reiniciarMapaUtilidades();
    reiniciarDatosView();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Ajustes::instalar(Ajustes{});
    DensidadPantalla::sustituir(0);
    Browser::setOpener({});
}

} // namespace pruebas
