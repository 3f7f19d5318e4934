#pragma once

#include "model/ListaObjetos.h"
#include "model/PuntoGPS.h"
#include "storage/FilaSQL.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

// The criteria of a route search and its results. Each default means "no restriction". The
// distance limit is applied here, to the rows of the query; every other criterion is part of
// the query.
class Busqueda : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 idEscuela READ idEscuela WRITE setIdEscuela NOTIFY idEscuelaChanged)
    Q_PROPERTY(QString nombreVia READ nombreVia WRITE setNombreVia NOTIFY nombreViaChanged)
    Q_PROPERTY(QVariantList niveles READ niveles WRITE setNiveles NOTIFY nivelesChanged)
    Q_PROPERTY(double longitudMinima READ longitudMinima WRITE setLongitudMinima NOTIFY
                   longitudMinimaChanged)
    Q_PROPERTY(
        QString tipoEscalada READ tipoEscalada WRITE setTipoEscalada NOTIFY tipoEscaladaChanged)
    Q_PROPERTY(bool viasComentadas READ viasComentadas WRITE setViasComentadas NOTIFY
                   viasComentadasChanged)
    Q_PROPERTY(double distanciaMaximaDesdeUsuario READ distanciaMaximaDesdeUsuario WRITE
                   setDistanciaMaximaDesdeUsuario NOTIFY distanciaMaximaDesdeUsuarioChanged)
    Q_PROPERTY(ListaObjetos* resultadosBusqueda READ resultadosBusqueda CONSTANT)

public:
    explicit Busqueda(QObject* parent = nullptr);

    // The application's one search object, shared by the search screen and the augmented
    // reality; the guide owns it and it lives as long as the guide.
    static Busqueda* deLaGuia();

    qint64 idEscuela() const { return idEscuela_; }
    QString nombreVia() const { return nombreVia_; }
    QVariantList niveles() const { return niveles_; }
    double longitudMinima() const { return longitudMinima_; }
    QString tipoEscalada() const { return tipoEscalada_; }
    bool viasComentadas() const { return viasComentadas_; }
    double distanciaMaximaDesdeUsuario() const { return distanciaMaximaDesdeUsuario_; }
    ListaObjetos* resultadosBusqueda() const { return resultadosBusqueda_; }

    void setIdEscuela(qint64 v);
    void setNombreVia(const QString& v);
    void setNiveles(const QVariantList& v);
    Q_INVOKABLE void addNivel(const QVariant& nivel);
    void setLongitudMinima(double v);
    void setTipoEscalada(const QString& v);
    void setViasComentadas(bool v);
    void setDistanciaMaximaDesdeUsuario(double v);

    // Empties the results and asks for the rows; they are appended when they arrive, so a
    // second search started before the first one's answer gets the routes of both.
    Q_INVOKABLE void realizarBusqueda();
    // Measures the distance limit from the device position. With a limit most rows of a large
    // guide are far away: only the rows of the routes that pass it are made into routes.
    void realizarBusquedaAux(const FilasSQL& filas);
    void realizarBusquedaAux(const FilasSQL& filas, const PuntoGPS& movil);
    // The routes of one search made from its rows in pieces as they arrive, while the engine
    // still reads the rest. A very large result is then mostly made into routes by the time it
    // is complete, and its rows are never all held at once. A distance limit is measured from
    // where the device is when the rows are complete.
    struct Anticipadas;
    static std::shared_ptr<Anticipadas> anticipar();
    // Whether a search started now would take them; one with a limit (the augmented reality's,
    // again every few metres) is not worth handing its rows over in pieces.
    bool anticipa() const { return distanciaMaximaDesdeUsuario_ == -1; }
    void anticipar(const FilasSQL& trozo, Anticipadas& anticipadas);
    // Once every piece is in: the same results as realizarBusquedaAux(filas) on all of their
    // rows, from the routes made in advance.
    void realizarBusquedaAux(Anticipadas& anticipadas);
    // Asks for the sectors of every school of the results that has none loaded yet; the map of
    // the results waits at the barrier for them.
    void addSectoresResultados();
    // On the current map, a marker per sector of the guide that holds found routes, labelled
    // "<name> (<routes found in it>)", in the order the results first name them; then fits the
    // map to them.
    void mostrarSectoresMapa();
    // Back to the defaults; the results stay.
    Q_INVOKABLE void inicializarVariables();

    // Grade value of a check-box label: "I" to "V" give 1 to 5, other numbers their integer
    // part, anything else 0.
    static int convierteGradoAGriego(const QString& texto);

signals:
    void idEscuelaChanged(qint64 anterior, qint64 nuevo);
    void nombreViaChanged(const QString& anterior, const QString& nuevo);
    void nivelesChanged(const QVariantList& anterior, const QVariantList& nuevo);
    void longitudMinimaChanged(double anterior, double nuevo);
    void tipoEscaladaChanged(const QString& anterior, const QString& nuevo);
    void viasComentadasChanged(bool anterior, bool nuevo);
    void distanciaMaximaDesdeUsuarioChanged(double anterior, double nuevo);

private:
    qint64 idEscuela_ = -1;
    QString nombreVia_ = QStringLiteral("-1");
    QVariantList niveles_;
    double longitudMinima_ = -1;
    QString tipoEscalada_ = QStringLiteral("-1");
    bool viasComentadas_ = false;
    double distanciaMaximaDesdeUsuario_ = -1;
    ListaObjetos* resultadosBusqueda_;
};
