// The profile's own route comments and the shared comments kept locally. Every text, and the
// author name of a shared comment, is a bound value.
#include "storage/DAO.h"

#include "model/Comentario.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "storage/ConsultaSQL.h"
#include "storage/TextoSQL.h"
#include "storage/SentenciasPerfil.h"

#include <QPointer>
#include <QSet>

using sentenciasPerfil::viaDeLaGuia;

namespace {

// The row id comes along so that the record knows it is an own comment.
const QString kComentariosPropios = QStringLiteral(
    "SELECT usuario.comentariosVias.id as idComentario,usuario.comentariosVias.idVia,"
    "usuario.usuarios.usuario as "
    "nombre,usuario.comentariosVias.comentario,strftime('%d-%m-%Y', usuario.comentariosVias.fecha "
    ") as fecha,time(usuario.comentariosVias.fecha ) as hora,main.sectores.id as "
    "idSector,main.sectores.idEscuela FROM usuario.comentariosVias INNER JOIN usuario.usuarios ON "
    "usuario.usuarios.id=usuario.comentariosVias.idUsuario INNER JOIN main.vias ON "
    "main.vias.id=usuario.comentariosVias.idVia INNER JOIN main.sectores ON "
    "main.sectores.id=main.vias.idSector WHERE ");

// The texts a route already shows, so that each row of a read is checked against them in one
// step rather than by going through the whole list again.
QSet<QString> textosMostrados(const Via& via) {
    QSet<QString> textos;
    const QList<QObject*>& comentarios = via.comentarios()->objetos();
    textos.reserve(comentarios.size());
    for (QObject* o : comentarios)
        textos.insert(static_cast<Comentario*>(o)->comentario());
    return textos;
}

// A null text is "none": own comments have no update date or time. `mostrados` holds the texts
// the route shows and takes in the one added; the author takes no part, as in existeComentario.
void anadirSiNoEsta(Via* via, const FilaSQL& fila, bool compartido, QSet<QString>& mostrados) {
    const QString texto = fila.valor(u"comentario").toString();
    if (mostrados.contains(texto))
        return;
    mostrados.insert(texto);
    auto comentario = std::make_unique<Comentario>(
        fila.valor(u"nombre").toString(), texto, fila.valor(u"fecha").toString(),
        fila.valor(u"hora").toString(), fila.valor(u"idVia").toLongLong(),
        compartido ? fila.valor(u"fechaActualizacion").toString() : QString(),
        compartido ? fila.valor(u"horaActualizacion").toString() : QString());
    if (!compartido)
        comentario->setIdComentario(sql::entero(fila, u"idComentario"));
    via->comentarios()->append(std::move(comentario));
}

void insertarComentarioPropio(qint64 idVia, qint64 idUsuario, const QString& comentario) {
    ConsultaSQL(QStringLiteral("INSERT INTO usuario.comentariosVias (idVia,idUsuario,comentario) "
                               "VALUES (") +
                    sql::id(idVia) + QStringLiteral(",") + sql::id(idUsuario) + QStringLiteral(",?)"),
                {}, {}, {comentario});
}

void insertarComentarioGeneral(const QString& nombre, qint64 idVia, const QString& comentario) {
    ConsultaSQL(QStringLiteral("INSERT INTO usuario.comentariosGenerales (nombre,idVia,comentario) "
                               "VALUES (?,") +
                    sql::id(idVia) + QStringLiteral(",?)"),
                {}, {}, {nombre, comentario});
}

// What a batch stores of each comment, kept by value for the case it has to be stored again.
struct Guardado {
    QString nombre;
    qint64 idVia;
    QString comentario;
};

} // namespace

void DAO::addComentarioAVia(Via* via, const QString& comentario) {
    if (!via)
        return;
    insertarComentarioPropio(via->id(), idUsuario, comentario);
    getComentariosVia(via);
}

void DAO::addComentario(qint64 idVia, const QString& comentario) {
    insertarComentarioPropio(idVia, idUsuario, comentario);
    ConsultaSQL(kComentariosPropios + QStringLiteral("usuario.comentariosVias.comentario=?"),
                [this](const FilasSQL& f, const QVariantList& p) {
                    addComentarioAux(f, p.value(0).toLongLong());
                },
                {idVia}, {comentario});
}

void DAO::addComentarioAux(const FilasSQL& filas, qint64 /*idVia*/) {
    // The same text on other routes of the guide reaches them too; they would show it already.
    for (const FilaSQL& fila : filas) {
        if (Via* via = viaDeLaGuia(fila)) {
            QSet<QString> mostrados = textosMostrados(*via);
            anadirSiNoEsta(via, fila, false, mostrados);
        }
    }
}

void DAO::addComentariosGenerales(const QString& nombre, Via* via, const QString& comentario) {
    if (!via)
        return;
    insertarComentarioGeneral(nombre, via->id(), comentario);
    getComentariosVia(via);
}

