#include "model/Busqueda.h"

#include "geo/MapaUtilidades.h"
#include "model/CambioPropiedad.h"
#include "model/Escuela.h"
#include "model/Grado.h"
#include "model/Guia.h"
#include "model/PosicionMovil.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "storage/DAO.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <vector>

Busqueda::Busqueda(QObject* parent)
    : QObject(parent), resultadosBusqueda_(new ListaObjetos(this)) {}

namespace {
Busqueda* instancia = nullptr;
}

Busqueda* Busqueda::deLaGuia() {
    if (!instancia)
        instancia = new Busqueda(Guia::getInstance());
    return instancia;
}

namespace pruebas {
// Only the test support calls this, between tests, so that the next one starts as a new process
// does; nothing in the app does.
void reiniciarBusqueda() {
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas

void Busqueda::setIdEscuela(qint64 v) {
    cambiarPropiedad(this, idEscuela_, v, &Busqueda::idEscuelaChanged);
}
void Busqueda::setNombreVia(const QString& v) {
    cambiarPropiedad(this, nombreVia_, v, &Busqueda::nombreViaChanged);
}
void Busqueda::setNiveles(const QVariantList& v) {
    cambiarPropiedad(this, niveles_, v, &Busqueda::nivelesChanged);
}
void Busqueda::addNivel(const QVariant& nivel) {
    const QVariantList anterior = niveles_;
    niveles_.append(nivel);
    emit nivelesChanged(anterior, niveles_);
}
void Busqueda::setLongitudMinima(double v) {
    cambiarPropiedad(this, longitudMinima_, v, &Busqueda::longitudMinimaChanged);
}
void Busqueda::setTipoEscalada(const QString& v) {
    cambiarPropiedad(this, tipoEscalada_, v, &Busqueda::tipoEscaladaChanged);
}
void Busqueda::setViasComentadas(bool v) {
    cambiarPropiedad(this, viasComentadas_, v, &Busqueda::viasComentadasChanged);
}
void Busqueda::setDistanciaMaximaDesdeUsuario(double v) {
    // A limit that is not a number compares unequal to itself: announce it once, not forever.
    if (qIsNaN(v) && qIsNaN(distanciaMaximaDesdeUsuario_))
        return;
    cambiarPropiedad(this, distanciaMaximaDesdeUsuario_, v,
                     &Busqueda::distanciaMaximaDesdeUsuarioChanged);
}

void Busqueda::realizarBusqueda() {
    // Emptying the old results and making the statement take a while; the worker wakes
    // meanwhile.
    DAO::getInstance()->anunciarSentencia();
    resultadosBusqueda_->clear();
    const QString escuela = idEscuela_ == -1 ? QStringLiteral("*") : QString::number(idEscuela_);
    const QString tipo = tipoEscalada_ == QLatin1String("-1") ? QStringLiteral("*") : tipoEscalada_;
    if (longitudMinima_ == -1)
        setLongitudMinima(0);
    DAO::getInstance()->busquedaVias(nombreVia_, niveles_, escuela, tipo, longitudMinima_,
                                     viasComentadas_);
}

void Busqueda::realizarBusquedaAux(const FilasSQL& filas) {
    realizarBusquedaAux(filas, PosicionMovil::punto());
}

namespace {

// The joins with both comment tables repeat each ascent once per comment combination. An ascent
// of the profile is one route, type and day (the table's unique key), so later repeats of that
// triple are dropped before the rows are merged; rows handed in without the ascent id merge the
// same way.
class EscaladasVistas {
public:
    bool repetida(const FilaSQL& fila) {
        if (de_ != &fila.columnas()) {
            de_ = &fila.columnas();
            id_ = fila.indice(u"id");
            tipoEscalada_ = fila.indice(u"tipoEscalada");
            fecha_ = fila.indice(u"fecha");
        }
        const QString tipo = fila.textoEn(tipoEscalada_);
        if (tipo.isEmpty())
            return false;
        const QString clave = fila.valorEn(id_).toString() + QLatin1Char('\n') + tipo +
                              QLatin1Char('\n') + fila.valorEn(fecha_).toString();
        if (vistas_.contains(clave))
            return true;
        vistas_.insert(clave);
        return false;
    }

private:
    QSet<QString> vistas_;
    const QStringList* de_ = nullptr;
    int id_ = -1, tipoEscalada_ = -1, fecha_ = -1;
};

FilasSQL sinEscaladasRepetidas(const FilasSQL& filas) {
    FilasSQL unicas;
    unicas.reserve(filas.size());
    EscaladasVistas vistas;
    for (const FilaSQL& fila : filas) {
        if (!vistas.repetida(fila))
            unicas.append(fila);
    }
    return unicas;
}

} // namespace

namespace {

// A distance is never below the difference of latitude alone; as computed it can be off by a
// fraction of a metre. Rows further north or south than this beyond the limit are out without
// the full computation.
constexpr double kHolguraMetros = 100;

bool dentro(const PuntoGPS& movil, double longitud, double latitud, double limite) {
    return MapaUtilidades::calcularDistanciaEntre2Puntos(movil.longitud, movil.latitud, longitud,
                                                         latitud) < limite;
}

// Where the rows of a search keep their columns, and the limit with the margin that rules rows
// out by latitude alone.
struct Medida {
    Medida(const FilaSQL& primera, const PuntoGPS& movil, double limite)
        : id(primera.indice(u"id")), longitud(primera.indice(u"longitud")),
          latitud(primera.indice(u"latitud")), movil(movil), limite(limite),
          // Not a number when the limit is not: nothing is ruled out early, and the full
          // comparison then lets nothing through, as it does for the merged routes.
          cota(limite + kHolguraMetros) {}

    bool filaDentro(const FilaSQL& fila) const {
        const double lat = fila.realEn(latitud);
        if (std::abs(lat - movil.latitud) * MapaUtilidades::metrosPorGrado > cota)
            return false;
        return dentro(movil, fila.realEn(longitud), lat, limite);
    }

    const int id, longitud, latitud;
    const PuntoGPS& movil;
    const double limite, cota;
};

// filasDeViasDentro for rows in any order of ids, a route's rows apart from each other.
FilasSQL filasDeViasDentroEnDesorden(const FilasSQL& filas, const Medida& m) {
    FilasSQL cuales;
    const int id = m.id;
    // Each row's own answer, so that a route's first row is measured once.
    std::vector<bool> filaDentro(std::size_t(filas.size()), false);
    QSet<qint64> candidatas;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const FilaSQL& fila = filas.at(i);
        if (m.filaDentro(fila)) {
            filaDentro[std::size_t(i)] = true;
            candidatas.insert(fila.enteroEn(id));
        }
    }
    if (candidatas.isEmpty())
        return cuales;
    cuales.reserve(candidatas.size());
    QHash<qint64, bool> primeraDentro;
    primeraDentro.reserve(candidatas.size());
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const FilaSQL& fila = filas.at(i);
        const qint64 v = fila.enteroEn(id);
        if (!candidatas.contains(v))
            continue;
        auto it = primeraDentro.find(v);
        if (it == primeraDentro.end())
            it = primeraDentro.insert(v, filaDentro[std::size_t(i)]);
        if (it.value())
            cuales.append(fila);
    }
    return cuales;
}

// The rows of every route whose first row lies within the limit, in their order; all rows of
// such a route, since the others bring its ascents. A route is placed by its first row, so a
// guide that lists one id at two places keeps it or drops it as the merged route would be; the
// route merged from these rows stands where that first row does, so it is within the limit too.
//
// The engine gives a scan of the routes by id, each route's rows one after another: while no id
// falls below the one before, a route is decided at its first row as the rows pass, with no set
// of ids. The first id out of that order starts over the way that takes any order.
FilasSQL filasDeViasDentro(const FilasSQL& filas, const PuntoGPS& movil, double limite) {
    if (limite == -1 || filas.isEmpty())
        return filas;
    const Medida m(filas.first(), movil, limite);
    FilasSQL cuales;
    qint64 deLaVia = 0;
    bool viaDentro = false;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const FilaSQL& fila = filas.at(i);
        const qint64 v = fila.enteroEn(m.id);
        if (i == 0 || v != deLaVia) {
            if (i > 0 && v < deLaVia)
                return filasDeViasDentroEnDesorden(filas, m);
            deLaVia = v;
            viaDentro = m.filaDentro(fila);
        }
        if (viaDentro)
            cuales.append(fila);
    }
    return cuales;
}

} // namespace

