#include "views/VistaMapa.h"

#include "geo/LocalizadorGPS.h"
#include "geo/MapaUtilidades.h"
#include "model/PosicionMovil.h"
#include "model/PuntoGPS.h"
#include "model/Usuario.h"
#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"

namespace {
// Norvaria as the installed tiles cover it, in degrees.
constexpr double kOeste = -6.45;
constexpr double kSur = 39.25;
constexpr double kEste = -6.15;
constexpr double kNorte = 39.55;
} // namespace

VistaMapa::VistaMapa(QObject* parent) : ScreenController(parent) {
    connect(myGraphicsLayer(), &GraphicsLayer::graphicTapped, this,
            [this](Graphic* grafico, QObject* atributos) {
                myGraphicsLayerClickHandler(grafico, atributos);
            });
}

Extent VistaMapa::Norvaria() {
    const MapaUtilidades::PuntoPlano suroeste = MapaUtilidades::proyectarWebMercator(kOeste, kSur);
    const MapaUtilidades::PuntoPlano noreste = MapaUtilidades::proyectarWebMercator(kEste, kNorte);
    return {suroeste.x, suroeste.y, noreste.x, noreste.y};
}

void VistaMapa::dibujarMarcadorGPS() {
    // Asking for the position must not start the location service before the start-up does:
    // until then the device has no fix.
    const LocalizadorGPS* gps = LocalizadorGPS::existente();
    const PuntoGPS punto = gps ? PuntoGPS(gps->longitudDelMovil, gps->latitudDelMovil,
                                          gps->altitudDelMovil, gps->precisionHor)
                               : PosicionMovil::punto();
    Graphic* marcador =
        MapaUtilidades::getInstance()->dibujaHito(punto, MapaUtilidades::ICONO_GPS, QString());
    if (marcador)
        marcador->setLabelObstacle(false);
    Usuario::getInstance()->marcadorMapa = marcador;
}
