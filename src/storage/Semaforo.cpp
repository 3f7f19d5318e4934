#include "storage/Semaforo.h"

#include "app/DatosView.h"

#include <exception>

namespace {
Semaforo* instancia = nullptr;
}

Semaforo* Semaforo::getInstance() {
    if (!instancia)
        instancia = new Semaforo;
    return instancia;
}

namespace pruebas {
// Only the test support calls this, between tests, so that the next one starts as a new process
// does; nothing in the app does.
void reiniciarSemaforo() {
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas

void Semaforo::ponerEnRojo() {
    bloqueado_ = true;
    ++numBloqueos_;
}

void Semaforo::addCoche(Coche coche) {
    if (!bloqueado_) {
        arrancarContenido(coche);
        return;
    }
    for (const Coche& esperando : coches_) {
        if (esperando.mismaFuncion(coche))
            return; // the one already queued keeps its own arguments
    }
    coches_.push_back(std::move(coche));
}

void Semaforo::ponerEnVerde() {
    --numBloqueos_;
    if (numBloqueos_ > 0)
        return;
    // The batch is what is queued now; calls queued while it runs wait for the next release.
    // Each call stays at the head of the queue while it runs, so offering itself again is
    // recognised as a duplicate and dropped.
    const std::size_t lote = coches_.size();
    for (std::size_t i = 0; i < lote; ++i) {
        const Coche coche = coches_.front();
        arrancarContenido(coche);
        coches_.pop_front();
    }
    bloqueado_ = false;
}

// A continuation that throws must not leave the barrier red for the rest of the run.
void Semaforo::arrancarContenido(const Coche& coche) {
    try {
        coche.arrancar();
    } catch (const std::exception& e) {
        DatosView::getInstance()->setTextoError(QStringLiteral("error: ") +
                                                QString::fromUtf8(e.what()));
    } catch (...) {
        DatosView::getInstance()->setTextoError(QStringLiteral("error: unknown failure"));
    }
}
