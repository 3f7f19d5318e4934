// The route search: one statement over the guide's routes, joined with the active profile's
// favourites and ascents and with every comment. The typed name, the grade prefixes and the
// climbing type are bound values. Each ascent carries its id, which the delete button of its
// row on the route screen deletes.
#include "storage/DAO.h"

#include "model/Busqueda.h"
#include "platform/TextoNumero.h"
#include "storage/ConsultaSQL.h"
#include "storage/SQLlite.h"

#include <QPointer>

namespace {

// A grade entry may arrive as a number from the check boxes or as text.
QString textoDeNivel(const QVariant& nivel) {
    if (nivel.typeId() == QMetaType::Double || nivel.typeId() == QMetaType::Float)
        return TextoNumero::deDouble(nivel.toDouble());
    return nivel.toString();
}

} // namespace

void DAO::anunciarSentencia() {
    SQLlite::getInstance()->despertar();
}

void DAO::busquedaVias(const QString& nombreVia, const QVariantList& niveles,
                       const QString& idEscuelaS, const QString& tipoEscaladaS,
                       double longitudMinima, bool viasComentadas) {
    const QString perfil = QString::number(idUsuario);
    QString texto =
        QStringLiteral(
            "SELECT main.vias.nombre,main.vias.longitudVia,main.vias.nivel,main.vias.longitud,"
            "main.vias.latitud,main.vias.altitud,main.vias.precisionHor,main.vias.id,"
            "main.vias.idSector,usuario.viasFavoritas.favorito,usuario.viasCompletadas.id as "
            "idEscalada,usuario.viasCompletadas.completado,"
            "usuario.viasCompletadas.tipoEscalada,"
            "strftime('%d-%m-%Y', usuario.viasCompletadas.fecha) as fecha,main.sectores.idEscuela "
            "FROM main.vias INNER JOIN main.sectores ON main.vias.idSector=main.sectores.id "
            "LEFT JOIN usuario.viasFavoritas ON usuario.viasFavoritas.idVia=main.vias.id AND "
            "usuario.viasFavoritas.idUsuario=") +
        perfil +
        QStringLiteral(" LEFT JOIN usuario.viasCompletadas ON "
                       "usuario.viasCompletadas.idVia=main.vias.id AND "
                       "usuario.viasCompletadas.idUsuario=") +
        perfil +
        QStringLiteral(" LEFT JOIN usuario.comentariosVias ON "
                       "usuario.comentariosVias.idVia=main.vias.id LEFT JOIN "
                       "usuario.comentariosGenerales ON "
                       "usuario.comentariosGenerales.idVia=main.vias.id");

    QStringList condiciones;
    QVariantList valores;

    QStringList alternativas;
    for (const QVariant& nivel : niveles) {
        const QString prefijo = textoDeNivel(nivel);
        if (prefijo == QLatin1String("-1"))
            continue;
        alternativas << QStringLiteral("main.vias.nivel LIKE ?||'%'");
        valores << prefijo;
    }
    if (!alternativas.isEmpty())
        condiciones << QStringLiteral("(") + alternativas.join(QStringLiteral(" OR ")) +
                           QStringLiteral(")");

    if (nombreVia != QLatin1String("-1")) {
        condiciones << QStringLiteral("main.vias.nombre LIKE '%'||?||'%'");
        valores << nombreVia;
    }

    if (idEscuelaS != QLatin1String("*")) {
        // The school text is made from an id; anything else is compared as a bound value, so it
        // can match no school but cannot change the statement.
        bool esNumero = false;
        const qint64 idEscuela = idEscuelaS.toLongLong(&esNumero);
        if (esNumero) {
            condiciones << QStringLiteral(" main.sectores.idEscuela=") + QString::number(idEscuela);
        } else {
            condiciones << QStringLiteral(" main.sectores.idEscuela=?");
            valores << idEscuelaS;
        }
    }

    if (tipoEscaladaS != QLatin1String("*")) {
        condiciones << QStringLiteral("usuario.viasCompletadas.tipoEscalada=?");
        valores << tipoEscaladaS;
    }

    if (viasComentadas)
        condiciones << QStringLiteral("(usuario.comentariosVias.comentario NOT NULL OR "
                                      "usuario.comentariosGenerales.comentario NOT NULL)");

    if (longitudMinima > 0)
        condiciones << QStringLiteral("main.vias.longitudVia>=") +
                           TextoNumero::deDouble(longitudMinima);

    if (!condiciones.isEmpty())
        texto += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));

    QPointer<Busqueda> busqueda = Busqueda::deLaGuia();
    if (!busqueda->anticipa()) {
        ConsultaSQL(texto, ConsultaSQL::soloFilas([busqueda](const FilasSQL& filas) {
                        if (busqueda)
                            busqueda->realizarBusquedaAux(filas);
                    }),
                    {}, valores);
        return;
    }
    std::shared_ptr<Busqueda::Anticipadas> anticipadas = Busqueda::anticipar();
    // The rows go to the pieces only: the routes are made from them as they come, and the
    // handler finishes those.
    ConsultaSQL(
        texto, ConsultaSQL::soloFilas([busqueda, anticipadas](const FilasSQL&) {
            if (busqueda)
                busqueda->realizarBusquedaAux(*anticipadas);
        }),
        {}, valores,
        [busqueda, anticipadas](const FilasSQL& trozo) {
            if (busqueda)
                busqueda->anticipar(trozo, *anticipadas);
        },
        true);
}
