#pragma once

#include <chrono>

// Watching a condition for a short while instead of sleeping on it at once. Waking a thread
// that sleeps costs tens of microseconds, more than most statements take; a thread that keeps
// looking sees what it waits for as soon as it is there. Only for moments when the other side
// is known to be at work, and never for long: past the window the caller sleeps as before.
namespace esperaActiva {

constexpr std::chrono::microseconds kVentana{200};

inline void pausa() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

// True once `cumplida()` holds, false when the window passed first.
template <class F> bool hasta(const F& cumplida, std::chrono::microseconds ventana = kVentana) {
    const auto limite = std::chrono::steady_clock::now() + ventana;
    for (unsigned vuelta = 1;; ++vuelta) {
        if (cumplida())
            return true;
        pausa();
        if (vuelta % 64 == 0 && std::chrono::steady_clock::now() >= limite)
            return false;
    }
}

} // namespace esperaActiva
