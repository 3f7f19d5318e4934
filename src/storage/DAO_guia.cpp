// Reads of the guide database: schools, parkings, sectors, routes and their counts.
#include "storage/DAO.h"

#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "storage/ConsultaSQL.h"
#include "storage/TextoSQL.h"

#include <QPointer>

namespace {

// The handler of a school's rows goes to the school the guide holds when the statement is
// issued; a school that is gone by the time the rows arrive gets nothing.
ConsultaSQL::Manejador paraEscuela(qint64 idEscuela, void (Escuela::*aux)(const FilasSQL&)) {
    // The guarded pointer is taken now and tested again when the rows arrive. If the guide has no
    // school with this id, it is null from the start and the rows are dropped.
    QPointer<Escuela> escuela = Guia::getInstance()->getEscuela(idEscuela);
    return ConsultaSQL::soloFilas([escuela, aux](const FilasSQL& filas) {
        if (escuela)
            (escuela.data()->*aux)(filas);
    });
}

} // namespace

// The position in this list decides the slot a count goes to: "1" is at index 0 and fills slot 1,
// "?" is at index 9 and fills slot 10. Reordering or inserting a class therefore shifts the slots
// handed to insertarNumViasDeNivel. continua() walks the same list, so a class added here also
// costs one more query per school.
const QStringList& DAO::nivelesContados() {
    static const QStringList niveles = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "?"};
    return niveles;
}

// The rows go straight to the guide singleton, so this handler captures nothing, not even the DAO.
void DAO::getEscuelas() {
    ConsultaSQL(
        QStringLiteral("SELECT * from escuelas"),
        ConsultaSQL::soloFilas([](const FilasSQL& f) { Guia::getInstance()->addEscuelasAux(f); }));
}

void DAO::getParkings(qint64 idEscuela) {
    ConsultaSQL(QStringLiteral("SELECT * from parkings WHERE idEscuela=") + sql::id(idEscuela),
                paraEscuela(idEscuela, &Escuela::addParkingsAux));
}

void DAO::getSectores(qint64 idEscuela) {
    ConsultaSQL(QStringLiteral("SELECT * from sectores WHERE sectores.idEscuela=") +
                    sql::id(idEscuela),
                paraEscuela(idEscuela, &Escuela::addSectoresAux));
}

// One query serves all the sectors of the school, with a row per sector. The inner join gives no
// row for a sector without routes, so the handler gets no zero for it.
void DAO::getNumeroViasSector(qint64 idEscuela) {
    ConsultaSQL(QStringLiteral("SELECT main.vias.idSector as idSector,COUNT(main.vias.id) as "
                               "numVias FROM main.vias INNER JOIN main.sectores ON "
                               "(main.sectores.id=main.vias.idSector) WHERE "
                               "main.sectores.idEscuela=") +
                    sql::id(idEscuela) + QStringLiteral(" GROUP BY main.vias.idSector"),
                paraEscuela(idEscuela, &Escuela::addNumViasSectoresAux));
}

// The statement returns one row per route, each with the same school id, and the handler takes the
// number of rows as the count. Adding a grouping or DISTINCT here would make that count wrong.
void DAO::getNumeroViasEscuela(qint64 idEscuela) {
    ConsultaSQL(QStringLiteral("SELECT main.sectores.idEscuela FROM main.sectores INNER JOIN "
                               "main.vias ON (main.vias.idSector=main.sectores.id) WHERE "
                               "main.sectores.idEscuela=") +
                    sql::id(idEscuela),
                ConsultaSQL::soloFilas([this](const FilasSQL& f) { getNumeroViasEscuelaAux(f); }));
}

// The school is identified by the first row. A school without routes gives no rows, hence no id,
// and its stored count stays as it was.
void DAO::getNumeroViasEscuelaAux(const FilasSQL& filas) {
    if (filas.isEmpty())
        return;
    if (Escuela* escuela = Guia::getInstance()->getEscuela(filas.first().entero(u"idEscuela")))
        escuela->setNumVias(int(filas.size()));
}

