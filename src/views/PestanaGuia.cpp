#include "views/PestanaGuia.h"

#include "app/AplicacionVertilo.h"
#include "model/Escalada.h"
#include "model/Via.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"

#include <QPointer>

#include <memory>

namespace {

std::unique_ptr<Escalada> copiaDeEscalada(const Escalada& original) {
    auto copia = std::make_unique<Escalada>();
    copia->setId(original.id());
    copia->setTipoEscalada(original.tipoEscalada());
    copia->setFechaEscalada(original.fechaEscalada());
    return copia;
}

QPointer<Via> ultimaCopia;

} // namespace

bool PestanaGuia::abrir(const QString& kind, QObject* data) {
    AplicacionVertilo* app = AplicacionVertilo::actual();
    if (!app)
        return false;
    ViewNavigator* guia = app->guia();
    guia->popAll();
    guia->push(kind, data);
    app->tabs()->setSelectedIndex(0);
    return true;
}

Via* PestanaGuia::copiaDeRegistro(const Via& registro) {
    AplicacionVertilo* app = AplicacionVertilo::actual();
    if (!app)
        return nullptr;
    // Later: a handler of the event that made the copy may still hold the one before.
    if (ultimaCopia)
        ultimaCopia->deleteLater();
    auto* copia = new Via(registro.id(), registro.nombre(), registro.nivelGuardado(),
                          registro.descripcion(), app->guia());
    copia->puntoGPS = registro.puntoGPS;
    copia->setIdSector(registro.idSector());
    copia->setIdEscuela(registro.idEscuela());
    copia->setLongitudVia(registro.longitudVia());
    copia->setFavorito(registro.favorito());
    copia->setCompletada(registro.completada());
    for (int i = 0; i < registro.escaladas()->size(); ++i)
        copia->escaladas()->append(copiaDeEscalada(*registro.escaladas()->en<Escalada>(i)));
    if (const Escalada* escalada = registro.escalada())
        copia->setEscalada(copiaDeEscalada(*escalada));
    ultimaCopia = copia;
    return copia;
}
