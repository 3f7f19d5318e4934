#pragma once

#include <QByteArrayView>

#include <array>
#include <memory>
#include <optional>

// A password in plain text, held in a buffer of its own that is wiped when it goes. It cannot be
// copied, only moved, and a move wipes the source, so there is always exactly one copy to wipe.
// QString and QByteArray are no place for it: their shared storage, and every conversion between
// them, leave copies in freed memory that nothing overwrites.
class ClaveEnClaro {
public:
    // Longer than any password the app accepts; a longer text is kept only as "too long".
    static constexpr qsizetype kCapacidad = 16;

    ClaveEnClaro() = default;
    explicit ClaveEnClaro(QByteArrayView texto);
    ClaveEnClaro(ClaveEnClaro&& otra) noexcept;
    ClaveEnClaro& operator=(ClaveEnClaro&& otra) noexcept;
    ClaveEnClaro(const ClaveEnClaro&) = delete;
    ClaveEnClaro& operator=(const ClaveEnClaro&) = delete;
    ~ClaveEnClaro();

    // Takes a variable out of the process environment: copies its value, overwrites the value
    // where the environment holds it (which also clears it from /proc/<pid>/environ) and unsets
    // it. Nothing when it is not set.
    static std::optional<ClaveEnClaro> tomarDelEntorno(const char* variable);

    bool vacia() const { return tamano_ == 0 && !larga_; }
    bool esDeCuatroDigitos() const;
    // Valid until this object is wiped, moved or destroyed.
    QByteArrayView bytes() const { return {bytes_.data(), tamano_}; }

    void borrar();

private:
    std::array<char, kCapacidad> bytes_{};
    qsizetype tamano_ = 0;
    bool larga_ = false;
};

// Copies of the settings share the one buffer of the initial password, so wiping it once wipes it
// for all of them.
using ClaveCompartida = std::shared_ptr<ClaveEnClaro>;
