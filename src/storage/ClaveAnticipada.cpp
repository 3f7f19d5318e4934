#include "storage/ClaveAnticipada.h"

#include "storage/ClaveUsuario.h"

ClaveAnticipada::ClaveAnticipada(ClaveEnClaro clave)
    : clave_(std::make_unique<ClaveEnClaro>(std::move(clave))) {
    const ClaveEnClaro* leida = clave_.get();
    hash_ = std::async(std::launch::async, [leida] { return ClaveUsuario::hash(*leida); });
}

ClaveAnticipada::~ClaveAnticipada() {
    if (hash_.valid())
        hash_.wait();
}

std::pair<ClaveEnClaro, QString> ClaveAnticipada::tomar() {
    QString hash = hash_.get();
    return {std::move(*clave_), std::move(hash)};
}
