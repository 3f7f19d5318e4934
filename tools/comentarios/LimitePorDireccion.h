#pragma once

#include <QHash>
#include <QHostAddress>

// A bound on the requests one client address makes in a minute. Each address has a window of
// one minute that opens with its first request; past the bound its requests are refused until
// the window is over. Windows that are over are dropped, so the table holds only the addresses
// seen in the last minute or two.
class LimitePorDireccion {
public:
    static constexpr qint64 ventanaMs = 60'000;

    // 0: no bound.
    explicit LimitePorDireccion(int porMinuto) : porMinuto_(porMinuto) {}

    // 0 when the request may go on; otherwise the whole seconds until the address's window is
    // over. `ahoraMs` is on a monotonic clock.
    int admitir(const QHostAddress& origen, qint64 ahoraMs);

private:
    struct Ventana {
        qint64 inicioMs = 0;
        int peticiones = 0;
    };

    const int porMinuto_;
    QHash<QHostAddress, Ventana> ventanas_;
    qint64 ultimaLimpiezaMs_ = 0;
};
