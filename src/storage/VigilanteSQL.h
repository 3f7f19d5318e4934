#pragma once

#include "storage/TrabajadorSQL.h"

#include <chrono>

// Watches one statement from its start to its end, on the worker thread. The engine calls back
// every so many steps; a statement past its limit, or a read once the worker is closing, is
// interrupted there and fails with SQLITE_INTERRUPT. An interrupted write inside a transaction
// makes the engine roll the whole transaction back, as any failure of it does.
class VigilanteSQL {
public:
    VigilanteSQL(sqlite3* conexion, const PlazoSQL& plazo);
    ~VigilanteSQL();
    VigilanteSQL(const VigilanteSQL&) = delete;
    VigilanteSQL& operator=(const VigilanteSQL&) = delete;

    // Reads are cut short once the worker is closing; writes run to their end.
    void esLectura(bool lectura) { lectura_ = lectura; }
    bool cerrando() const { return plazo_.cerrando && plazo_.cerrando->load(); }

    // When it was this watch that stopped the statement, says why in `r` and returns true.
    bool explicar(ResultadoSQL& r) const;

    static QString textoPlazoVencido(std::chrono::milliseconds limite);
    static QString textoCerrando();

private:
    static int mirar(void* datos);

    sqlite3* conexion_;
    PlazoSQL plazo_;
    std::chrono::steady_clock::time_point inicio_;
    bool lectura_ = false;
    bool vencido_ = false;
    bool cortado_ = false;
};
