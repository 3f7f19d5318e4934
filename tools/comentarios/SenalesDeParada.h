#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// SIGTERM and SIGINT, turned into a Qt signal on the event loop. A signal handler may do next to
// nothing, so it only writes a byte into a socket pair; the loop reads it and emits `pedida`.
// One object per process.
class SenalesDeParada : public QObject {
    Q_OBJECT

public:
    explicit SenalesDeParada(QObject* parent = nullptr);
    ~SenalesDeParada() override;

    // False when the socket pair or the handlers could not be set up.
    bool instaladas() const { return aviso_ != nullptr; }

signals:
    void pedida();

private:
    std::unique_ptr<QSocketNotifier> aviso_;
};
