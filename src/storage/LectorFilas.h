#pragma once

struct sqlite3_stmt;

// Takes the rows of one statement on the worker thread as the engine steps them, in place of
// the list of boxed rows: a handler of a large result keeps them in the form it reads. The
// handler then receives an empty row list and reads the rows from the reader it gave; the reader
// is not touched after the statement has completed, and the completion's hand-over to the event
// thread orders its writes before the handler's reads.
class LectorFilas {
public:
    virtual ~LectorFilas() = default;
    // Once, before the first step: the statement's columns are known.
    virtual void empezar(sqlite3_stmt* sentencia) = 0;
    // Once per row, while the row is current.
    virtual void fila(sqlite3_stmt* sentencia) = 0;
};
