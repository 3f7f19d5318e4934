#include "ar/RealidadAumentada.h"

#include "app/DatosView.h"
#include "ar/ProyeccionRA.h"
#include "geo/Acelerometro.h"
#include "geo/Brujula.h"
#include "geo/LocalizadorGPS.h"
#include "model/Busqueda.h"
#include "model/ListaObjetos.h"
#include "model/PosicionMovil.h"
#include "model/TextoCorto.h"
#include "model/Via.h"
#include "platform/DensidadPantalla.h"
#include "platform/OverlayElement.h"
#include "platform/OverlayHost.h"
#include "platform/ScreenDataHold.h"
#include "storage/Semaforo.h"

#include <QMultiHash>

#include <algorithm>

namespace {

RealidadAumentada* instancia = nullptr;

// The observer of the placement: the locator's own fields (before it exists, its initial
// values), not its record, whose altitude starts at 0.
PuntoGPS posicionDelMovil() {
    if (const LocalizadorGPS* gps = LocalizadorGPS::existente())
        return PuntoGPS(gps->longitudDelMovil, gps->latitudDelMovil, gps->altitudDelMovil);
    return PuntoGPS(0, 0, 680);
}

} // namespace

RealidadAumentada* RealidadAumentada::getInstance() {
    if (!instancia)
        new RealidadAumentada;
    return instancia;
}

RealidadAumentada* RealidadAumentada::existente() {
    return instancia;
}

// Never destroyed: the markers and the routes they hold stay reachable until the run ends.
RealidadAumentada::RealidadAumentada() {
    instancia = this;
    anguloCamara = 54;
    iconoVia = MapaUtilidades::getInstance()->dIconos.value(QString(MapaUtilidades::ICONO_VIA));
    if (const OverlayHost* host = pantalla()) {
        resolucionX = host->overlayWidth();
        resolucionY = host->overlayHeight();
    }
    Acelerometro::getInstance();
    inicioX = resolucionX / 2;
    inicioY = resolucionY / 2;
    busquedaCercana();
}

OverlayHost* RealidadAumentada::pantalla() {
    return dynamic_cast<OverlayHost*>(DatosView::getInstance()->ARView.data());
}

void RealidadAumentada::busquedaCercana() {
    Busqueda* busqueda = Busqueda::deLaGuia();
    busqueda->inicializarVariables();
    busqueda->setDistanciaMaximaDesdeUsuario(kRadioBusqueda);
    busqueda->realizarBusqueda();
    const PuntoGPS movil = PosicionMovil::punto();
    puntoGPSAnterior = PuntoGPS(movil.longitud, movil.latitud, movil.altitud);
    Semaforo::getInstance()->addCoche(this, &RealidadAumentada::addVias);
}

void RealidadAumentada::addVias() {
    const int variante = MapaUtilidades::indiceDensidad(DensidadPantalla::dpi());
    const MapaUtilidades::Icono& icono = iconoVia[static_cast<std::size_t>(variante)];
    const QUrl fuente = icono.imagen.isNull() ? QUrl() : QUrl::fromLocalFile(icono.archivo);
    const QSizeF tamano = icono.imagen.deviceIndependentSize();
    // A route still near keeps its picture and label, which look just as new ones would: the
    // screen then makes items only for the routes that come and drops those of the routes gone.
    QMultiHash<qint64, int> anteriores;
    for (int i = 0; i < vias.size(); ++i)
        anteriores.insert(vias[i]->id(), i);
    QList<bool> sigue(vias.size(), false);
    QList<OverlayElement*> nuevasImagenes;
    QList<OverlayElement*> nuevosTextos;
    QList<Via*> nuevasVias;
    const ListaObjetos* resultados = Busqueda::deLaGuia()->resultadosBusqueda();
    for (int i = 0; i < resultados->size(); ++i) {
        Via* via = resultados->en<Via>(i);
        // A label is drawn whole over the camera picture.
        const QString nombre = TextoCorto::recortar(via->nombre(), TextoCorto::kRotulo);
        int previo = -1;
        for (auto it = anteriores.constFind(via->id());
             it != anteriores.cend() && previo < 0 && it.key() == via->id(); ++it) {
            const OverlayElement* imagen = imagenes[*it];
            if (!sigue[*it] && textos[*it]->text() == nombre && imagen->source() == fuente &&
                imagen->naturalWidth() == tamano.width() &&
                imagen->naturalHeight() == tamano.height())
                previo = *it;
        }
        OverlayElement* imagen = nullptr;
        OverlayElement* texto = nullptr;
        if (previo >= 0) {
            sigue[previo] = true;
            imagen = imagenes[previo];
            texto = textos[previo];
            imagen->setIdentifier(QString::number(i));
        } else {
            imagen = OverlayElement::picture(fuente, tamano, QString::number(i), nombre, this);
            texto = OverlayElement::label(nombre, kTamanoEtiqueta, this);
            // Shown once the layout of the labels has found it room.
            texto->setShown(false);
        }
        // The markers keep their routes while a new search empties the results, until the
        // markers themselves are rebuilt.
        ScreenDataHold::hold(via);
        nuevasImagenes.append(imagen);
        nuevosTextos.append(texto);
        nuevasVias.append(via);
    }
    if (OverlayHost* host = pantalla())
        host->replaceOverlayElements(marcadores(imagenes, textos),
                                     marcadores(nuevasImagenes, nuevosTextos));
    for (int i = 0; i < vias.size(); ++i) {
        if (!sigue[i]) {
            // Later, not now: the screen's items that show it go only after this event.
            imagenes[i]->deleteLater();
            textos[i]->deleteLater();
        }
        ScreenDataHold::release(vias[i]);
    }
    imagenes = nuevasImagenes;
    textos = nuevosTextos;
    vias = nuevasVias;
    // The layout starts afresh for a new result set, as it would with every label new.
    etiquetas_.forget();
}

