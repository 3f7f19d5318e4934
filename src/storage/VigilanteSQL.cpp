#include "storage/VigilanteSQL.h"

#include <sqlite3.h>

namespace {

// Engine steps between two looks at the clock: often enough to stop a statement within a
// fraction of a second of its limit (ten thousand steps take well under a millisecond), rarely
// enough to cost nothing measurable. Each look also checks for held-back completions; at a
// thousand steps the looks took about 1.5 % of the worker's time at the start. A short
// statement ends before the first look.
constexpr int kPasosEntreMiradas = 10000;

} // namespace

VigilanteSQL::VigilanteSQL(sqlite3* conexion, const PlazoSQL& plazo)
    : conexion_(conexion), plazo_(plazo), inicio_(std::chrono::steady_clock::now()) {
    if (plazo_.limite.count() > 0 || plazo_.cerrando || plazo_.alMirar)
        sqlite3_progress_handler(conexion_, kPasosEntreMiradas, &VigilanteSQL::mirar, this);
}

VigilanteSQL::~VigilanteSQL() {
    sqlite3_progress_handler(conexion_, 0, nullptr, nullptr);
}

int VigilanteSQL::mirar(void* datos) {
    auto* v = static_cast<VigilanteSQL*>(datos);
    if (v->plazo_.alMirar)
        v->plazo_.alMirar(v->plazo_.datos);
    if (v->lectura_ && v->cerrando()) {
        v->cortado_ = true;
        return 1;
    }
    if (v->plazo_.limite.count() > 0 &&
        std::chrono::steady_clock::now() - v->inicio_ > v->plazo_.limite) {
        v->vencido_ = true;
        return 1;
    }
    return 0;
}

bool VigilanteSQL::explicar(ResultadoSQL& r) const {
    if (vencido_) {
        r.error = textoPlazoVencido(plazo_.limite);
        r.vencida = true;
        return true;
    }
    if (cortado_) {
        r.error = textoCerrando();
        r.omitida = true; // no one is left to tell
        return true;
    }
    return false;
}

QString VigilanteSQL::textoPlazoVencido(std::chrono::milliseconds limite) {
    return QStringLiteral("the statement took longer than %1 s and was stopped")
        .arg(QString::number(static_cast<double>(limite.count()) / 1000.0));
}

QString VigilanteSQL::textoCerrando() {
    return QStringLiteral("not run: the connection is closing");
}
