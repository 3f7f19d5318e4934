#pragma once

#include "model/Escalada.h"
#include "platform/ScreenController.h"
#include "views/PopUpValidador.h"

#include <QDate>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Via;
Q_MOC_INCLUDE("model/Via.h")

// The ascent pop-up: the user logs an ascent of the route with its climbing type and date. The
// date lives in the shared view state, so it outlives the pop-up; the type lives only as long
// as the pop-up stays on screen.
class PopUpRealizadaView : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its view navigator")
    Q_PROPERTY(Via* via READ via CONSTANT)
    Q_PROPERTY(QDate fechaHoy READ fechaHoy NOTIFY fechaHoyChanged)
    // The chosen type's stored value; empty while none is chosen.
    Q_PROPERTY(
        QString tipoEscalada READ tipoEscalada WRITE setTipoEscalada NOTIFY tipoEscaladaChanged)
    // Whether `vista` and `flashRadio` can be chosen: not for a route already completed.
    Q_PROPERTY(bool vistaYFlashEnabled READ vistaYFlashEnabled NOTIFY vistaYFlashEnabledChanged)
    // Why the chosen day, month and year are no date; empty while they are one.
    Q_PROPERTY(QString avisoFecha READ avisoFecha NOTIFY avisoFechaChanged)
    // On once a type is chosen and the date exists.
    Q_PROPERTY(
        bool botonConfirmarEnabled READ botonConfirmarEnabled NOTIFY botonConfirmarEnabledChanged)
    Q_PROPERTY(QString valorVista READ valorVista CONSTANT)
    Q_PROPERTY(QString valorFlash READ valorFlash CONSTANT)
    Q_PROPERTY(QString valorPuntoRojo READ valorPuntoRojo CONSTANT)
    Q_PROPERTY(QString valorTopRope READ valorTopRope CONSTANT)

public:
    static inline const QString& kVista = Escalada::kVista;
    static inline const QString& kFlash = Escalada::kFlash;
    static inline const QString& kPuntoRojo = Escalada::kPuntoRojo;
    static inline const QString& kTopRope = Escalada::kTopRope;

    // Empty when the text is a year-month-day date that exists, the one form the logbook's
    // insert accepts; otherwise what the user is told beside the date.
    static QString avisoDeFecha(const QString& ano, const QString& mes, const QString& dia);

    explicit PopUpRealizadaView(QObject* parent = nullptr);

    // Where today's date comes from; tests fix it. An empty function restores the clock.
    static void setHoy(std::function<QDate()> hoy);
    // Today as the logbook's screens count it: the fixed day while one is set, else the clock.
    static QDate hoy();

    void creationComplete() override { popUpRealizadaCreationCompleteHandler(); }

    void popUpRealizadaCreationCompleteHandler();
    void tipoEscaladaChangeHandler();
    Q_INVOKABLE void botonConfirmarClickHandler();
    Q_INVOKABLE void botonCancelarClickHandler();
    // Each date button opens the list picker on its field.
    Q_INVOKABLE void botonDiaClickHandler();
    Q_INVOKABLE void mesClickHandler();
    Q_INVOKABLE void anoClickHandler();

    Via* via() const;
    QDate fechaHoy() const { return fechaHoy_; }
    QString tipoEscalada() const { return tipoEscalada_; }
    // A choice that is disabled, or not one of the four, is ignored.
    void setTipoEscalada(const QString& v);
    bool vistaYFlashEnabled() const { return vistaYFlashEnabled_; }
    QString avisoFecha() const { return avisoFecha_; }
    bool botonConfirmarEnabled() const { return botonConfirmarEnabled_; }
    // The words a choice shows, the same as the logbook's rows show for it.
    Q_INVOKABLE QString nombreDelTipo(const QString& valor) const {
        return Escalada::nombreDelTipo(valor);
    }
    QString valorVista() const { return kVista; }
    QString valorFlash() const { return kFlash; }
    QString valorPuntoRojo() const { return kPuntoRojo; }
    QString valorTopRope() const { return kTopRope; }

    const PopUpValidador tipoEscaladaValidator{[this] { return tipoEscalada_; }};

signals:
    void fechaHoyChanged();
    void tipoEscaladaChanged();
    void vistaYFlashEnabledChanged();
    void avisoFechaChanged();
    void botonConfirmarEnabledChanged();

private:
    void comprobarFecha();
    void actualizarBotonConfirmar();

    QDate fechaHoy_;
    QString tipoEscalada_;
    bool vistaYFlashEnabled_ = true;
    QString avisoFecha_;
    bool botonConfirmarEnabled_ = false;
};
