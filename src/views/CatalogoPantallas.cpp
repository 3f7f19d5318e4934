#include "views/CatalogoPantallas.h"

#include "views/ARView.h"
#include "views/BuscarView.h"
#include "views/EscuelaView.h"
#include "views/EscuelasView.h"
#include "views/FavoritosView.h"
#include "views/PantallaProvisional.h"
#include "views/PopUpCombosView.h"
#include "views/PopUpComentarioView.h"
#include "views/PopUpRealizadaView.h"
#include "views/RealizadasView.h"
#include "views/ResultadosBuscarView.h"
#include "views/SectorView.h"
#include "views/ViaView.h"

#include <QMap>
#include <QStringList>

namespace {

template <class T> ScreenController* crear() {
    return new T;
}

const QMap<QString, CatalogoPantallas::Fabrica>& catalogo() {
    static const QMap<QString, CatalogoPantallas::Fabrica> tabla = {
        {QStringLiteral("EscuelasView"), &crear<EscuelasView>},
        {QStringLiteral("EscuelaView"), &crear<EscuelaView>},
        {QStringLiteral("SectorView"), &crear<SectorView>},
        {QStringLiteral("ViaView"), &crear<ViaView>},
        {QStringLiteral("PopUpComentarioView"), &crear<PopUpComentarioView>},
        {QStringLiteral("PopUpRealizadaView"), &crear<PopUpRealizadaView>},
        {QStringLiteral("PopUpCombosView"), &crear<PopUpCombosView>},
        {QStringLiteral("BuscarView"), &crear<BuscarView>},
        {QStringLiteral("ResultadosBuscarView"), &crear<ResultadosBuscarView>},
        {QStringLiteral("RealizadasView"), &crear<RealizadasView>},
        {QStringLiteral("FavoritosView"), &crear<FavoritosView>},
        // Screens reached from the guide screens that are still to come: each says so and
        // offers the way back.
        {QStringLiteral("EscuelasMapaView"), &crear<PantallaProvisional>},
        {QStringLiteral("EscuelaMapaView"), &crear<PantallaProvisional>},
        {QStringLiteral("SectorMapaView"), &crear<PantallaProvisional>},
        {QStringLiteral("ARView"), &crear<ARView>},
    };
    return tabla;
}

} // namespace

CatalogoPantallas::Fabrica CatalogoPantallas::fabrica(const QString& kind) {
    return catalogo().value(kind);
}

QUrl CatalogoPantallas::qml(const QString& kind) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Vertilo/%1.qml").arg(kind));
}

QStringList CatalogoPantallas::tipos() {
    return catalogo().keys();
}
