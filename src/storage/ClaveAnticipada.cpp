#include "storage/ClaveAnticipada.h"

#include "storage/ClaveUsuario.h"

#include <sodium.h>

namespace {
// Far more than the frames of the hash take: its large blocks are on the heap, which it wipes.
constexpr std::size_t kPilaDelHash = 64 * 1024;
} // namespace

ClaveAnticipada::ClaveAnticipada(ClaveEnClaro clave)
    : clave_(std::make_unique<ClaveEnClaro>(std::move(clave))) {
    const ClaveEnClaro* leida = clave_.get();
    hash_ = std::async(std::launch::async, [leida] {
        // The hash's own frames leave bytes of the password on this thread's stack, and a
        // thread's stack outlives it unwiped (the next thread may reuse it much later); on the
        // event thread later calls wrote over them. So they are wiped here, either way out.
        struct Limpieza {
            ~Limpieza() { sodium_stackzero(kPilaDelHash); }
        } limpieza;
        return ClaveUsuario::hash(*leida);
    });
}

ClaveAnticipada::~ClaveAnticipada() {
    if (hash_.valid())
        hash_.wait();
}

std::pair<ClaveEnClaro, QString> ClaveAnticipada::tomar() {
    QString hash = hash_.get();
    return {std::move(*clave_), std::move(hash)};
}
