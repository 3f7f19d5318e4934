#pragma once

#include <QObject>
#include <QString>

// One logged ascent of a route by the profile.
class Escalada : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(
        QString tipoEscalada READ tipoEscalada WRITE setTipoEscalada NOTIFY tipoEscaladaChanged)
    // The climbing type as the climber says it; what a row shows.
    Q_PROPERTY(QString nombreTipoEscalada READ nombreTipoEscalada NOTIFY tipoEscaladaChanged)
    Q_PROPERTY(
        QString fechaEscalada READ fechaEscalada WRITE setFechaEscalada NOTIFY fechaEscaladaChanged)

public:
    // The stored value of each climbing type, the same wherever the logbook shows or filters.
    static inline const QString kVista = QStringLiteral("OS");
    static inline const QString kFlash = QStringLiteral("FL");
    static inline const QString kPuntoRojo = QStringLiteral("RP");
    static inline const QString kTopRope = QStringLiteral("TR");

    // The climber's words for a stored type. A value this app never stores (an older or a
    // foreign logbook) shows as it is stored rather than as nothing.
    static QString nombreDelTipo(const QString& tipo);

    explicit Escalada(QObject* parent = nullptr);

    // 0 when the query that delivered the ascent does not carry its key.
    qint64 id() const { return id_; }
    QString tipoEscalada() const { return tipoEscalada_; }
    QString nombreTipoEscalada() const { return nombreDelTipo(tipoEscalada_); }
    // From storage: day-month-year, "07-03-2024".
    QString fechaEscalada() const { return fechaEscalada_; }

    void setId(qint64 v);
    void setTipoEscalada(const QString& v);
    void setFechaEscalada(const QString& v);

signals:
    void idChanged(qint64 anterior, qint64 nuevo);
    void tipoEscaladaChanged(const QString& anterior, const QString& nuevo);
    void fechaEscaladaChanged(const QString& anterior, const QString& nuevo);

private:
    qint64 id_ = 0;
    QString tipoEscalada_;
    QString fechaEscalada_;
};
