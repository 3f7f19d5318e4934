/*
 * Builds the SQL script for a prepared user database from the app's own table statements, and
 * turns list models into strings that tests can compare by content and order.
 */
#include "LibroDePrueba.h"

#include "model/Escuela.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "storage/DAO.h"

namespace libro {

QString usuarioPreparado(const QString& filas) {
    QString sql;
    // The loop variable is a copy because replace edits it in place. Without the prefix,
    // "usuario.escuelas" becomes "escuelas", which resolves when the script runs directly on the
    // user file.
    for (QString sentencia : DAO::sentenciasTablasUsuario())
        sql += sentencia.replace(QStringLiteral("usuario."), QString()) + QStringLiteral(";\n");
    // Insertion order into the empty table gives Rocas id 1 and Ana id 2, which the appended rows
    // may use as idUsuario.
    sql += QStringLiteral("INSERT INTO usuarios (usuario, nombre, clave, activo) VALUES "
                          "('Rocas', '', 'x', 1), ('Ana', '', 'y', 0);\n");
    return sql + filas;
}

const QStringList& textosHostiles() {
    static const QStringList textos = {
        QStringLiteral("L'Esperó \"la buena\""),
        QStringLiteral("100% _de_ roca"),
        QStringLiteral("x'); DELETE FROM usuario.comentariosVias; --"),
        QStringLiteral("a; DROP TABLE usuario.viasCompletadas; SELECT '"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("?"),
    };
    return textos;
}

QStringList textos(const ListaObjetos& lista, const std::function<QString(QObject*)>& texto) {
    QStringList resultado;
    for (QObject* o : lista.objetos())
        resultado << texto(o);
    return resultado;
}

QStringList claseEId(const ListaObjetos& lista) {
    return textos(lista, [](QObject* o) {
        if (auto* e = qobject_cast<Escuela*>(o))
            return QStringLiteral("escuela:%1").arg(e->id());
        if (auto* s = qobject_cast<Sector*>(o))
            return QStringLiteral("sector:%1").arg(s->id());
        if (auto* v = qobject_cast<Via*>(o))
            return QStringLiteral("via:%1").arg(v->id());
        // An element of another class, or a null one, still yields an entry, so positions and size
        // match the list.
        return QStringLiteral("?");
    });
}

} // namespace libro
