#include "storage/ConsultaSQL.h"

#include "app/DatosView.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"

#include <exception>

namespace {

// A handler that throws is reported like a failed statement, and what follows it still runs.
template <class F> void llamarInformando(const F& f) {
    try {
        f();
    } catch (const std::exception& e) {
        DatosView::getInstance()->setTextoError(QStringLiteral("error: ") +
                                                QString::fromUtf8(e.what()));
    } catch (...) {
        DatosView::getInstance()->setTextoError(QStringLiteral("error: unknown failure"));
    }
}

void completar(const ResultadoSQL& r, const ConsultaSQL::Manejador& manejador,
               const QVariantList& parametros) {
    if (!r.ok) {
        if (!r.omitida)
            DatosView::getInstance()->setTextoError(QStringLiteral("error: ") + r.error);
    } else if (manejador) {
        // Its count is still released below when it throws, or the barrier would stay red for
        // the rest of the run.
        llamarInformando([&] { manejador(r.filas, parametros); });
    }
    Semaforo::getInstance()->ponerEnVerde();
}

} // namespace

ConsultaSQL::ConsultaSQL(const QString& texto, Manejador resultHandler, QVariantList parametros,
                         QVariantList valores, AlLlegar alLlegar, bool soloAlLlegar) {
    Semaforo::getInstance()->ponerEnRojo();
    SQLlite::Trozo trozo;
    const bool soloEnTrozos = soloAlLlegar && alLlegar;
    if (alLlegar) {
        trozo = [alLlegar = std::move(alLlegar)](const FilasSQL& filas) {
            llamarInformando([&] { alLlegar(filas); });
        };
    }
    SQLlite::getInstance()->ejecutar(
        texto, valores,
        [manejador = std::move(resultHandler), parametros = std::move(parametros)](
            const ResultadoSQL& r) { completar(r, manejador, parametros); },
        std::move(trozo), SQLlite::kFilasPorTrozo, soloEnTrozos);
}

void ConsultaSQL::empezarTransaccion() {
    Semaforo::getInstance()->ponerEnRojo();
    SQLlite::getInstance()->empezarTransaccion([](const ResultadoSQL& r) { completar(r, {}, {}); });
}

void ConsultaSQL::terminarTransaccion(std::function<void(bool deshecha)> alTerminar) {
    Semaforo::getInstance()->ponerEnRojo();
    SQLlite::getInstance()->terminarTransaccion(
        [alTerminar = std::move(alTerminar)](const ResultadoSQL& r) {
            if (!alTerminar) {
                completar(r, {}, {});
                return;
            }
            // The caller hears of the end whatever happened, a failed ROLLBACK included, since
            // that is when it needs to know most.
            ResultadoSQL hecho = r;
            if (!r.ok)
                DatosView::getInstance()->setTextoError(QStringLiteral("error: ") + r.error);
            hecho.ok = true;
            completar(hecho,
                      [&alTerminar, deshecha = r.deshecha](const FilasSQL&, const QVariantList&) {
                          alTerminar(deshecha);
                      },
                      {});
        });
}
