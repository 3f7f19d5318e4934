#pragma once

#include "views/PantallaConFotos.h"
#include "views/SincronizacionComentarios.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class CallResponder;
class ListaObjetos;
class Via;
Q_MOC_INCLUDE("model/ListaObjetos.h")
Q_MOC_INCLUDE("model/Via.h")
Q_MOC_INCLUDE("services/CallResponder.h")

// The route screen: the route's grade and length, its favourite mark, the ascents the profile
// logged on it and its comments. Every creation also exchanges comments with the shared
// comment service; the exchange lives on after the screen (see SincronizacionComentarios).
// Below the route's data, its sector's photos show where it is on the wall.
class ViaView : public PantallaConFotos {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(Via* via READ via CONSTANT)
    // Where the route stands: "sector · school", or the school alone while its sectors are not
    // read (a route opened from the logbook tabs); empty when the guide has neither.
    Q_PROPERTY(QString lugar READ lugar CONSTANT)
    // The sector's routes as the guide holds them, whose positions are the numbers drawn on the
    // photos; null while the guide has not read the sector (a route opened from the logbook).
    Q_PROPERTY(ListaObjetos* viasDelSector READ viasDelSector CONSTANT)

public:
    explicit ViaView(QObject* parent = nullptr);
    ~ViaView() override;

    void creationComplete() override { viaViewCreationCompleteHandler(); }

    void viaViewCreationCompleteHandler();
    void viaViewCreationCompleteHandlerAux();

    Q_INVOKABLE void botonSubirNivelClickHandler();
    void continuaBotonSubirNivelClickHandler();
    Q_INVOKABLE void botonFavoritaClickHandler();
    Q_INVOKABLE void botonRealizadaClickHandler();
    Q_INVOKABLE void botonComentariosClickHandler();
    // The delete button of a short ascent row.
    Q_INVOKABLE void eliminarEscaladaClickHandler(qint64 idEscalada);
    // Whether the app can build a screen of that kind (its button waits otherwise).
    Q_INVOKABLE bool pantallaDisponible(const QString& kind) const;

    Via* via() const;
    QString lugar() const;
    ListaObjetos* viasDelSector() const;
    // This creation's exchange while it lasts; null before the creation and once it has ended.
    SincronizacionComentarios* sincronizacion() const { return sincronizacion_; }
    CallResponder* getComentariosResult() const;
    CallResponder* agregarComentariosResult() const;

private:
    QPointer<SincronizacionComentarios> sincronizacion_;
    bool sincronizacionIniciada_ = false;
};
