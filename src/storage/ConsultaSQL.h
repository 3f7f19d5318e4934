#pragma once

#include "storage/FilaSQL.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

// One asynchronous statement. Constructing it issues the statement; the caller keeps nothing.
// The handler receives the rows first and then the extra parameters given here; only after it
// has returned is the statement's count released at the barrier.
class ConsultaSQL {
public:
    using Manejador = std::function<void(const FilasSQL& filas, const QVariantList& parametros)>;
    // Sees the rows in pieces while the statement still reads them, every row once and in
    // order, all before the handler; lets a reader of a very large result start on its rows
    // while the engine is still making them. The handler still receives every row, unless
    // `soloAlLlegar`: then it receives none, and a piece is let go once `alLlegar` has read it,
    // so that a very large result is never held whole.
    using AlLlegar = std::function<void(const FilasSQL& trozo)>;

    explicit ConsultaSQL(const QString& texto, Manejador resultHandler = {},
                         QVariantList parametros = {}, QVariantList valores = {},
                         AlLlegar alLlegar = {}, bool soloAlLlegar = false);

    // The statements issued between these two calls take effect together or not at all: the
    // end is a COMMIT when all of them succeeded and a ROLLBACK otherwise, and once one has
    // failed the rest are not run (nor their handlers called). The failure is reported as any
    // other. Both steps hold the barrier like a statement. `alTerminar`, when given, runs once
    // the end is done, before its count is released, told whether the transaction was undone.
    static void empezarTransaccion();
    static void terminarTransaccion(std::function<void(bool deshecha)> alTerminar = {});

    // Helper for handlers that take no extra parameters.
    template <class F> static Manejador soloFilas(F f) {
        return [f = std::move(f)](const FilasSQL& filas, const QVariantList&) { f(filas); };
    }
};
