#pragma once

#include "storage/ClaveAnticipada.h"
#include "storage/ClaveEnClaro.h"
#include "storage/FilaSQL.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class Recorrido;
class RecorridoConjunto;
class Via;

// The one data-access object: every statement of the system is built here. Operations issue
// their statements and return at once; rows arrive at the handler named after the operation
// with "Aux" appended.
class DAO {
public:
    static DAO* getInstance();

    // The active profile, set by the startup and kept until the application ends.
    qint64 idUsuario = 0;

    // Startup chain.
    // As the start opens its files: on a first one (no logbook file yet) the initial password
    // is taken out of the settings, or drawn, and its hash begun; otherwise any left from an
    // earlier start is dropped.
    void anticiparClaveInicial(bool primerArranque);
    void crearTablas();
    void crearTablasUsuario();
    void addUsuarioInicial();
    void addUsuarioInicialAux(const FilasSQL& filas);
    // `hashHecho`: a hash this process has just made of `clave`, which then matches without
    // being worked out again.
    void seleccionarUsuario(const QString& usuario, ClaveEnClaro clave,
                            const QString& hashHecho = QString());
    void seleccionarUsuarioAux(const FilasSQL& filas);
    void seleccionarUsuarioActivo();
    void seleccionarUsuarioActivoAux(const FilasSQL& filas);
    void seleccionarPrimerUsuario();
    void activarUsuario(qint64 id);
    void terminadaActivacion();
    void continua();

    // Profile.
    void cambiarNombreUsuario(const QString& usuario);

    // Favourites of the active profile. After each change the guide's own school or sector, or
    // every record of the route, is flagged, and the profile's lists are reloaded.
    void addEscuelaFavorita(qint64 idEscuela);
    void addSectorFavorito(qint64 idSector);
    void addSectorFavoritoAux(const FilasSQL& filas);
    void addViaFavorita(qint64 idVia);
    void addViaFavoritaAux(const FilasSQL& filas);
    void addFavoritoAVia(Via* via);
    void addFavoritoAViaAux(const FilasSQL& filas, Via* via, qint64 idVia);
    void eliminarEscuelaFavorita(qint64 idEscuela);
    void eliminarSectorFavorito(qint64 idSector);
    void eliminarSectorFavoritoAux(const FilasSQL& filas);
    void eliminarViaFavorita(qint64 idVia);
    void eliminarViaFavoritaAux(const FilasSQL& filas, qint64 idVia);
    void getEscuelasFavoritas();
    void getEscuelasFavoritasAux(const FilasSQL& filas);
    void getSectoresFavoritos();
    void getSectoresFavoritosAux(const FilasSQL& filas);
    void getViasFavoritas();
    void getViasFavoritasAux(const FilasSQL& filas);

    // Logbook. Dates are given as year-month-day text and read back as day-month-year. A logged
    // or deleted ascent reaches every record of its route, and the completed list is reloaded.
    void addEscaladaAVia(Via* via, const QString& tipoEscalada, const QString& fecha);
    void addEscaladaAViaAux(const FilasSQL& filas, Via* via, const QString& tipoEscalada,
                            const QString& fecha);
    void addViaCompletada(qint64 idVia, const QString& tipoEscalada, const QString& fecha);
    void addViaCompletadaAux(const FilasSQL& filas, const QString& tipoEscalada,
                             const QString& fecha);
    void eliminarEscalada(qint64 idEscalada);
    void eliminarEscaladaAux(const FilasSQL& filas, qint64 idEscalada);
    void getViasCompletadas();
    void getViasCompletadasAux(const FilasSQL& filas);

    // What an import kept aside, for the completed tab; none while no import has kept any.
    void getFueraDeGuia();
    void getFueraDeGuiaAux(const FilasSQL& filas);
    // After an import written beside this connection: the objects the app holds take the
    // favourites and ascents it added, and the logbook's lists are read again.
    void refrescarTrasImportar(const QList<qint64>& escuelas, const QList<qint64>& sectores,
                               const QList<qint64>& viasFavoritas,
                               const QList<qint64>& viasEscaladas);

