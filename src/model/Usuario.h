#pragma once

#include "model/ListaObjetos.h"
#include "model/Via.h"
#include "storage/DAO.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class Escuela;
class Graphic;
class Sector;

// The active profile for the whole run, with its logbook. It keeps no logic of its own beyond
// composing the favourites: every change goes through the data-access object, which writes the
// user database and reloads the lists here.
class Usuario : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY nombreChanged)
    Q_PROPERTY(bool usuarioNuevo READ usuarioNuevo WRITE setUsuarioNuevo NOTIFY usuarioNuevoChanged)
    Q_PROPERTY(ListaObjetos* listaEscuelasFavoritas READ listaEscuelasFavoritas CONSTANT)
    Q_PROPERTY(ListaObjetos* listaSectoresFavoritos READ listaSectoresFavoritos CONSTANT)
    Q_PROPERTY(
        ListaObjetos* listaViasFavoritas READ listaViasFavoritas NOTIFY listaViasFavoritasChanged)
    Q_PROPERTY(ListaObjetos* listaFavoritos READ listaFavoritos NOTIFY listaFavoritosChanged)
    Q_PROPERTY(ListaObjetos* listaViasCompletadas READ listaViasCompletadas NOTIFY
                   listaViasCompletadasChanged)

public:
    static Usuario* getInstance();

    // The name as stored, and the stored salted hash of the password (never the password).
    QString usuario;
    QString clave;
    // The device marker drawn by the map screen being shown; the layer owns it, so a guarded
    // pointer keeps a cleared map from leaving it dangling.
    QPointer<Graphic> marcadorMapa;

    // The name as shown: empty for the placeholder names of a profile nobody has named yet.
    QString nombre() const;
    // Only a real change of the shown name renames the stored profile.
    void setNombre(const QString& nuevo);

    bool usuarioNuevo() const { return usuarioNuevo_; }
    void setUsuarioNuevo(bool nuevo);

    // The school and sector lists are refilled in place; the route lists and the composed
    // favourites are replaced by new lists, and the old list is deleted after the event.
    ListaObjetos* listaEscuelasFavoritas() const { return listaEscuelasFavoritas_; }
    ListaObjetos* listaSectoresFavoritos() const { return listaSectoresFavoritos_; }
    ListaObjetos* listaViasFavoritas() const { return listaViasFavoritas_; }
    ListaObjetos* listaFavoritos() const { return listaFavoritos_; }
    ListaObjetos* listaViasCompletadas() const { return listaViasCompletadas_; }
    // Own comments still waiting to be uploaded; not observed.
    ListaObjetos* listaComentariosDelUsuario() const { return listaComentariosDelUsuario_; }

    void setListaViasFavoritas(Via::Lista vias);
    void setListaViasCompletadas(Via::Lista vias);

    Escuela* getEscuelaFavorita(qint64 id) const;
    Sector* getSectorFavorito(qint64 id) const;

    Q_INVOKABLE void addEscuelaFavorita(qint64 id);
    Q_INVOKABLE void addSectorFavorito(qint64 id);
    Q_INVOKABLE void addViaFavorita(qint64 id);
    Q_INVOKABLE void eliminarEscuelaDeFavoritas(qint64 id);
    Q_INVOKABLE void eliminaSectorDeFavoritos(qint64 id);
    Q_INVOKABLE void eliminarViaDeFavoritas(qint64 id);

    Q_INVOKABLE void getEscuelasFavoritas();
    Q_INVOKABLE void getSectoresFavoritos();
    Q_INVOKABLE void getViasFavoritas();
    // Reloads the three lists and composes listaFavoritos once all of them have arrived.
    Q_INVOKABLE void getFavoritos();
    void getFavoritosAux();

    Q_INVOKABLE void addViaCompletada(qint64 idVia, const QString& tipoEscalada,
                                      const QString& fecha);
    Q_INVOKABLE void getViasCompletadas();
    Q_INVOKABLE void eliminarEscalada(qint64 idEscalada);

    // What an import kept aside as not in this guide: one map per item, with `titulo` (its
    // name) and `detalle` (what it is, where and when), in the order kept.
    const QVariantList& listaFueraDeGuia() const { return listaFueraDeGuia_; }
    void setListaFueraDeGuia(const QVariantList& lista);
    void getFueraDeGuia();

    Q_INVOKABLE void addComentario(qint64 idVia, const QString& texto);
    Q_INVOKABLE void addComentarioGeneral(const QString& nombre, Via* via, const QString& texto);
    // The same for a whole batch of comments, stored together, each route read once after.
    void addComentariosGenerales(const QList<DAO::ComentarioGeneral>& lote,
                                 const std::function<void()>& tambien = {});
    Q_INVOKABLE void getComentariosViasUsuario();
    Q_INVOKABLE void eliminarComentariosUsuario();
    // Deletes only these own comments (their idComentario): the ones an upload carried.
    void eliminarComentariosUsuario(const QList<qint64>& idsComentarios);

signals:
    void nombreChanged(const QString& anterior, const QString& nuevo);
    void usuarioNuevoChanged();
    void listaViasFavoritasChanged(ListaObjetos* anterior, ListaObjetos* nuevo);
    void listaFavoritosChanged(ListaObjetos* anterior, ListaObjetos* nuevo);
    void listaViasCompletadasChanged(ListaObjetos* anterior, ListaObjetos* nuevo);
    void listaFueraDeGuiaChanged();

private:
    Usuario();
    void reemplazar(ListaObjetos*& campo, ListaObjetos* nueva,
                    void (Usuario::*senal)(ListaObjetos*, ListaObjetos*));

    bool usuarioNuevo_ = true;
    ListaObjetos* listaEscuelasFavoritas_;
    ListaObjetos* listaSectoresFavoritos_;
    ListaObjetos* listaViasFavoritas_;
    ListaObjetos* listaFavoritos_;
    ListaObjetos* listaViasCompletadas_;
    ListaObjetos* listaComentariosDelUsuario_;
    QVariantList listaFueraDeGuia_;
};
