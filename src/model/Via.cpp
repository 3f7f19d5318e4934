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
bool distintoDeCero(const FilaSQL& fila, int columna) {
    return !fila.esNuloEn(columna) && fila.realEn(columna) != 0;
}

// Every record alive, by route id: the most recent record of each id, which leads the chain of
// the others, newest first. Records live and die on the event thread only. The links live in
// the records themselves. A search makes hundreds of thousands of records that are mostly gone
// before anyone asks for one by id, so a new record waits in `nuevos`, in the order made, and the
// records are put under their ids only at the next look-up.
struct Registros {
    QHash<qint64, Via*> porId;
    std::vector<Via*> nuevos; // a record gone before the look-up leaves nullptr
    std::size_t nuevosVivos = 0;
};

Registros& registros() {
    // Never destroyed: a record may outlive the static objects at exit.
    static auto* r = new Registros;
    return *r;
}

} // namespace

Via::Via(qint64 id, const QString& nombre, const QString& nivel, const QString& descripcion,
         QObject* parent)
    : QObject(parent), id_(id), nombre_(nombre), nivel_(nivel), descripcion_(descripcion) {
    Registros& r = registros();
    nuevo_ = qsizetype(r.nuevos.size());
    r.nuevos.push_back(this);
    ++r.nuevosVivos;
}

void Via::registrarNuevos() {
    Registros& r = registros();
    for (Via* via : r.nuevos) {
        if (!via)
            continue;
        Via*& primero = r.porId[via->id_];
        via->siguienteRegistro_ = primero;
        if (primero)
            primero->anteriorRegistro_ = via;
        primero = via;
        via->nuevo_ = -1;
    }
    r.nuevos.clear();
    r.nuevosVivos = 0;
}

ListaObjetos* Via::escaladas() const {
    if (!escaladas_)
        escaladas_ = new ListaObjetos(const_cast<Via*>(this));
    return escaladas_;
}

ListaObjetos* Via::comentarios() const {
    if (!comentarios_)
        comentarios_ = new ListaObjetos(const_cast<Via*>(this));
    return comentarios_;
}

Via::~Via() {
    Registros& r = registros();
    if (nuevo_ >= 0) {
        r.nuevos[std::size_t(nuevo_)] = nullptr;
        if (--r.nuevosVivos == 0) {
            r.nuevos.clear();
        } else if (r.nuevos.size() > 4 * r.nuevosVivos + 1024) {
            // Records that stay while many made after them go: the gaps are closed up.
            std::erase(r.nuevos, nullptr);
            for (std::size_t i = 0; i < r.nuevos.size(); ++i)
                r.nuevos[i]->nuevo_ = qsizetype(i);
        }
        return;
    }
    if (siguienteRegistro_)
        siguienteRegistro_->anteriorRegistro_ = anteriorRegistro_;
    if (anteriorRegistro_)
        anteriorRegistro_->siguienteRegistro_ = siguienteRegistro_;
    else if (siguienteRegistro_)
        r.porId[id_] = siguienteRegistro_;
    else
        r.porId.remove(id_);
}