void Busqueda::realizarBusquedaAux(const FilasSQL& filas, const PuntoGPS& movil) {
    const double limite = distanciaMaximaDesdeUsuario_;
    const FilasSQL cercanas = filasDeViasDentro(filas, movil, limite);
    resultadosBusqueda_->append(Via::completaDatosVias(sinEscaladasRepetidas(cercanas)));
}

// The routes are made as the holder's children while the rows come, so that the results list
// takes the holder at the end instead of giving each route a parent after the last row. The
// holder is declared first, and so goes last: routes that never reach the list (a search whose
// handler does not run) are deleted by the gathering, in their order, before it.
struct Busqueda::Anticipadas {
    std::unique_ptr<GrupoObjetos> grupo = std::make_unique<GrupoObjetos>();
    EscaladasVistas vistas;
    Via::Reunion reunion;
};

std::shared_ptr<Busqueda::Anticipadas> Busqueda::anticipar() {
    auto a = std::make_shared<Anticipadas>();
    a->reunion.hacerHijasDe(a->grupo.get());
    return a;
}

void Busqueda::anticipar(const FilasSQL& trozo, Anticipadas& a) {
    for (const FilaSQL& fila : trozo) {
        if (!a.vistas.repetida(fila))
            a.reunion.anadir(fila);
    }
}

