#include "model/Via.h"

#include "model/CambioPropiedad.h"
#include "model/Comentario.h"
#include "model/Escalada.h"
#include "model/Grado.h"
#include "model/ListaObjetos.h"
#include "storage/DAO.h"

#include <QHash>

#include <utility>

namespace {

// The user-database columns are NULL on a row that joins no favourite or no ascent.
bool distintoDeCero(const FilaSQL& fila, QStringView columna) {
    const QVariant v = fila.valor(columna);
    return v.isValid() && v.toDouble() != 0;
}

bool tieneEscalada(const FilaSQL& fila) {
    return !fila.valor(u"tipoEscalada").toString().isEmpty();
}

// Every record alive, by route id. Records live and die on the event thread only.
QMultiHash<qint64, Via*>& registros() {
    // Never destroyed: a record may outlive the static objects at exit.
    static auto* porId = new QMultiHash<qint64, Via*>;
    return *porId;
}

} // namespace

Via::Via(qint64 id, const QString& nombre, const QString& nivel, const QString& descripcion,
         QObject* parent)
    : QObject(parent), id_(id), nombre_(nombre), nivel_(nivel), descripcion_(descripcion),
      escaladas_(new ListaObjetos(this)), comentarios_(new ListaObjetos(this)) {
    registros().insert(id_, this);
}

Via::~Via() {
    registros().remove(id_, this);
}

QList<QPointer<Via>> Via::registrosDe(qint64 id) {
    QList<QPointer<Via>> vias;
    for (Via* via : registros().values(id))
        vias.append(via);
    return vias;
}

void Via::marcarFavorita(qint64 id, bool favorito) {
    for (const QPointer<Via>& via : registrosDe(id))
        if (via)
            via->setFavorito(favorito);
}

QString Via::nivel() const {
    return convierteGradoARomano(nivel_);
}

void Via::setNombre(const QString& v) {
    cambiarPropiedad(this, nombre_, v, &Via::nombreChanged);
}

void Via::setNivel(const QString& v) {
    const QString anterior = nivel();
    if (v == anterior)
        return;
    nivel_ = v;
    emit nivelChanged(anterior, nivel());
}

void Via::setDescripcion(const QString& v) {
    cambiarPropiedad(this, descripcion_, v, &Via::descripcionChanged);
}
void Via::setIdSector(qint64 v) {
    cambiarPropiedad(this, idSector_, v, &Via::idSectorChanged);
}
void Via::setIdEscuela(qint64 v) {
    cambiarPropiedad(this, idEscuela_, v, &Via::idEscuelaChanged);
}
void Via::setLongitudVia(double v) {
    cambiarPropiedad(this, longitudVia_, v, &Via::longitudViaChanged);
}
void Via::setFavorito(bool v) {
    cambiarPropiedad(this, favorito_, v, &Via::favoritoChanged);
}
void Via::setCompletada(bool v) {
    cambiarPropiedad(this, completada_, v, &Via::completadaChanged);
}

void Via::setEscalada(std::unique_ptr<Escalada> escalada) {
    if (escalada.get() == escalada_)
        return;
    Escalada* anterior = std::exchange(escalada_, escalada.release());
    if (escalada_)
        escalada_->setParent(this);
    emit escaladaChanged(anterior, escalada_);
    if (anterior)
        anterior->deleteLater();
}

Via* Via::getViaDeUnArrayCollection(const ListaObjetos& lista, qint64 id) {
    // Lists of any objects are handed in (search results, logbook lists): only routes match.
    for (QObject* o : lista.objetos()) {
        auto* via = qobject_cast<Via*>(o);
        if (via && via->id() == id)
            return via;
    }
    return nullptr;
}

QString Via::convierteGradoARomano(const QString& nivel) {
    return Grado::romano(nivel);
}

std::unique_ptr<Via> Via::deFila(const FilaSQL& fila) {
    auto via =
        std::make_unique<Via>(fila.valor(u"id").toLongLong(), fila.valor(u"nombre").toString());
    via->puntoGPS =
        PuntoGPS(fila.valor(u"longitud").toDouble(), fila.valor(u"latitud").toDouble(),
                 fila.valor(u"altitud").toDouble(), fila.valor(u"precisionHor").toDouble());
    via->nivel_ = fila.valor(u"nivel").toString();
    via->idSector_ = fila.valor(u"idSector").toLongLong();
    via->idEscuela_ = fila.valor(u"idEscuela").toLongLong();
    via->longitudVia_ = fila.valor(u"longitudVia").toDouble();
    via->completada_ = distintoDeCero(fila, u"completado");
    via->favorito_ = distintoDeCero(fila, u"favorito");
    return via;
}

std::unique_ptr<Escalada> Via::escaladaDeFila(const FilaSQL& fila) {
    auto escalada = std::make_unique<Escalada>();
    escalada->setId(fila.valor(u"idEscalada").toLongLong());
    escalada->setTipoEscalada(fila.valor(u"tipoEscalada").toString());
    escalada->setFechaEscalada(fila.valor(u"fecha").toString());
    return escalada;
}

Via::Lista Via::completaDatosVias(const FilasSQL& filas, bool porEscalada) {
    Lista vias;
    if (porEscalada) {
        for (const FilaSQL& fila : filas) {
            auto via = deFila(fila);
            via->setEscalada(escaladaDeFila(fila));
            vias.push_back(std::move(via));
        }
        return vias;
    }
    // Search results can run to thousands of rows; the ids seen so far are kept by key.
    QHash<qint64, Via*> porId;
    for (const FilaSQL& fila : filas) {
        const qint64 id = fila.valor(u"id").toLongLong();
        Via* via = porId.value(id);
        if (!via) {
            auto nueva = deFila(fila);
            via = nueva.get();
            porId.insert(id, via);
            vias.push_back(std::move(nueva));
        }
        if (tieneEscalada(fila))
            via->escaladas_->append(escaladaDeFila(fila));
    }
    return vias;
}

bool Via::existeComentario(const QString& /*nombre*/, const QString& texto) const {
    for (QObject* o : comentarios_->objetos()) {
        if (static_cast<Comentario*>(o)->comentario() == texto)
            return true;
    }
    return false;
}

void Via::eliminaEscalada(qint64 idEscalada) {
    for (int i = escaladas_->size() - 1; i >= 0; --i) {
        if (escaladas_->en<Escalada>(i)->id() == idEscalada)
            escaladas_->removeAt(i);
    }
    if (escalada_ && escalada_->id() == idEscalada)
        setEscalada(nullptr);
}

void Via::getComentarios() {
    DAO::getInstance()->getComentariosVia(this);
}

void Via::addComentario(const QString& texto) {
    DAO::getInstance()->addComentario(id_, texto);
}
