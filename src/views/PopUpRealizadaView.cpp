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

const QString& nombreDelMes(int mes) {
    static const QString meses[] = {"enero",      "febrero", "marzo",     "abril",
                                    "mayo",       "junio",   "julio",     "agosto",
                                    "septiembre", "octubre", "noviembre", "diciembre"};
    return meses[mes - 1];
}

QString fechaElegida() {
    const DatosView* datos = DatosView::getInstance();
    return datos->anoSeleccionado() + u'-' + datos->mesSeleccionado() + u'-' +
           datos->diaSeleccionado();
}

} // namespace

PopUpRealizadaView::PopUpRealizadaView(QObject* parent) : ScreenController(parent) {
    // The pop-up is built afresh after each picker, but the date can change under it too.
    DatosView* datos = DatosView::getInstance();
    for (auto senal : {&DatosView::diaSeleccionadoChanged, &DatosView::mesSeleccionadoChanged,
                       &DatosView::anoSeleccionadoChanged})
        connect(datos, senal, this, &PopUpRealizadaView::comprobarFecha);
}

// The day list offers 31 days for every month, and the engine would read the 31st of April as
// the 1st of May: the date must read back as itself, as the insert checks.
QString PopUpRealizadaView::avisoDeFecha(const QString& ano, const QString& mes,
                                         const QString& dia) {
    const QString texto = ano + u'-' + mes + u'-' + dia;
    const QLatin1String formato("yyyy-MM-dd");
    const QDate fecha = QDate::fromString(texto, formato);
    if (fecha.isValid() && fecha.toString(formato) == texto)
        return {};
    bool anoLeido = false;
    bool mesLeido = false;
    const int numeroAno = ano.toInt(&anoLeido);
    const int numeroMes = mes.toInt(&mesLeido);
    const QDate primero(numeroAno, numeroMes, 1);
    if (!anoLeido || !mesLeido || !primero.isValid())
        return QStringLiteral("Esa fecha no existe.");
    return QStringLiteral("Esa fecha no existe: %1 de %2 tiene %3 días.")
        .arg(nombreDelMes(numeroMes), ano)
        .arg(primero.daysInMonth());
}

void PopUpRealizadaView::setHoy(std::function<QDate()> hoy) {
    fuenteHoy() = std::move(hoy);
}

QDate PopUpRealizadaView::hoy() {
    return fuenteHoy() ? fuenteHoy()() : QDate::currentDate();
}

Via* PopUpRealizadaView::via() const {
    return qobject_cast<Via*>(data());
}

// "0" means the field was never shown nor chosen; anything else is the user's last date and
// stays the default of every later ascent of the run.
void PopUpRealizadaView::popUpRealizadaCreationCompleteHandler() {
    fechaHoy_ = hoy();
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
    comprobarFecha();
    setBusy(false);
}

void PopUpRealizadaView::comprobarFecha() {
    const DatosView* datos = DatosView::getInstance();
    const QString aviso =
        avisoDeFecha(datos->anoSeleccionado(), datos->mesSeleccionado(), datos->diaSeleccionado());
    if (aviso != avisoFecha_) {
        avisoFecha_ = aviso;
        emit avisoFechaChanged();
    }
    actualizarBotonConfirmar();
}

void PopUpRealizadaView::actualizarBotonConfirmar() {
    const bool enabled = !tipoEscalada_.isEmpty() && avisoFecha_.isEmpty();
    if (enabled != botonConfirmarEnabled_) {
        botonConfirmarEnabled_ = enabled;
        emit botonConfirmarEnabledChanged();
    }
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
    actualizarBotonConfirmar();
}

// A date that does not exist stores nothing and leaves the pop-up open, its notice showing.
void PopUpRealizadaView::botonConfirmarClickHandler() {
    if (!tipoEscaladaValidator.validate() || !avisoFecha_.isEmpty())
        return;
    // The date's labels are the shared fields themselves, so the text is built from those.
    DAO::getInstance()->addEscaladaAVia(via(), tipoEscalada_, fechaElegida());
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