QList<QPointer<Via>> Via::registrosDe(qint64 id) {
    registrarNuevos();
    QList<QPointer<Via>> vias;
    for (Via* via = registros().porId.value(id); via; via = via->siguienteRegistro_)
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

// Where each column a route reads lies in a result, looked up once for all its rows; again only
// when a row comes from another result (rows made by hand each carry their own names).
const Via::Columnas& Via::Columnas::para(const FilaSQL& fila) {
    if (de == &fila.columnas())
        return *this;
    de = &fila.columnas();
    id = fila.indice(u"id");
    nombre = fila.indice(u"nombre");
    longitud = fila.indice(u"longitud");
    latitud = fila.indice(u"latitud");
    altitud = fila.indice(u"altitud");
    precisionHor = fila.indice(u"precisionHor");
    nivel = fila.indice(u"nivel");
    idSector = fila.indice(u"idSector");
    idEscuela = fila.indice(u"idEscuela");
    longitudVia = fila.indice(u"longitudVia");
    completado = fila.indice(u"completado");
    favorito = fila.indice(u"favorito");
    idEscalada = fila.indice(u"idEscalada");
    tipoEscalada = fila.indice(u"tipoEscalada");
    fecha = fila.indice(u"fecha");
    return *this;
}

std::unique_ptr<Via> Via::deFila(const FilaSQL& fila, const Columnas& c) {
    auto via = std::make_unique<Via>(fila.enteroEn(c.id), fila.textoEn(c.nombre));
    via->puntoGPS = PuntoGPS(fila.realEn(c.longitud), fila.realEn(c.latitud),
                             fila.realEn(c.altitud), fila.realEn(c.precisionHor));
    via->nivel_ = fila.textoEn(c.nivel);
    via->idSector_ = fila.enteroEn(c.idSector);
    via->idEscuela_ = fila.enteroEn(c.idEscuela);
    via->longitudVia_ = fila.realEn(c.longitudVia);
    via->completada_ = distintoDeCero(fila, c.completado);
    via->favorito_ = distintoDeCero(fila, c.favorito);
    return via;
}

std::unique_ptr<Escalada> Via::escaladaDeFila(const FilaSQL& fila, const Columnas& c) {
    auto escalada = std::make_unique<Escalada>();
    escalada->setId(fila.enteroEn(c.idEscalada));
    escalada->setTipoEscalada(fila.textoEn(c.tipoEscalada));
    escalada->setFechaEscalada(fila.textoEn(c.fecha));
    return escalada;
}

Via::Lista Via::completaDatosVias(const FilasSQL& filas, bool porEscalada) {
    if (porEscalada) {
        Lista vias;
        vias.reserve(std::size_t(filas.size()));
        Columnas columnas;
        for (const FilaSQL& fila : filas) {
            const Columnas& c = columnas.para(fila);
            auto via = deFila(fila, c);
            via->setEscalada(escaladaDeFila(fila, c));
            vias.push_back(std::move(via));
        }
        return vias;
    }
    Reunion reunion;
    reunion.reservar(filas.size());
    for (const FilaSQL& fila : filas)
        reunion.anadir(fila);
    return reunion.terminar();
}

// Search results can run to hundreds of thousands of rows. The engine gives a scan of the routes
// by id: while no id falls below the last new one, a row joins that route or starts one, with no
// look-up. The first id out of that order turns to keeping them all by key.
void Via::Reunion::anadir(const FilaSQL& fila) {
    const Columnas& c = columnas_.para(fila);
    const qint64 id = fila.enteroEn(c.id);
    Via* via = nullptr;
    if (enOrden_ && !vias_.empty() && id <= vias_.back()->id()) {
        if (id == vias_.back()->id()) {
            via = vias_.back().get();
        } else {
            enOrden_ = false;
            porId_.reserve(qsizetype(vias_.size()) * 2);
            for (const auto& v : vias_)
                porId_.insert(v->id(), v.get());
        }
    }
    if (!enOrden_ && !via)
        via = porId_.value(id);
    if (!via) {
        auto nueva = deFila(fila, c);
        if (padre_)
            nueva->setParent(padre_);
        via = nueva.get();
        if (!enOrden_)
            porId_.insert(id, via);
        vias_.push_back(std::move(nueva));
    }
    if (!fila.textoEn(c.tipoEscalada).isEmpty())
        via->escaladas()->append(escaladaDeFila(fila, c));
}

bool Via::existeComentario(const QString& /*nombre*/, const QString& texto) const {
    if (!comentarios_)
        return false;
    for (QObject* o : comentarios_->objetos()) {
        if (static_cast<Comentario*>(o)->comentario() == texto)
            return true;
    }
    return false;
}

bool Via::tieneEscalada(qint64 idEscalada) const {
    if (!escaladas_)
        return false;
    for (QObject* o : escaladas_->objetos()) {
        if (static_cast<Escalada*>(o)->id() == idEscalada)
            return true;
    }
    return false;
}

void Via::recogeEscaladasDe(const ListaObjetos& entradas) {
    for (QObject* o : entradas.objetos()) {
        const auto* entrada = qobject_cast<Via*>(o);
        const Escalada* suya = entrada && entrada->id_ == id_ ? entrada->escalada() : nullptr;
        if (!suya || tieneEscalada(suya->id()))
            continue;
        auto escalada = std::make_unique<Escalada>();
        escalada->setId(suya->id());
        escalada->setTipoEscalada(suya->tipoEscalada());
        escalada->setFechaEscalada(suya->fechaEscalada());
        escaladas()->append(std::move(escalada));
    }
}

void Via::eliminaEscalada(qint64 idEscalada) {
    for (int i = escaladas_ ? escaladas_->size() - 1 : -1; i >= 0; --i) {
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
