#pragma once

#include <QByteArray>

#include <cstddef>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The statements of one connection kept prepared after their run, so that a text that comes
// again is bound and stepped without being parsed and planned afresh. The start reads a handful
// of statement shapes for every school, which differ only in the ids joined into them: a read of
// that kind is kept in its shape, with each such id a parameter (see `forma`), and one prepared
// statement serves every school. Used only on the worker thread that owns the connection.
class SentenciasPreparadas {
public:
    // A statement taken from the store, to be given back with `devolver` once it has run.
    struct Prestada {
        sqlite3_stmt* sentencia = nullptr;
        std::vector<long long> ids; // bound first, as parameters 1..n
        // What its last run gave, so that room for about as much is made at once.
        std::size_t celdas = 0;
        long long bytes = 0;
    };

    explicit SentenciasPreparadas(std::size_t capacidad = 64);
    ~SentenciasPreparadas();
    SentenciasPreparadas(const SentenciasPreparadas&) = delete;
    SentenciasPreparadas& operator=(const SentenciasPreparadas&) = delete;

    // The kept statement for `sql` on `conexion`, prepared now when there is none. False when the
    // text does not prepare into exactly one statement: the caller then runs it the plain way,
    // which reports the engine's own error for the text as written.
    bool tomar(sqlite3* conexion, const QByteArray& sql, Prestada* prestada);
    // Resets the statement and clears its bindings, so that it holds no lock and no value, and
    // keeps the size of what this run gave for the next.
    void devolver(const Prestada& prestada, std::size_t celdas, long long bytes);
    // Finalizes every kept statement; called before the connection closes.
    void vaciar();

    // The shape of a read: the text with each integer compared with "=" after the outer WHERE
    // replaced by "?", and those integers in order. Only for a SELECT with no parameters, quotes
    // kept as they are, and no comments; the result columns come before the outer WHERE, so
    // their names stay those of the text as written. False, and nothing changed, otherwise.
    static bool forma(const QByteArray& sql, QByteArray* forma, std::vector<long long>* ids);

private:
    struct Guardada {
        QByteArray clave;
        sqlite3_stmt* sentencia = nullptr;
        unsigned long long uso = 0; // the last time it was taken, for evicting the oldest
        std::size_t celdas = 0;
        long long bytes = 0;
    };

    const std::size_t capacidad_;
    sqlite3* conexion_ = nullptr;
    std::vector<Guardada> guardadas_;
    unsigned long long reloj_ = 0;
};
