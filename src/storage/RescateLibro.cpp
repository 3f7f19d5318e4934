/*
 * Holds the offer made when the logbook is found damaged, words it for the screen and passes on
 * the choice. ofrecer() opens the offer, one of the two choices closes it through elegir(), and
 * `elegido` sets off the work, whose outcome comes back through terminado(). It touches no file
 * itself.
 */
#include "storage/RescateLibro.h"

namespace {
RescateLibro* instancia = nullptr;
}

RescateLibro* RescateLibro::getInstance() {
    if (!instancia)
        instancia = new RescateLibro;
    return instancia;
}

namespace pruebas {
// Only the test support calls this, between tests.
void reiniciarRescateLibro() {
    // Connections to `elegido` go with the object, so a listener that outlives it must connect
    // again to the next instance.
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas

QString RescateLibro::titulo() const {
    return QStringLiteral("El libro de escaladas está dañado");
}

QString RescateLibro::aviso() const {
    // A failure takes the place of the offer's text, which is why ofrecer() clears the old error.
    if (!error_.isEmpty())
        return QStringLiteral("No se ha podido recuperar el libro: ") + error_;
    const QString aparte = QStringLiteral("El archivo dañado se guarda aparte, sin borrar nada.");
    if (!hayCopia())
        return QStringLiteral("El archivo del libro no ha pasado la comprobación de integridad "
                              "y no hay ninguna copia de seguridad buena. Se empezará un libro "
                              "vacío. ") +
               aparte;
    return QStringLiteral("El archivo del libro no ha pasado la comprobación de integridad. "
                          "Puedes recuperar la copia de seguridad del %1, la más reciente que "
                          "está bien. ")
               .arg(copia_.toLocalTime().toString(QStringLiteral("dd-MM-yyyy 'a las' HH:mm"))) +
           aparte;
}

void RescateLibro::ofrecer(const QString& detalle, const QDateTime& fechaCopia) {
    detalle_ = detalle;
    copia_ = fechaCopia;
    error_.clear();
    pendiente_ = true;
    emit cambiado();
}

void RescateLibro::terminado(const QString& apartado, const QString& error) {
    apartado_ = apartado;
    error_ = error;
    emit cambiado();
}

void RescateLibro::recuperarCopia() {
    // Without a copy the call does nothing and the offer stays open.
    if (hayCopia())
        elegir(true);
}

void RescateLibro::empezarVacio() {
    elegir(false);
}

void RescateLibro::elegir(bool conCopia) {
    // A second tap while the first choice is being carried out changes nothing.
    if (!pendiente_)
        return;
    // Cleared before the signals, so a slot that calls back in here finds no offer and cannot
    // choose twice.
    pendiente_ = false;
    emit cambiado();
    emit elegido(conCopia);
}
