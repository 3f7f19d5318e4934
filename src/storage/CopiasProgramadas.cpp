/*
 * Delays a callback with one single-shot timer that each change restarts; its running state also
 * tells whether a copy is pending.
 */
#include "storage/CopiasProgramadas.h"

CopiasProgramadas::CopiasProgramadas(std::chrono::milliseconds espera,
                                     std::chrono::milliseconds maximo, std::function<void()> copiar,
                                     QObject* parent)
    : QObject(parent), espera_(espera), maximo_(maximo), copiar_(std::move(copiar)) {
    temporizador_.setSingleShot(true);
    connect(&temporizador_, &QTimer::timeout, this, &CopiasProgramadas::vencer);
}

void CopiasProgramadas::anotarCambio() {
    if (!temporizador_.isActive()) {
        primerCambio_.start();
        temporizador_.start(espera_);
        return;
    }
    // Each change pushes the copy back, but never past `maximo` after the first one waiting.
    const auto quedan = maximo_ - std::chrono::milliseconds(primerCambio_.elapsed());
    // With espera 5 s and maximo 60 s, a change 58 s after the first waits 2 s; past 60 s the
    // negative remainder becomes 0.
    temporizador_.start(std::max(std::chrono::milliseconds(0), std::min(espera_, quedan)));
}

void CopiasProgramadas::vencer() {
    primerCambio_.invalidate();
    copiar_();
}
