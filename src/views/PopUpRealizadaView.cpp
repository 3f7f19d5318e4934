#include "views/PopUpRealizadaView.h"

#include "app/DatosView.h"
#include "model/DatosCombo.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "storage/DAO.h"

namespace {

std::function<QDate()>& fuenteHoy() {
    static std::function<QDate()> fuente;
    return fuente;
}

// The pickers' requests outlive every pop-up: the navigator keeps only a weak reference to the
// data of an entry, and the pop-up's controller is gone while the picker is on screen.
struct PeticionesDeFecha {
    const std::unique_ptr<DatosCombo> dias = DatosCombo::diasDeEscalada();
    const std::unique_ptr<DatosCombo> meses = DatosCombo::mesesDeEscalada();
    const std::unique_ptr<DatosCombo> anos = DatosCombo::anosDeEscalada();
};

const PeticionesDeFecha& peticiones() {
    static const PeticionesDeFecha todas;
    return todas;
}

QString dosCifras(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

PopUpRealizadaView::PopUpRealizadaView(QObject* parent) : ScreenController(parent) {}

void PopUpRealizadaView::setHoy(std::function<QDate()> hoy) {
    fuenteHoy() = std::move(hoy);
}

Via* PopUpRealizadaView::via() const {
    return qobject_cast<Via*>(data());
}

// "0" means the field was never shown nor chosen; anything else is the user's last date and
// stays the default of every later ascent of the run.
void PopUpRealizadaView::popUpRealizadaCreationCompleteHandler() {
    fechaHoy_ = fuenteHoy() ? fuenteHoy()() : QDate::currentDate();
    emit fechaHoyChanged();
    DatosView* datos = DatosView::getInstance();
    const QLatin1String nada("0");
    if (datos->diaSeleccionado() == nada)
        datos->setDiaSeleccionado(dosCifras(fechaHoy_.day()));
    if (datos->mesSeleccionado() == nada)
        datos->setMesSeleccionado(dosCifras(fechaHoy_.month()));
    if (datos->anoSeleccionado() == nada)
        datos->setAnoSeleccionado(QString::number(fechaHoy_.year()));
    // An onsight or a flash can only be the first ascent of a route.
    if (via() && via()->completada() && vistaYFlashEnabled_) {
        vistaYFlashEnabled_ = false;
        emit vistaYFlashEnabledChanged();
    }
    setBusy(false);
}

void PopUpRealizadaView::setTipoEscalada(const QString& v) {
    const bool libre = v == kPuntoRojo || v == kTopRope;
    const bool soloPrimera = v == kVista || v == kFlash;
    if (!libre && !(soloPrimera && vistaYFlashEnabled_))
        return;
    if (tipoEscalada_ == v)
        return;
    tipoEscalada_ = v;
    emit tipoEscaladaChanged();
    tipoEscaladaChangeHandler();
}

void PopUpRealizadaView::tipoEscaladaChangeHandler() {
    if (!tipoEscalada_.isEmpty() && !botonConfirmarEnabled_) {
        botonConfirmarEnabled_ = true;
        emit botonConfirmarEnabledChanged();
    }
}

void PopUpRealizadaView::botonConfirmarClickHandler() {
    if (!tipoEscaladaValidator.validate())
        return;
    // The date's labels are the shared fields themselves, so the text is built from those.
    DatosView* datos = DatosView::getInstance();
    const QString fecha = datos->anoSeleccionado() + u'-' + datos->mesSeleccionado() + u'-' +
                          datos->diaSeleccionado();
    DAO::getInstance()->addEscaladaAVia(via(), tipoEscalada_, fecha);
    navigator()->pop();
}

void PopUpRealizadaView::botonCancelarClickHandler() {
    navigator()->pop();
}

void PopUpRealizadaView::botonDiaClickHandler() {
    navigator()->push(QStringLiteral("PopUpCombosView"), peticiones().dias.get());
}

void PopUpRealizadaView::mesClickHandler() {
    navigator()->push(QStringLiteral("PopUpCombosView"), peticiones().meses.get());
}

void PopUpRealizadaView::anoClickHandler() {
    navigator()->push(QStringLiteral("PopUpCombosView"), peticiones().anos.get());
}