    // Comments: the profile's own, and the shared ones kept locally.
    void addComentarioAVia(Via* via, const QString& comentario);
    void addComentario(qint64 idVia, const QString& comentario);
    void addComentarioAux(const FilasSQL& filas, qint64 idVia);
    void addComentariosGenerales(const QString& nombre, Via* via, const QString& comentario);
    // One shared comment to store locally: its author, its route and its text.
    struct ComentarioGeneral {
        QString nombre;
        Via* via = nullptr;
        QString comentario;
    };
    // Stores the comments in the order given, as the single operation does for each, but in one
    // transaction, and then reads each route touched once. `tambien`, when given, issues further
    // writes that belong to the same transaction, after the comments: they take effect only if
    // every comment does.
    void addComentariosGenerales(const QList<ComentarioGeneral>& lote,
                                 const std::function<void()>& tambien = {});
    void getComentariosVia(Via* via);
    void getComentariosViaAux(const FilasSQL& filas, Via* via);
    void getComentariosViaAuxAux(const FilasSQL& filas, Via* via);
    void getComentariosViasUsuario();
    void getComentariosViasUsuarioAux(const FilasSQL& filas);
    void eliminarComentariosUsuario();
    // Only the given own comments of the profile: those an accepted upload carried.
    void eliminarComentariosUsuario(const QList<qint64>& ids);

    // Route search: one statement from the criteria; "-1", "*", a length of 0 or less and false
    // set no criterion. The rows go to the guide's search object.
    void busquedaVias(const QString& nombreVia, const QVariantList& niveles,
                      const QString& idEscuelaS, const QString& tipoEscaladaS,
                      double longitudMinima, bool viasComentadas);
    // A statement follows soon: the connection's worker, if asleep, starts waking while the
    // caller still makes it, instead of once it is handed over.
    void anunciarSentencia();

    // Guide reads. Handlers that belong to a model object found by id look it up in the guide
    // when the statement is issued; the others look their objects up from the rows.
    void getEscuelas();
    void getParkings(qint64 idEscuela);
    void getSectores(qint64 idEscuela);
    void getNumeroViasSector(qint64 idEscuela);
    void getNumeroViasEscuela(qint64 idEscuela);
    void getNumeroViasEscuelaAux(const FilasSQL& filas);
    // nivel is one of the grade classes "1" to "9" and "?"; the count goes to slot 1 to 9, or 10.
    void getNumeroViasdeUnaEscuelaConUnNivel(qint64 idEscuela, const QString& nivel);
    void getViasdeUnaEscuelaConUnNivelAux(const FilasSQL& filas, int ranura, qint64 idEscuela);
    void getLongitudMediaViasDeUnSector(qint64 idSector);
    void getLongitudMediaViasDeUnSectorAux(const FilasSQL& filas);
    void getVias(qint64 idSector);
    void getViasAux(const FilasSQL& filas);
    void getRecorridosPorSector(qint64 idSector);
    void getRecorridosPorSectorAux(const FilasSQL& filas);
    void getRecorridosConjuntosPorSector(const RecorridoConjunto& conjunto);
    void getRecorridosConjuntosPorSectorAux(const FilasSQL& filas, qint64 idEscuela,
                                            qint64 idSector);
    void getPuntosRecorrido(qint64 idEscuela, qint64 idSector, qint64 idRecorrido);
    void getPuntosRecorridoConjunto(Recorrido* recorrido, qint64 idRecorrido);

    // The grade classes counted per school, in the order the counts are issued.
    static const QStringList& nivelesContados();

    // The start of the statement that reads a track's points (the track id follows); the guide
    // checker runs the same text to see which points the precision filter leaves out.
    static const QString& sentenciaPuntosRecorrido();

    // The seven user tables, in creation order.
    static const QStringList& sentenciasTablasUsuario();

private:
    DAO();
    void usarPrimerUsuario(const FilasSQL& filas);

    std::unique_ptr<ClaveAnticipada> claveAnticipada_;
};