void DAO::addComentariosGenerales(const QList<ComentarioGeneral>& lote,
                                  const std::function<void()>& tambien) {
    QList<Guardado> guardados;
    QList<QPointer<Via>> vias;
    QSet<const Via*> vistas;
    for (const ComentarioGeneral& c : lote) {
        if (!c.via)
            continue;
        guardados << Guardado{c.nombre, c.via->id(), c.comentario};
        if (!vistas.contains(c.via)) {
            vistas.insert(c.via);
            vias << c.via;
        }
    }
    if (guardados.isEmpty()) {
        if (tambien)
            tambien();
        return;
    }
    // A duplicate is ignored by the table and fails nothing. A real failure undoes the whole
    // batch, which would lose rows that stored alone would have stayed; so the batch is then
    // stored again one by one, as without the transaction, where each row fails on its own and
    // the unique key absorbs any that went in after all.
    ConsultaSQL::empezarTransaccion();
    for (const Guardado& g : guardados)
        insertarComentarioGeneral(g.nombre, g.idVia, g.comentario);
    if (tambien)
        tambien();
    ConsultaSQL::terminarTransaccion([guardados](bool deshecha) {
        if (!deshecha)
            return;
        for (const Guardado& g : guardados)
            insertarComentarioGeneral(g.nombre, g.idVia, g.comentario);
    });
    // One read per route. Even a batch stored again is seen by it: the end is handled before
    // the own comments' answer, whose handler only then issues the read of the shared ones.
    for (const QPointer<Via>& via : vias)
        getComentariosVia(via.data());
}

void DAO::getComentariosVia(Via* via) {
    if (!via)
        return;
    ConsultaSQL(kComentariosPropios + QStringLiteral("main.vias.id=") + sql::id(via->id()),
                [this, via = QPointer<Via>(via)](const FilasSQL& f, const QVariantList&) {
                    if (via)
                        getComentariosViaAux(f, via.data());
                });
}

void DAO::getComentariosViaAux(const FilasSQL& filas, Via* via) {
    QSet<QString> mostrados = textosMostrados(*via);
    for (const FilaSQL& fila : filas)
        anadirSiNoEsta(via, fila, false, mostrados);
    ConsultaSQL(
        QStringLiteral(
            "SELECT usuario.comentariosGenerales.idVia,usuario.comentariosGenerales.nombre,"
            "usuario.comentariosGenerales.comentario,strftime('%d-%m-%Y', "
            "usuario.comentariosGenerales.fecha ) as "
            "fecha,time(usuario.comentariosGenerales.fecha) "
            "as hora,strftime('%d-%m-%Y', usuario.comentariosGenerales.fechaActualizacion ) as "
            "fechaActualizacion,time(usuario.comentariosGenerales.fechaActualizacion ) as "
            "horaActualizacion,main.sectores.id as idSector,main.sectores.idEscuela FROM "
            "usuario.comentariosGenerales INNER JOIN main.vias ON "
            "main.vias.id=usuario.comentariosGenerales.idVia INNER JOIN main.sectores ON "
            "main.sectores.id=main.vias.idSector WHERE main.vias.id=") +
            sql::id(via->id()),
        [this, via = QPointer<Via>(via)](const FilasSQL& f, const QVariantList&) {
            if (via)
                getComentariosViaAuxAux(f, via.data());
        });
}

void DAO::getComentariosViaAuxAux(const FilasSQL& filas, Via* via) {
    QSet<QString> mostrados = textosMostrados(*via);
    for (const FilaSQL& fila : filas)
        anadirSiNoEsta(via, fila, true, mostrados);
}

void DAO::getComentariosViasUsuario() {
    ConsultaSQL(
        QStringLiteral("SELECT usuario.comentariosVias.id as idComentario,"
                       "usuario.comentariosVias.comentario, "
                       "usuario.comentariosVias.idVia,usuario.usuarios.usuario as "
                       "nombre,usuario.comentariosVias.fecha FROM usuario.comentariosVias "
                       "INNER JOIN usuario.usuarios ON "
                       "usuario.usuarios.id=usuario.comentariosVias.idUsuario WHERE "
                       "idUsuario=") +
            sql::id(idUsuario),
        ConsultaSQL::soloFilas([this](const FilasSQL& f) { getComentariosViasUsuarioAux(f); }));
}

void DAO::getComentariosViasUsuarioAux(const FilasSQL& filas) {
    ListaObjetos* lista = Usuario::getInstance()->listaComentariosDelUsuario();
    lista->clear();
    for (const FilaSQL& fila : filas) {
        auto comentario = std::make_unique<Comentario>(
            fila.valor(u"nombre").toString(), fila.valor(u"comentario").toString(),
            fila.valor(u"fecha").toString(), QString(), fila.valor(u"idVia").toLongLong(),
            QStringLiteral(""), QStringLiteral(""));
        comentario->setIdComentario(sql::entero(fila, u"idComentario"));
        lista->append(std::move(comentario));
    }
}

void DAO::eliminarComentariosUsuario() {
    ConsultaSQL{QStringLiteral("DELETE FROM usuario.comentariosVias WHERE idUsuario=") +
                sql::id(idUsuario)};
}

void DAO::eliminarComentariosUsuario(const QList<qint64>& ids) {
    if (ids.isEmpty())
        return;
    // One placeholder per row: the ids travel as bound values, like any other value read back.
    QStringList marcas;
    QVariantList valores;
    for (const qint64 id : ids) {
        marcas << QStringLiteral("?");
        valores << id;
    }
    ConsultaSQL(QStringLiteral("DELETE FROM usuario.comentariosVias WHERE idUsuario=") +
                    sql::id(idUsuario) + QStringLiteral(" AND id IN (") + marcas.join(u',') +
                    QStringLiteral(")"),
                {}, {}, valores);
}
