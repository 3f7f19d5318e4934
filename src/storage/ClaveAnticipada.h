#pragma once

#include "storage/ClaveEnClaro.h"

#include <QString>

#include <future>
#include <memory>
#include <utility>

// The first profile's password and its hash, worked out on a thread of its own. On a first start
// the hash is the one long computation of the chain, and nothing the event thread does before the
// profile's statements needs it; begun as the start opens the files, it runs while the worker
// waits for the disk. The password stays in its one buffer, read by that thread only until the
// hash is done, and is wiped when this goes unused.
class ClaveAnticipada {
public:
    explicit ClaveAnticipada(ClaveEnClaro clave);
    // Waits for the hash, if nobody took it, before the password is wiped.
    ~ClaveAnticipada();
    ClaveAnticipada(const ClaveAnticipada&) = delete;
    ClaveAnticipada& operator=(const ClaveAnticipada&) = delete;

    // The password and its hash, waiting for it if need be; a failure of the hash is thrown
    // here, as making it in place would have thrown it. Once only.
    std::pair<ClaveEnClaro, QString> tomar();

private:
    std::unique_ptr<ClaveEnClaro> clave_;
    std::future<QString> hash_;
};
