/*
 * Records the statements that SQLlite reports to its observer and counts, by route id, those that
 * begin like a read of a route's own or shared comments.
 */
#include "support/Sentencias.h"

#include "storage/SQLlite.h"

namespace fixture {

SentenciasVistas::SentenciasVistas() {
    SQLlite::getInstance()->observarSentencias([this](const QString& texto) { textos_ << texto; });
}

SentenciasVistas::~SentenciasVistas() {
    // The observer captured this, so it is replaced with an empty one before textos_ goes away.
    SQLlite::getInstance()->observarSentencias({});
}

QMap<qint64, int> SentenciasVistas::lecturas(const QString& comienzo) const {
    // A route's read ends with the condition on its id; the reads of other kinds do not.
    const QString condicion = QStringLiteral("WHERE main.vias.id=");
    QMap<qint64, int> cuantas;
    for (const QString& texto : textos_) {
        const qsizetype donde = texto.lastIndexOf(condicion);
        if (!texto.startsWith(comienzo) || donde < 0)
            continue;
        bool numero = false;
        // The id must be all that follows the condition: "id=12" counts for route 12, while "id=12
        // AND ..." fails the conversion and is skipped.
        const qint64 id = texto.mid(donde + condicion.size()).toLongLong(&numero);
        if (numero)
            ++cuantas[id];
    }
    return cuantas;
}

QMap<qint64, int> SentenciasVistas::lecturasPropias() const {
    return lecturas(QStringLiteral("SELECT usuario.comentariosVias.id as idComentario,"));
}

QMap<qint64, int> SentenciasVistas::lecturasCompartidas() const {
    return lecturas(QStringLiteral("SELECT usuario.comentariosGenerales.idVia,"));
}

} // namespace fixture
