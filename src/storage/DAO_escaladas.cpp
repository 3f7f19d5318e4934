// The profile's logged ascents. The climbing type and the date are bound values.
#include "storage/DAO.h"

#include "model/Escalada.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "storage/ConsultaSQL.h"
#include "storage/SentenciasPerfil.h"
#include "storage/TextoSQL.h"

#include <QPointer>

#include <memory>

using sentenciasPerfil::viasDelPerfil;

namespace {

// The id of the row that holds this route, profile, type and day. The unique key ignores an
// ascent that repeats one already stored, and the route's latest ascent may then be another one
// (of another type, day or profile): an entry carrying its id would delete that ascent instead
// of the one it shows. The type and the date are bound as ?1 and ?2, as in the insert.
QString seleccionIdEscalada(qint64 idVia, qint64 idUsuario) {
    return QStringLiteral(
               "SELECT MAX(usuario.viasCompletadas.id) as idEscalada,main.vias.id as idVia,"
               "main.sectores.id as idSector,main.sectores.idEscuela FROM vias  INNER JOIN "
               "sectores ON vias.idSector=sectores.id INNER JOIN usuario.viasCompletadas ON "
               "usuario.viasCompletadas.idVia=main.vias.id WHERE vias.id=") +
           sql::id(idVia) + QStringLiteral(" AND usuario.viasCompletadas.idUsuario=") +
           sql::id(idUsuario) +
           QStringLiteral(" AND usuario.viasCompletadas.tipoEscalada=?1 AND "
                          "usuario.viasCompletadas.fecha=julianday(?2)");
}

std::unique_ptr<Escalada> nuevaEscalada(qint64 idEscalada, const QString& tipo,
                                        const QString& fecha) {
    auto escalada = std::make_unique<Escalada>();
    escalada->setId(idEscalada);
    escalada->setTipoEscalada(tipo);
    escalada->setFechaEscalada(fecha);
    return escalada;
}

// A route's ascents are the logbook's, not one record's: every record of the route that the app
// holds (the guide's, a search result, a logbook entry, the data a route screen keeps) takes a
// new ascent and the completed mark, and forgets a deleted one. A record left behind would show
// an ascent that is gone, whose delete button then does nothing, and its ascent pop-up would
// keep onsight and flash off.
void anotarEnCadaRegistro(const FilaSQL& fila, const QString& tipo, const QString& fecha) {
    const qint64 idEscalada = sql::entero(fila, u"idEscalada");
    for (const QPointer<Via>& via : Via::registrosDe(sql::entero(fila, u"idVia"))) {
        if (!via)
            continue;
        // A repeated ascent is the stored one, which a record read since then already shows.
        if (!via->tieneEscalada(idEscalada))
            via->escaladas()->append(nuevaEscalada(idEscalada, tipo, fecha));
        if (via)
            via->setCompletada(true);
    }
}

void olvidarEnCadaRegistro(qint64 idVia, qint64 idEscalada, bool quedanOtras) {
    for (const QPointer<Via>& via : Via::registrosDe(idVia)) {
        if (via)
            via->eliminaEscalada(idEscalada);
        if (via && !quedanOtras)
            via->setCompletada(false);
    }
}

} // namespace

// --- Ascents -----------------------------------------------------------------------------

namespace {

// The engine reads an impossible date as another day ("2024-02-31" as the 2nd of March), and
// the unique key would then swallow a real ascent of that day; a date whose stored day does not
// read back as itself fails the insert instead, and nothing is stored. The day is read back
// from its day number because date() alone echoes "2024-02-31" unchanged. The returned flag
// turns true once the insert has run, so that its follow-up adds nothing for a failed insert.
std::shared_ptr<bool> insertarEscalada(qint64 idVia, qint64 idUsuario, const QString& tipo,
                                       const QString& fecha) {
    auto hecha = std::make_shared<bool>(false);
    ConsultaSQL(QStringLiteral("INSERT INTO usuario.viasCompletadas "
                               "(idVia,idUsuario,completado,tipoEscalada,fecha) VALUES (") +
                    sql::id(idVia) + QStringLiteral(",") + sql::id(idUsuario) +
                    QStringLiteral(",1,?1,CASE WHEN date(julianday(?2)) = ?2 THEN julianday(?2) "
                                   "ELSE fechaInexistente(?2) END)"),
                [hecha](const FilasSQL&, const QVariantList&) { *hecha = true; }, {},
                {tipo, fecha});
    return hecha;
}

} // namespace

