#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace pruebas {
void reiniciarRescateLibro();
}

// What the start tells the climber when the logbook file fails its integrity check, and the
// choice it offers: the newest good safety copy, or an empty logbook. The start waits, before
// the logbook is attached, until one is chosen; the damaged file stays where it is until then,
// so a run that ends meanwhile finds it again. Lives on the event thread.
class RescateLibro : public QObject {
    Q_OBJECT
    // An offer waits for the climber's choice.
    Q_PROPERTY(bool pendiente READ pendiente NOTIFY cambiado)
    Q_PROPERTY(bool hayCopia READ hayCopia NOTIFY cambiado)
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(QString aviso READ aviso NOTIFY cambiado)
    // Set when the chosen way could not be carried out; the start then goes no further.
    Q_PROPERTY(QString error READ error NOTIFY cambiado)

public:
    static RescateLibro* getInstance();

    bool pendiente() const { return pendiente_; }
    bool hayCopia() const { return copia_.isValid(); }
    QString titulo() const;
    QString aviso() const;
    QString error() const { return error_; }
    // Where the damaged file went, once it has been moved aside.
    QString apartado() const { return apartado_; }
    QString detalle() const { return detalle_; }

    // The start found the logbook damaged (the engine's words in `detalle`); `fechaCopia` is the
    // date of the newest good copy, invalid when there is none.
    void ofrecer(const QString& detalle, const QDateTime& fechaCopia);
    // The chosen way has been carried out: the damaged file is at `apartado`; `error` says what
    // failed, if anything did.
    void terminado(const QString& apartado, const QString& error);

    Q_INVOKABLE void recuperarCopia();
    Q_INVOKABLE void empezarVacio();

signals:
    void cambiado();
    // The climber's choice: the copy (true) or an empty logbook (false).
    void elegido(bool conCopia);

private:
    RescateLibro() = default;
    void elegir(bool conCopia);

    bool pendiente_ = false;
    QDateTime copia_;
    QString detalle_;
    QString apartado_;
    QString error_;
};
