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

// The bare engine on one thread: the guide opened as the app opens it (read-only, immutable),
// and each statement prepared, bound, stepped to its end with every column of every row read,
// and finalized. Returns false, with the engine's text, at the first failure.
//
// The connection is in the library's default threading mode, which locks the connection around
// every call, as a program that opens it plainly gets it; the app opens its own without those
// locks, since only its worker thread uses it. abrirSinCerrojos(true) opens this one that way too.
class MotorSolo {
public:
    explicit MotorSolo(const QString& guia);
    static void abrirSinCerrojos(bool si);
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