void Busqueda::realizarBusquedaAux(Anticipadas& a) {
    Via::Lista vias = a.reunion.terminar();
    // A limit set while the rows came is measured now, as for rows handed in at once: a route
    // stands where its first row does, so it passes exactly when that row would.
    const double limite = distanciaMaximaDesdeUsuario_;
    if (limite != -1) {
        // Taken out of the holder first, each from its front in the order they were made: the
        // routes left out, deleted from the middle of its children, would each be looked for
        // from the start of them.
        for (const std::unique_ptr<Via>& via : vias)
            via->setParent(nullptr);
        const PuntoGPS movil = PosicionMovil::punto();
        std::erase_if(vias, [&](const std::unique_ptr<Via>& via) {
            return !dentro(movil, via->puntoGPS.longitud, via->puntoGPS.latitud, limite);
        });
    }
    resultadosBusqueda_->append(std::move(a.grupo), std::move(vias));
}

void Busqueda::addSectoresResultados() {
    QSet<qint64> pedidas;
    for (QObject* o : resultadosBusqueda_->objetos()) {
        const qint64 id = static_cast<Via*>(o)->idEscuela();
        Escuela* escuela = Guia::getInstance()->getEscuela(id);
        if (!escuela || !escuela->sectores()->isEmpty() || pedidas.contains(id))
            continue;
        pedidas.insert(id);
        escuela->addSectores();
    }
}

void Busqueda::mostrarSectoresMapa() {
    // A route found twice (two records of one route) counts once.
    QList<Sector*> sectores;
    QHash<Sector*, QSet<qint64>> viasDe;
    for (QObject* o : resultadosBusqueda_->objetos()) {
        const auto* via = static_cast<Via*>(o);
        const Escuela* escuela = Guia::getInstance()->getEscuela(via->idEscuela());
        Sector* sector = escuela ? escuela->getSector(via->idSector()) : nullptr;
        if (!sector)
            continue;
        if (!viasDe.contains(sector))
            sectores.append(sector);
        viasDe[sector].insert(via->id());
    }
    MapaUtilidades* mapa = MapaUtilidades::getInstance();
    mapa->vaciarMapa();
    for (Sector* sector : sectores) {
        const QString etiqueta =
            QStringLiteral("%1 (%2)").arg(sector->nombre()).arg(viasDe.value(sector).size());
        mapa->dibujaHito(sector->puntoGPS, MapaUtilidades::ICONO_SECTOR, etiqueta, sector);
    }
    Guia::ajustarMapa();
}

void Busqueda::inicializarVariables() {
    setIdEscuela(-1);
    setNombreVia(QStringLiteral("-1"));
    if (!niveles_.isEmpty()) {
        const QVariantList anterior = niveles_;
        niveles_.clear();
        emit nivelesChanged(anterior, niveles_);
    }
    setLongitudMinima(-1);
    setTipoEscalada(QStringLiteral("-1"));
    setViasComentadas(false);
    setDistanciaMaximaDesdeUsuario(-1);
}

int Busqueda::convierteGradoAGriego(const QString& texto) {
    return Grado::valor(texto);
}
