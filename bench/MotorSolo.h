#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

struct sqlite3;

// One statement exactly as the app's worker ran it: its text and its bound values.
struct SentenciaAnotada {
    QString texto;
    QVariantList valores;
};
using Sentencias = std::vector<SentenciaAnotada>;

// Records what the app's worker runs from `empezar` to `terminar`.
void empezarAnotacion();
Sentencias terminarAnotacion();

bool guardarSentencias(const Sentencias& s, const QString& archivo);
Sentencias leerSentencias(const QString& archivo);

// The bare engine on one thread: the guide opened as the app opens it (read-only, immutable,
// the same flags), and each statement prepared, bound, stepped to its end with every column of
// every row read, and finalized. Returns false, with the engine's text, at the first failure.
class MotorSolo {
public:
    explicit MotorSolo(const QString& guia);
    ~MotorSolo();
    MotorSolo(const MotorSolo&) = delete;
    MotorSolo& operator=(const MotorSolo&) = delete;

    bool abierto() const { return conexion_ != nullptr; }
    bool ejecutar(const Sentencias& s, QString* error);
    long long filas() const { return filas_; }

private:
    sqlite3* conexion_ = nullptr;
    long long filas_ = 0;
    long long suma_ = 0; // keeps the reads of the columns from being optimised away
};