QList<OverlayElement*> RealidadAumentada::marcadores(const QList<OverlayElement*>& imagenes,
                                                     const QList<OverlayElement*>& textos) {
    QList<OverlayElement*> lista;
    lista.reserve(imagenes.size() * 2);
    for (int i = 0; i < imagenes.size(); ++i)
        lista << imagenes[i] << textos[i];
    return lista;
}

void RealidadAumentada::reAddVias() {
    OverlayHost* host = pantalla();
    if (!host)
        return;
    for (int i = 0; i < imagenes.size(); ++i) {
        host->addOverlayElement(imagenes[i]);
        host->addOverlayElement(textos[i]);
    }
}

Via* RealidadAumentada::getVia(const QObject* imagen) const {
    for (int i = 0; i < imagenes.size(); ++i) {
        if (imagenes[i] == imagen)
            return vias[i];
    }
    return nullptr;
}

void RealidadAumentada::actualizarPosicion() {
    const PuntoGPS movil = PosicionMovil::punto();
    const double movido = MapaUtilidades::calcularDistanciaEntre2Puntos(
        puntoGPSAnterior.longitud, puntoGPSAnterior.latitud, movil.longitud, movil.latitud);
    if (movido > kDistanciaNuevaBusqueda)
        busquedaCercana();
}

void RealidadAumentada::updateSensores() {
    actualizarPosicion();
    const Acelerometro* acelerometro = Acelerometro::getInstance();
    const double orientacion = Brujula::getInstance()->orientacionModificada;
    const ProyeccionRA::Pantalla p{resolucionX, resolucionY, inicioX, inicioY, anguloCamara};
    marcas_.clear();
    for (int i = 0; i < imagenes.size(); ++i) {
        PuntoGPS observador = posicionDelMovil();
        observador.orientacion = orientacion;
        const Via* via = vias[i];
        const PuntoGPS objetivo(via->puntoGPS.longitud, via->puntoGPS.latitud,
                                via->puntoGPS.altitud + ProyeccionRA::kAlturaObjetivo);
        const std::optional<ProyeccionRA::Colocacion> c =
            ProyeccionRA::colocar(observador, objetivo, acelerometro->z, acelerometro->y, p);
        // A route where the device stands, or an angle that is not a number, has no place.
        imagenes[i]->setShown(c.has_value());
        OverlayLabelPlacer::Marker marca{imagenes[i], textos[i], 0, {}, 1, c.has_value()};
        if (c) {
            transforma(imagenes[i], c->x, c->y, c->angulo, c->escala);
            marca.distance = ProyeccionRA::kDistanciaReferencia / c->escala;
            marca.labelScale =
                std::min(c->escala * ProyeccionRA::kEscalaEtiqueta, kEscalaMaximaEtiqueta);
            const OverlayElement* t = textos[i];
            marca.labelCentre = transformacionTexto(t, c->x, c->y, c->angulo, marca.labelScale)
                                    .map(QPointF(t->naturalWidth() / 2, t->naturalHeight() / 2));
        }
        marcas_.push_back(marca);
    }
    const OverlayHost* host = pantalla();
    etiquetas_.place(marcas_, QSizeF(resolucionX, resolucionY), 90 - acelerometro->y,
                     host ? host->overlayKeepClear() : QRectF());
}

void RealidadAumentada::transforma(OverlayElement* imagen, int x, int y, double angulo,
                                   double escala) {
    imagen->setTransform(ProyeccionRA::transformacion(imagen->naturalWidth() / 2,
                                                      imagen->naturalHeight() / 2, x, y, angulo,
                                                      escala),
                         escala);
}

QTransform RealidadAumentada::transformacionTexto(const OverlayElement* texto, int x, int y,
                                                  double angulo, double escala) {
    return ProyeccionRA::transformacion(texto->naturalWidth() / 2, texto->naturalHeight() / 2, x, y,
                                        angulo, escala, ProyeccionRA::kDesplazamientoEtiqueta);
}

void RealidadAumentada::transformaTexto(OverlayElement* texto, int x, int y, double angulo,
                                        double escala) {
    texto->setTransform(transformacionTexto(texto, x, y, angulo, escala), escala);
}

namespace pruebas {
// Only the test support calls this, between tests, so that the next one starts as a new process
// does; the app keeps its engine for the whole run. The screen that showed the markers is gone by
// then, so they go with the engine.
void reiniciarRealidadAumentada() {
    if (!instancia)
        return;
    qDeleteAll(instancia->imagenes);
    qDeleteAll(instancia->textos);
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas
