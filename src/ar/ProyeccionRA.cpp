#include "ar/ProyeccionRA.h"

#include "geo/MapaUtilidades.h"

#include <cmath>
#include <numbers>

namespace ProyeccionRA {

std::optional<Colocacion> colocar(const PuntoGPS& observador, const PuntoGPS& objetivo,
                                  double pitch, double roll, const Pantalla& pantalla) {
    constexpr double pi = std::numbers::pi;
    double h = MapaUtilidades::calcularAnguloHorizontalDosPuntos(observador, objetivo);
    double v = MapaUtilidades::calcularAnguloVerticalDosPuntos(observador, objetivo) + pitch;
    if (h > 180)
        h -= 360;
    if (v > 180)
        v -= 360;

    // The view is laid out for a device held sideways (hence also the quarter turn of the
    // markers): the elevation moves a marker along the screen's x axis, the horizontal angle
    // along its y axis.
    const double dx = pantalla.resolucionX / pantalla.anguloCamara * v;
    const double dy = pantalla.resolucionY / pantalla.anguloCamara * h;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double theta = MapaUtilidades::dentroDeUnaVuelta(
        MapaUtilidades::anguloDesdeEjeY(dx, dy) + roll * 2 * pi / 360);

    const double x = pantalla.inicioX + std::sin(theta) * r;
    const double y = pantalla.inicioY + std::cos(theta) * r;
    const double distancia = MapaUtilidades::calcularDistanciaEntre2Puntos(
        observador.longitud, observador.latitud, objetivo.longitud, objetivo.latitud);
    const double escala = kDistanciaReferencia / distancia;
    // Whole pixels must fit an int; anything that far off the screen has no useful place.
    constexpr double limite = 1e9;
    if (!std::isfinite(escala) || !std::isfinite(x) || !std::isfinite(y) || std::abs(x) > limite ||
        std::abs(y) > limite)
        return std::nullopt;
    return Colocacion{static_cast<int>(x), static_cast<int>(y), 90 - roll, escala};
}

QTransform transformacion(double w2, double h2, int x, int y, double angulo, double escala,
                          double desplazamientoX) {
    // QTransform maps row vectors: in a * b, a acts first.
    return QTransform::fromTranslate(-w2, -h2) * QTransform().rotate(angulo) *
           QTransform::fromTranslate(w2, h2) * QTransform::fromScale(escala, escala) *
           QTransform::fromTranslate(0, -h2 * escala) *
           QTransform::fromTranslate(desplazamientoX, 0) * QTransform::fromTranslate(x, y);
}

} // namespace ProyeccionRA
