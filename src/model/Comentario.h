#pragma once

#include <QObject>
#include <QString>

// One comment on a route: the profile's own, or a shared one from the comment service.
class Comentario : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 idObjeto READ idObjeto CONSTANT)
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY nombreChanged)
    Q_PROPERTY(QString comentario READ comentario WRITE setComentario NOTIFY comentarioChanged)
    Q_PROPERTY(QString fecha READ fecha CONSTANT)
    Q_PROPERTY(QString hora READ hora CONSTANT)
    Q_PROPERTY(QString fechaActualizacion READ fechaActualizacion CONSTANT)
    Q_PROPERTY(QString horaActualizacion READ horaActualizacion CONSTANT)
    // False only for an own comment that the shared service would refuse (LimitesComentario):
    // the upload keeps it back, and the route screen says it is not shared.
    Q_PROPERTY(bool compartible READ compartible NOTIFY compartibleChanged)

public:
    // A null text stands for "none" (the time of a shared comment, the update date of an own one).
    Comentario(const QString& nombre, const QString& comentario, const QString& fecha,
               const QString& hora, qint64 idObjeto = 0,
               const QString& fechaActualizacion = QStringLiteral(""),
               const QString& horaActualizacion = QStringLiteral(""), QObject* parent = nullptr);

    qint64 idObjeto() const { return idObjeto_; }
    QString nombre() const { return nombre_; }
    QString comentario() const { return comentario_; }
    QString fecha() const { return fecha_; }
    QString hora() const { return hora_; }
    QString fechaActualizacion() const { return fechaActualizacion_; }
    QString horaActualizacion() const { return horaActualizacion_; }

    void setNombre(const QString& v);
    void setComentario(const QString& v);

    // The row of an own comment in the user database, which the store sets when it reads one,
    // so that an accepted upload deletes exactly the rows it carried; 0 for a shared comment.
    qint64 idComentario() const { return idComentario_; }
    void setIdComentario(qint64 id);
    bool propio() const { return idComentario_ != 0; }
    bool compartible() const;

signals:
    void nombreChanged(const QString& anterior, const QString& nuevo);
    void comentarioChanged(const QString& anterior, const QString& nuevo);
    void compartibleChanged();

private:
    // Runs a change and announces compartible when the change turned it.
    template <class F> void vigilarCompartible(F cambio);

    qint64 idObjeto_;
    QString nombre_;
    QString comentario_;
    QString fecha_;
    QString hora_;
    QString fechaActualizacion_;
    QString horaActualizacion_;
    qint64 idComentario_ = 0;
};
