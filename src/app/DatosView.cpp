#include "app/DatosView.h"

namespace {

// Assigns and announces only when the value really changes, so bindings do not churn. Qt's text
// comparison takes a null text and an empty one as equal, which is what every screen sees too.
template <typename T, typename Signal>
void asignar(DatosView* self, T& campo, const T& valor, Signal senal) {
    if (campo == valor)
        return;
    campo = valor;
    emit(self->*senal)();
}

} // namespace

namespace {
DatosView* instancia = nullptr;
}

DatosView* DatosView::getInstance() {
    if (!instancia)
        instancia = new DatosView;
    return instancia;
}

namespace pruebas {
// Only the test support calls this, between tests, so that the next one starts as a new process
// does; nothing in the app does.
void reiniciarDatosView() {
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas

void DatosView::setTextoGeneral(const QString& v) {
    asignar(this, textoGeneral_, v, &DatosView::textoGeneralChanged);
}
void DatosView::setTextoError(const QString& v) {
    asignar(this, textoError_, v, &DatosView::textoErrorChanged);
}
void DatosView::setAvisoGuia(const QString& v) {
    asignar(this, avisoGuia_, v, &DatosView::avisoGuiaChanged);
}
void DatosView::setTextoLongitud(const QString& v) {
    asignar(this, textoLongitud_, v, &DatosView::textoLongitudChanged);
}
void DatosView::setTextoLatitud(const QString& v) {
    asignar(this, textoLatitud_, v, &DatosView::textoLatitudChanged);
}
void DatosView::setTextoAltitud(const QString& v) {
    asignar(this, textoAltitud_, v, &DatosView::textoAltitudChanged);
}
void DatosView::setTextoPrecisionHor(const QString& v) {
    asignar(this, textoPrecisionHor_, v, &DatosView::textoPrecisionHorChanged);
}
void DatosView::setTextoPrecisionVer(const QString& v) {
    asignar(this, textoPrecisionVer_, v, &DatosView::textoPrecisionVerChanged);
}
void DatosView::setEscuelaSeleccionada(const QVariant& v) {
    asignar(this, escuelaSeleccionada_, v, &DatosView::escuelaSeleccionadaChanged);
}
void DatosView::setDiaSeleccionado(const QString& v) {
    asignar(this, diaSeleccionado_, v, &DatosView::diaSeleccionadoChanged);
}
void DatosView::setMesSeleccionado(const QString& v) {
    asignar(this, mesSeleccionado_, v, &DatosView::mesSeleccionadoChanged);
}
void DatosView::setAnoSeleccionado(const QString& v) {
    asignar(this, anoSeleccionado_, v, &DatosView::anoSeleccionadoChanged);
}
void DatosView::setGpsOFF(bool v) {
    asignar(this, gpsOFF_, v, &DatosView::gpsOFFChanged);
}
void DatosView::setPosicionConocida(bool v) {
    asignar(this, posicionConocida_, v, &DatosView::posicionConocidaChanged);
}

namespace {

// Days and months are kept as two digits ("07"), years as plain decimal text.
QString textoDeFecha(const QVariant& valor, int anchura) {
    if (valor.typeId() == QMetaType::QString)
        return valor.toString();
    bool ok = false;
    const qlonglong n = valor.toLongLong(&ok);
    if (!ok)
        return valor.toString();
    return QStringLiteral("%1").arg(n, anchura, 10, QLatin1Char('0'));
}

} // namespace

bool DatosView::guardarSeleccion(const QString& campo, const QVariant& valor) {
    if (campo == QLatin1String("escuelaSeleccionada"))
        setEscuelaSeleccionada(valor);
    else if (campo == QLatin1String("diaSeleccionado"))
        setDiaSeleccionado(textoDeFecha(valor, 2));
    else if (campo == QLatin1String("mesSeleccionado"))
        setMesSeleccionado(textoDeFecha(valor, 2));
    else if (campo == QLatin1String("anoSeleccionado"))
        setAnoSeleccionado(textoDeFecha(valor, 1));
    else
        return false;
    return true;
}