// A failed insert stored nothing: the route, its ascents and the lists already show what is
// stored, so its follow-up leaves them as they are.
void DAO::addEscaladaAVia(Via* via, const QString& tipoEscalada, const QString& fecha) {
    if (!via)
        return;
    const std::shared_ptr<bool> hecha = insertarEscalada(via->id(), idUsuario, tipoEscalada, fecha);
    ConsultaSQL(seleccionIdEscalada(via->id(), idUsuario),
                [this, hecha, via = QPointer<Via>(via)](const FilasSQL& f, const QVariantList& p) {
                    if (*hecha)
                        addEscaladaAViaAux(f, via.data(), p.value(0).toString(),
                                           p.value(1).toString());
                },
                {tipoEscalada, fecha}, {tipoEscalada, fecha});
}

// The given record is one of the route's and takes the ascent with the others, also when the
// guide does not hold the route; once it is gone, the others still do.
void DAO::addEscaladaAViaAux(const FilasSQL& filas, Via* /*via*/, const QString& tipoEscalada,
                             const QString& fecha) {
    if (!filas.isEmpty() && !filas.first().esNulo(u"idEscalada"))
        anotarEnCadaRegistro(filas.first(), tipoEscalada, fecha);
    getViasCompletadas();
}

void DAO::addViaCompletada(qint64 idVia, const QString& tipoEscalada, const QString& fecha) {
    const std::shared_ptr<bool> hecha = insertarEscalada(idVia, idUsuario, tipoEscalada, fecha);
    ConsultaSQL(seleccionIdEscalada(idVia, idUsuario),
                [this, hecha](const FilasSQL& f, const QVariantList& p) {
                    if (*hecha)
                        addViaCompletadaAux(f, p.value(0).toString(), p.value(1).toString());
                },
                {tipoEscalada, fecha}, {tipoEscalada, fecha});
}

void DAO::addViaCompletadaAux(const FilasSQL& filas, const QString& tipoEscalada,
                              const QString& fecha) {
    for (const FilaSQL& fila : filas) {
        if (!fila.esNulo(u"idEscalada"))
            anotarEnCadaRegistro(fila, tipoEscalada, fecha);
    }
    getViasCompletadas();
}

void DAO::eliminarEscalada(qint64 idEscalada) {
    ConsultaSQL(
        QStringLiteral("SELECT usuario.viasCompletadas.id as idEscalada,main.sectores.id as "
                       "idSector,main.sectores.idEscuela,main.vias.id as idVia FROM "
                       "usuario.viasCompletadas INNER JOIN main.vias ON "
                       "main.vias.id=usuario.viasCompletadas.idVia INNER JOIN main.sectores ON "
                       "main.sectores.id=main.vias.idSector"),
        [this](const FilasSQL& f, const QVariantList& p) {
            eliminarEscaladaAux(f, p.value(0).toLongLong());
        },
        {idEscalada});
}

void DAO::eliminarEscaladaAux(const FilasSQL& filas, qint64 idEscalada) {
    for (const FilaSQL& fila : filas) {
        if (sql::entero(fila, u"idEscalada") != idEscalada)
            continue;
        ConsultaSQL{QStringLiteral("DELETE FROM usuario.viasCompletadas WHERE id=") +
                    sql::id(idEscalada)};
        const qint64 idVia = sql::entero(fila, u"idVia");
        bool quedanOtras = false;
        for (const FilaSQL& otra : filas) {
            if (sql::entero(otra, u"idVia") == idVia &&
                sql::entero(otra, u"idEscalada") != idEscalada)
                quedanOtras = true;
        }
        olvidarEnCadaRegistro(idVia, idEscalada, quedanOtras);
    }
    getViasCompletadas();
}

void DAO::getViasCompletadas() {
    ConsultaSQL(viasDelPerfil(idUsuario, false),
                ConsultaSQL::soloFilas([this](const FilasSQL& f) { getViasCompletadasAux(f); }));
}

void DAO::getViasCompletadasAux(const FilasSQL& filas) {
    Via::Lista vias = Via::completaDatosVias(filas, true);
    for (const auto& via : vias)
        getComentariosVia(via.get());
    Usuario::getInstance()->setListaViasCompletadas(std::move(vias));
}
