// What an import leaves for the app to show: the items kept aside, and the objects already in
// memory that the import's favourites and ascents concern.
#include "storage/DAO.h"

#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "storage/ConsultaSQL.h"
#include "storage/TextoSQL.h"

#include <QPointer>
#include <QVariantMap>

namespace {

// "Punto rojo, 07-03-2024" and the like: what the kept-aside row says under the name.
QString detalle(const FilaSQL& f) {
    const QString clase = f.valor(u"clase").toString();
    const QString escuela = f.valor(u"escuela").toString();
    const QString sector = f.valor(u"sector").toString();
    // For a favourite school the place stays empty, as the row's title is already the school's
    // name. Otherwise the names that exist are joined: school "A" and sector "B" give "A · B", and
    // without a sector just "A".
    QStringList donde;
    for (const QString& n : {escuela, sector}) {
        if (!n.isEmpty() && clase != QLatin1String("escuela"))
            donde << n;
    }
    const QString lugar = donde.join(QStringLiteral(" · "));
    // The three values go in a single arg() call, which replaces the markers in one pass; with
    // chained calls, a "%2" inside a value would be taken for a marker.
    if (clase == QLatin1String("escalada"))
        return QStringLiteral("%1, %2 · %3")
            .arg(Escalada::nombreDelTipo(f.valor(u"tipoEscalada").toString()),
                 f.valor(u"dia").toString(), lugar);
    if (clase == QLatin1String("comentario"))
        return QStringLiteral("Comentario · %1").arg(lugar);
    if (clase == QLatin1String("escuela"))
        return QStringLiteral("Escuela favorita");
    // Only the school is named, because the sector is already the title of the row.
    if (clase == QLatin1String("sector"))
        return QStringLiteral("Sector favorito · %1").arg(escuela);
    // Whatever class was not matched above ends here and is described as a favourite route.
    return QStringLiteral("Vía favorita · %1").arg(lugar);
}

} // namespace

// Works in two steps: the first query asks whether the table exists, and only its handler issues
// the read of the rows. Both outcomes end in getFueraDeGuiaAux, so the list is set either way.
void DAO::getFueraDeGuia() {
    // The table is made by the first import that keeps something aside; a logbook from before
    // has none, and reading it then would be an error.
    ConsultaSQL(QStringLiteral("SELECT count(*) AS hay FROM usuario.sqlite_master WHERE "
                               "type='table' AND name='fueraDeGuia'"),
                ConsultaSQL::soloFilas([this](const FilasSQL& f) {
                    if (f.isEmpty() || sql::entero(f.first(), u"hay") == 0) {
                        // An empty answer is still passed on, so that entries shown earlier are
                        // cleared.
                        getFueraDeGuiaAux({});
                        return;
                    }
                    // The profile id is read when this handler runs, not when getFueraDeGuia was
                    // called.
                    ConsultaSQL(QStringLiteral("SELECT clase, escuela, sector, via, tipoEscalada, "
                                               "strftime('%d-%m-%Y', fecha) AS dia, texto FROM "
                                               "usuario.fueraDeGuia WHERE idUsuario=") +
                                    sql::id(idUsuario) + QStringLiteral(" ORDER BY id"),
                                ConsultaSQL::soloFilas(
                                    [this](const FilasSQL& filas) { getFueraDeGuiaAux(filas); }));
                }));
}

// Turns each row into a map with the keys "titulo" and "detalle" and replaces the user's whole
// list at once, keeping the order of the rows.
void DAO::getFueraDeGuiaAux(const FilasSQL& filas) {
    QVariantList lista;
    for (const FilaSQL& f : filas) {
        const QString clase = f.valor(u"clase").toString();
        // The title is the name of the thing itself: the route by default, which covers ascents,
        // comments and favourite routes, or else the school or the sector. An empty name gets a
        // fixed text, so no row is left without a title.
        QString titulo = f.valor(u"via").toString();
        if (clase == QLatin1String("escuela"))
            titulo = f.valor(u"escuela").toString();
        else if (clase == QLatin1String("sector"))
            titulo = f.valor(u"sector").toString();
        if (titulo.isEmpty())
            titulo = QStringLiteral("(sin nombre)");
        lista << QVariantMap{{QStringLiteral("titulo"), titulo},
                             {QStringLiteral("detalle"), detalle(f)}};
    }
    Usuario::getInstance()->setListaFueraDeGuia(lista);
}

void DAO::refrescarTrasImportar(const QList<qint64>& escuelas, const QList<qint64>& sectores,
                                const QList<qint64>& viasFavoritas,
                                const QList<qint64>& viasEscaladas) {
    // The favourite operations find the row there and flag what the app holds, as a tap does.
    for (const qint64 id : escuelas)
        addEscuelaFavorita(id);
    for (const qint64 id : sectores)
        addSectorFavorito(id);
    for (const qint64 id : viasFavoritas)
        addViaFavorita(id);
    // Only routes the app holds records of need their ascents; the rest read them when shown.
    for (const qint64 idVia : viasEscaladas) {
        if (Via::registrosDe(idVia).isEmpty())
            continue;
        // Limited to the active profile's completed ascents on this route. date() turns the stored
        // day number into a form like 2024-03-07, the same form that insertarEscalada requires of
        // a date.
        ConsultaSQL(QStringLiteral("SELECT id AS idEscalada, tipoEscalada, date(fecha) AS dia FROM "
                                   "usuario.viasCompletadas WHERE completado=1 AND idVia=") +
                        sql::id(idVia) + QStringLiteral(" AND idUsuario=") + sql::id(idUsuario),
                    ConsultaSQL::soloFilas([idVia](const FilasSQL& filas) {
                        // The records are asked for again when the rows arrive, so one created in
                        // the meantime is included and one already gone is not. The handler needs
                        // only the route id for this.
                        for (const QPointer<Via>& via : Via::registrosDe(idVia)) {
                            for (const FilaSQL& f : filas) {
                                // Checked before each row and once more after the loop: the
                                // guarded pointer becomes null if the record is destroyed while
                                // ascents are being added.
                                if (!via)
                                    break;
                                const qint64 id = sql::entero(f, u"idEscalada");
                                // Ascents are compared by row id, so one the record already shows
                                // is not added twice when the import repeats it or the record was
                                // read afterwards.
                                bool tiene = false;
                                for (QObject* o : via->escaladas()->objetos())
                                    tiene = tiene || static_cast<Escalada*>(o)->id() == id;
                                if (tiene)
                                    continue;
                                auto e = std::make_unique<Escalada>();
                                e->setId(id);
                                e->setTipoEscalada(f.valor(u"tipoEscalada").toString());
                                e->setFechaEscalada(f.valor(u"dia").toString());
                                via->escaladas()->append(std::move(e));
                            }
                            // The mark depends on the stored rows, not on whether an ascent was
                            // added just now. With no rows it is left as it was, never cleared.
                            if (via && !filas.isEmpty())
                                via->setCompletada(true);
                        }
                    }));
    }
    // Both lists are read again even when the four id lists are empty, since an import may have
    // only set items aside.
    getViasCompletadas();
    getFueraDeGuia();
}
