#include "storage/ImportadorLibroCotejo.h"

#include "storage/SentenciaDirecta.h"

namespace importadorLibro {

namespace {

// The unit separator cannot be part of a name a person types, so joined names stay apart.
QString clave(std::initializer_list<QString> nombres) {
    QStringList plegados;
    for (const QString& n : nombres)
        plegados << plegado(n);
    return plegados.join(QChar(0x1f));
}

std::optional<qint64> unico(const QMultiHash<QString, qint64>& porNombre, const QString& clave) {
    const QList<qint64> ids = porNombre.values(clave);
    if (ids.size() != 1)
        return std::nullopt;
    return ids.constFirst();
}

} // namespace

QString IndiceGuia::leer(directa::Conexion& c) {
    // Only what the screens can show counts: a sector without its school or a route without its
    // sector is not in the guide.
    c.filas("SELECT id, nombre FROM main.escuelas", {}, [&](sqlite3_stmt* s) {
        escuelas_.insert(sqlite3_column_int64(s, 0), plegado(directa::texto(s, 1)));
    });
    c.filas("SELECT id, idEscuela, nombre FROM main.sectores", {}, [&](sqlite3_stmt* s) {
        const qint64 idEscuela = sqlite3_column_int64(s, 1);
        if (escuelas_.contains(idEscuela))
            sectores_.insert(sqlite3_column_int64(s, 0),
                             {idEscuela, plegado(directa::texto(s, 2))});
    });
    c.filas("SELECT id, idSector, nombre FROM main.vias", {}, [&](sqlite3_stmt* s) {
        const qint64 idSector = sqlite3_column_int64(s, 1);
        if (sectores_.contains(idSector))
            vias_.insert(sqlite3_column_int64(s, 0), {idSector, plegado(directa::texto(s, 2))});
    });
    if (c.fallo())
        return QStringLiteral("cannot read the guide: %1").arg(c.primerError);
    for (auto e = escuelas_.cbegin(); e != escuelas_.cend(); ++e)
        escuelasPorNombre_.insert(e.value(), e.key());
    for (auto s = sectores_.cbegin(); s != sectores_.cend(); ++s)
        sectoresPorNombre_.insert(clave({escuelas_.value(s->idPadre), s->nombre}), s.key());
    for (auto v = vias_.cbegin(); v != vias_.cend(); ++v) {
        const Nombrado sector = sectores_.value(v->idPadre);
        viasPorNombre_.insert(clave({escuelas_.value(sector.idPadre), sector.nombre, v->nombre}),
                              v.key());
    }
    return QString();
}

Cotejo IndiceGuia::cotejar(const Apunte& a) const {
    switch (a.clase) {
    case Apunte::EscuelaFavorita: {
        const QString nombre = plegado(a.escuela);
        if (nombre.isEmpty())
            return {};
        if (escuelas_.contains(a.id) && escuelas_.value(a.id) == nombre)
            return {a.id};
        return {unico(escuelasPorNombre_, nombre)};
    }
    case Apunte::SectorFavorito: {
        if (plegado(a.sector).isEmpty())
            return {};
        const auto sector = sectores_.constFind(a.id);
        if (sector != sectores_.cend() &&
            clave({a.escuela, a.sector}) ==
                clave({escuelas_.value(sector->idPadre), sector->nombre}))
            return {a.id};
        return {unico(sectoresPorNombre_, clave({a.escuela, a.sector}))};
    }
    case Apunte::ViaFavorita:
    case Apunte::Escalada:
    case Apunte::Comentario: {
        // Route and sector names repeat ("Sin nombre", "Placa Sur"), so the id holds only with
        // all three names: a sector moved to another school is kept aside rather than risk
        // another school's route of the same names.
        if (plegado(a.via).isEmpty())
            return {};
        const auto via = vias_.constFind(a.id);
        if (via != vias_.cend()) {
            const Nombrado sector = sectores_.value(via->idPadre);
            if (clave({a.escuela, a.sector, a.via}) ==
                clave({escuelas_.value(sector.idPadre), sector.nombre, via->nombre}))
                return {a.id};
        }
        return {unico(viasPorNombre_, clave({a.escuela, a.sector, a.via}))};
    }
    }
    return {};
}

} // namespace importadorLibro
