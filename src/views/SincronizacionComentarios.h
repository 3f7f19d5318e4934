#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CallResponder;
class VertiloNorvariaServices;
class Via;
struct ResultEvent;

// The comment exchange of one route screen with the shared comment service: its own client,
// the pending-call records of the download and the upload, and the handlers of their results.
// It outlives the screen, because results that arrive after the user has left are still stored
// for the route the screen was built for; it deletes itself once every call it made has
// answered (result or fault) and the stores those answers started have finished.
class SincronizacionComentarios : public QObject {
    Q_OBJECT

public:
    // Lives under the application object, so a run that ends with calls out frees it.
    explicit SincronizacionComentarios(Via* via);
    ~SincronizacionComentarios() override;

    VertiloNorvariaServices* servicio() const { return servicio_; }
    CallResponder* getComentariosResult() const { return getComentariosResult_; }
    CallResponder* agregarComentariosResult() const { return agregarComentariosResult_; }

    // The download of the route's comments, and the upload of the profile's own comments when
    // it holds any. Runs once the route's and the profile's comments have been read.
    void sincronizar();

    void comentariosDescargadosHandler(const ResultEvent& event);
    void comentariosAgregados(const ResultEvent& event);

    // Empty unless the last comment shown carries the day it was stored as a shared comment.
    static QString fechaArgumento(const Via& via);

signals:
    // Every call has answered and the stores they started are done; deleted right after.
    void terminada();

private:
    // An own comment as it was uploaded: what the service accepted is what gets stored, and
    // its row is what gets deleted.
    struct Subido {
        qint64 idComentario;
        QString nombre;
        QString comentario;
        qint64 idVia;
    };

    Via* viaDeId(qint64 idVia);
    void llamadaTerminada();
    void retirar();

    qint64 idVia_;
    QPointer<Via> via_;
    VertiloNorvariaServices* servicio_;
    CallResponder* getComentariosResult_;
    CallResponder* agregarComentariosResult_;
    QList<Subido> subidos_;
    // Records carrying only a route id, for comments written on routes not on screen.
    std::vector<std::unique_ptr<Via>> soloId_;
    int pendientes_ = 0;
    bool iniciada_ = false;
};
