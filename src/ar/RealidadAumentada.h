#pragma once

#include "geo/MapaUtilidades.h"
#include "model/PuntoGPS.h"
#include "platform/OverlayLabelPlacer.h"

#include <QList>
#include <QObject>
#include <QTransform>

#include <vector>

class OverlayElement;
class OverlayHost;
class Via;

// The routes near the device laid over the camera picture of the augmented-reality screen: one
// marker picture and one name label per route within 200 m, moved, turned and scaled at every
// sensor reading so each stands where its route lies as seen through the camera. Created by
// the first opening of that screen; it then lives for the whole run and moves its markers onto
// every new instance of the screen.
class RealidadAumentada : public QObject {
    Q_OBJECT
public:
    static RealidadAumentada* getInstance();
    // The engine if the screen has created it, else null; the sensors must not create it.
    static RealidadAumentada* existente();

    static constexpr double kRadioBusqueda = 200;
    static constexpr double kDistanciaNuevaBusqueda = 50;
    // The label's face before scaling: at 150 m it is drawn at two thirds of this.
    static constexpr int kTamanoEtiqueta = 30;
    // Nearer than 100 m a label is drawn no larger than its face: a larger name crowds out its
    // neighbours' and reads no better.
    static constexpr double kEscalaMaximaEtiqueta = 1;

    double anguloCamara = 0;
    double resolucionX = 0;
    double resolucionY = 0;
    double inicioX = 0;
    double inicioY = 0;
    MapaUtilidades::IconosDeTipo iconoVia;
    // Marker i is imagenes i, textos i and vias i; the three always change together.
    QList<OverlayElement*> imagenes;
    QList<OverlayElement*> textos;
    QList<Via*> vias;
    PuntoGPS puntoGPSAnterior;

    void addVias();
    void reAddVias();
    // The route of the marker whose picture this is; null for anything else.
    Via* getVia(const QObject* imagen) const;
    void actualizarPosicion();
    void updateSensores();

    static void transforma(OverlayElement* imagen, int x, int y, double angulo, double escala);
    // Where the marker itself puts its label; the layout of the labels starts from there.
    static void transformaTexto(OverlayElement* texto, int x, int y, double angulo, double escala);

private:
    RealidadAumentada();
    void busquedaCercana();
    // Picture then label of each marker, bottom first, as the screen shows them.
    static QList<OverlayElement*> marcadores(const QList<OverlayElement*>& imagenes,
                                             const QList<OverlayElement*>& textos);
    static OverlayHost* pantalla();
    static QTransform transformacionTexto(const OverlayElement* texto, int x, int y, double angulo,
                                          double escala);

    // The labels laid out after every placement, so that they never cover one another.
    OverlayLabelPlacer etiquetas_;
    std::vector<OverlayLabelPlacer::Marker> marcas_;
};