// Counts the school's routes whose grade starts with the given class, so "6a+" and "6b" both count
// for "6". The slot and the school id travel as handler parameters because the answer holds only
// the number.
void DAO::getNumeroViasdeUnaEscuelaConUnNivel(qint64 idEscuela, const QString& nivel) {
    // Only the fixed grade classes are joined into the text; anything else is not a class.
    const qsizetype clase = nivelesContados().indexOf(nivel);
    if (clase < 0)
        return;
    // Slots start at 1 while the list starts at 0: "6", at index 5, goes to slot 6.
    const int ranura = int(clase) + 1;
    // The unknown class also takes routes with no grade at all, which LIKE alone would miss
    // because NULL matches no pattern. Inside the quoted pattern the question mark is plain text,
    // not a placeholder for a bound value.
    const QString condicionNivel =
        nivel == QLatin1String("?")
            ? QStringLiteral(" AND (main.vias.nivel LIKE '?%' OR main.vias.nivel IS NULL)")
            : QStringLiteral(" AND main.vias.nivel LIKE '") + nivel + QStringLiteral("%'");
    // COUNT without GROUP BY gives one row even when nothing matches, so a class with no routes is
    // stored as 0 rather than skipped.
    ConsultaSQL(QStringLiteral("SELECT COUNT(main.vias.id) as numeroVias FROM main.vias INNER "
                               "JOIN main.sectores ON (main.sectores.id=main.vias.idSector) WHERE "
                               "main.sectores.idEscuela=") +
                    sql::id(idEscuela) + condicionNivel,
                [this](const FilasSQL& filas, const QVariantList& p) {
                    // The positions follow the list given at the end of the call: the slot first,
                    // then the school id.
                    getViasdeUnaEscuelaConUnNivelAux(filas, p.value(0).toInt(),
                                                     p.value(1).toLongLong());
                },
                {ranura, idEscuela});
}

void DAO::getViasdeUnaEscuelaConUnNivelAux(const FilasSQL& filas, int ranura, qint64 idEscuela) {
    // The school is looked up again on arrival, since the guide may no longer hold it.
    Escuela* escuela = Guia::getInstance()->getEscuela(idEscuela);
    if (!escuela || filas.isEmpty())
        return;
    escuela->insertarNumViasDeNivel(ranura, int(filas.first().entero(u"numeroVias")));
}

void DAO::getLongitudMediaViasDeUnSector(qint64 idSector) {
    ConsultaSQL(QStringLiteral("SELECT main.vias.longitudVia,main.sectores.id as "
                               "idSector,main.sectores.idEscuela FROM main.vias INNER JOIN "
                               "main.sectores ON (main.sectores.id=main.vias.idSector) WHERE "
                               "main.sectores.id=") +
                    sql::id(idSector),
                ConsultaSQL::soloFilas(
                    [this](const FilasSQL& f) { getLongitudMediaViasDeUnSectorAux(f); }));
}

// The mean is worked out here from one row per route: lengths of 20, 25 and 30 add up to 75 and
// give 25. The early return for no rows also keeps the division from having a zero divisor.
void DAO::getLongitudMediaViasDeUnSectorAux(const FilasSQL& filas) {
    if (filas.isEmpty())
        return;
    double suma = 0;
    for (const FilaSQL& fila : filas)
        suma += fila.real(u"longitudVia");
    // The query filters on a single sector, so the ids of the first row hold for all of them.
    const FilaSQL& primera = filas.first();
    if (Sector* sector = Guia::getInstance()->getSector(primera.entero(u"idEscuela"),
                                                        primera.entero(u"idSector")))
        sector->setLongitudMediaVias(suma / double(filas.size()));
}

// The left joins keep routes that have neither a favourite nor an ascent. A route with several
// ascents comes back in several rows, which completaDatosVias receives together. The order by
// number is the order in which the rows reach it.
void DAO::getVias(qint64 idSector) {
    ConsultaSQL(
        QStringLiteral(
            "SELECT main.vias.nombre,main.vias.longitudVia,main.vias.nivel,main.vias.longitud,"
            "main.vias.latitud,main.vias.altitud,main.vias.precisionHor,main.vias.id,"
            "main.vias.idSector,usuario.viasFavoritas.favorito,usuario.viasCompletadas.id as "
            "idEscalada,usuario.viasCompletadas.completado,usuario.viasCompletadas.tipoEscalada,"
            "strftime('%d-%m-%Y', usuario.viasCompletadas.fecha) as fecha,main.sectores.idEscuela "
            "FROM main.vias INNER JOIN main.sectores ON main.vias.idSector=main.sectores.id "
            "LEFT JOIN usuario.viasFavoritas ON usuario.viasFavoritas.idVia=main.vias.id "
            "LEFT JOIN usuario.viasCompletadas ON usuario.viasCompletadas.idVia=main.vias.id "
            "WHERE main.sectores.id=") +
            sql::id(idSector) + QStringLiteral(" ORDER BY main.vias.numero ASC"),
        ConsultaSQL::soloFilas([this](const FilasSQL& f) { getViasAux(f); }));
}

void DAO::getViasAux(const FilasSQL& filas) {
    if (filas.isEmpty())
        return;
    Via::Lista vias = Via::completaDatosVias(filas);
    Sector* sector =
        Guia::getInstance()->getSector(vias.front()->idEscuela(), vias.front()->idSector());
    // A sector that still holds its routes keeps them; the new records are dropped.
    if (!sector || !sector->vias()->isEmpty())
        return;
    for (auto& via : vias) {
        // The plain pointer is taken before the move, which leaves `via` empty. The sector's list
        // has the record by the time its comments are asked for, and getComentariosVia guards the
        // pointer until the rows arrive.
        Via* anadida = via.get();
        sector->vias()->append(std::move(via));
        getComentariosVia(anadida);
    }
}
