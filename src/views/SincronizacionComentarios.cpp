#include "views/SincronizacionComentarios.h"

#include "model/Comentario.h"
#include "model/LimitesComentario.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "services/CallResponder.h"
#include "services/VertiloNorvariaServices.h"
#include "storage/Semaforo.h"
#include "valueObjects/ComentariosGenerales.h"

#include <QCoreApplication>

SincronizacionComentarios::SincronizacionComentarios(Via* via)
    : QObject(QCoreApplication::instance()), idVia_(via ? via->id() : 0), via_(via),
      servicio_(new VertiloNorvariaServices(this)), getComentariosResult_(new CallResponder(this)),
      agregarComentariosResult_(new CallResponder(this)) {}

SincronizacionComentarios::~SincronizacionComentarios() = default;

QString SincronizacionComentarios::fechaArgumento(const Via& via) {
    const ListaObjetos* comentarios = via.comentarios();
    if (comentarios->isEmpty())
        return QStringLiteral("");
    const auto* ultimo = comentarios->en<Comentario>(comentarios->size() - 1);
    if (!ultimo || ultimo->fechaActualizacion().isEmpty())
        return QStringLiteral("");
    return ultimo->fechaActualizacion();
}

void SincronizacionComentarios::sincronizar() {
    if (iniciada_)
        return;
    iniciada_ = true;
    const QString fecha = via_ ? fechaArgumento(*via_) : QStringLiteral("");

    connect(getComentariosResult_, &CallResponder::resultReceived, this,
            &SincronizacionComentarios::comentariosDescargadosHandler);
    // Faults have no handler of their own: they only end the call.
    connect(getComentariosResult_, &CallResponder::faultReceived, this,
            &SincronizacionComentarios::llamadaTerminada);
    ++pendientes_;
    getComentariosResult_->setToken(servicio_->getComentarios(idVia_, fecha));

    // The service refuses a whole upload for one record over its limits, so such a record stays
    // behind as an own comment and the others go; past the records one call may hold, the rest
    // wait for the next creation.
    const ListaObjetos* propios = Usuario::getInstance()->listaComentariosDelUsuario();
    QList<Comentario*> lista;
    for (int i = 0; i < propios->size(); ++i) {
        auto* c = propios->en<Comentario>(i);
        if (!c || !c->compartible())
            continue;
        if (lista.size() == limitesComentario::comentariosMaximosPorSubida)
            break;
        lista << c;
        subidos_ << Subido{c->idComentario(), c->nombre(), c->comentario(), c->idObjeto()};
    }
    if (!lista.isEmpty()) {
        connect(agregarComentariosResult_, &CallResponder::resultReceived, this,
                &SincronizacionComentarios::comentariosAgregados);
        connect(agregarComentariosResult_, &CallResponder::faultReceived, this,
                &SincronizacionComentarios::llamadaTerminada);
        ++pendientes_;
        agregarComentariosResult_->setToken(servicio_->agregarComentarios(lista));
    }
}

void SincronizacionComentarios::comentariosDescargadosHandler(const ResultEvent& event) {
    // A null result is an absent one, and changes nothing.
    if (event.result.metaType() == QMetaType::fromType<ListaComentariosGenerales>()) {
        const auto registros = event.result.value<ListaComentariosGenerales>();
        Via* via = viaDeId(idVia_);
        QList<DAO::ComentarioGeneral> lote;
        lote.reserve(registros.size());
        for (const auto& registro : registros)
            if (registro)
                lote << DAO::ComentarioGeneral{registro->nombre(), via, registro->comentario()};
        Usuario::getInstance()->addComentariosGenerales(lote);
    }
    llamadaTerminada();
}

// Only the rows this upload carried are deleted: a comment written while it was on its way is
// still waiting for an upload of its own. The delete shares the transaction of their shared
// copies, so an own comment goes only once its shared copy is stored; if the store is undone,
// the own comments stay and go up again with the next upload, where the service absorbs them.
void SincronizacionComentarios::comentariosAgregados(const ResultEvent&) {
    Usuario* usuario = Usuario::getInstance();
    QList<DAO::ComentarioGeneral> lote;
    QList<qint64> llevados;
    for (const Subido& c : subidos_) {
        lote << DAO::ComentarioGeneral{c.nombre, viaDeId(c.idVia), c.comentario};
        llevados << c.idComentario;
    }
    usuario->addComentariosGenerales(lote, [usuario, llevados] {
        usuario->eliminarComentariosUsuario(llevados);
    });
    llamadaTerminada();
}

Via* SincronizacionComentarios::viaDeId(qint64 idVia) {
    if (via_ && via_->id() == idVia)
        return via_;
    for (const auto& via : soloId_)
        if (via->id() == idVia)
            return via.get();
    soloId_.push_back(std::make_unique<Via>(idVia));
    return soloId_.back().get();
}

void SincronizacionComentarios::llamadaTerminada() {
    if (--pendientes_ > 0)
        return;
    // The stores just issued still name the route records kept here.
    Semaforo::getInstance()->addCoche(this, &SincronizacionComentarios::retirar);
}

void SincronizacionComentarios::retirar() {
    emit terminada();
    deleteLater();
}
