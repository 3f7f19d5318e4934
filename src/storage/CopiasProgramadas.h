#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Gathers the logbook's changes into one safety copy: the copy is asked for once the logbook has
// been quiet for `espera`, so a run of taps costs one copy, not one per tap. Writes that never
// pause for that long still get a copy every `maximo`. Lives on the event thread; `copiar` only
// hands the work to the worker.
class CopiasProgramadas : public QObject {
    Q_OBJECT

public:
    CopiasProgramadas(std::chrono::milliseconds espera, std::chrono::milliseconds maximo,
                      std::function<void()> copiar, QObject* parent = nullptr);

    // A write changed the logbook.
    void anotarCambio();
    bool pendiente() const { return temporizador_.isActive(); }

private:
    void vencer();

    const std::chrono::milliseconds espera_;
    const std::chrono::milliseconds maximo_;
    std::function<void()> copiar_;
    QTimer temporizador_;
    QElapsedTimer primerCambio_; // since the oldest change the next copy will hold
};
