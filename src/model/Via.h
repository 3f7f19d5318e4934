#pragma once

#include "model/ListaObjetos.h"
#include "model/PuntoGPS.h"
#include "storage/FilaSQL.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class Escalada;

// One climbing route of a sector, with the profile's relation to it (favourite, ascents) and the
// comments shown for it.
class Via : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("model/Escalada.h")
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY nombreChanged)
    // Read in display form (Roman numerals for 1 to 5); written as stored.
    Q_PROPERTY(QString nivel READ nivel WRITE setNivel NOTIFY nivelChanged)
    Q_PROPERTY(QString descripcion READ descripcion WRITE setDescripcion NOTIFY descripcionChanged)
    Q_PROPERTY(qint64 idSector READ idSector WRITE setIdSector NOTIFY idSectorChanged)
    Q_PROPERTY(qint64 idEscuela READ idEscuela WRITE setIdEscuela NOTIFY idEscuelaChanged)
    Q_PROPERTY(double longitudVia READ longitudVia WRITE setLongitudVia NOTIFY longitudViaChanged)
    Q_PROPERTY(bool favorito READ favorito WRITE setFavorito NOTIFY favoritoChanged)
    Q_PROPERTY(bool completada READ completada WRITE setCompletada NOTIFY completadaChanged)
    Q_PROPERTY(ListaObjetos* escaladas READ escaladas CONSTANT)
    Q_PROPERTY(Escalada* escalada READ escalada NOTIFY escaladaChanged)
    Q_PROPERTY(ListaObjetos* comentarios READ comentarios CONSTANT)

public:
    using Lista = std::vector<std::unique_ptr<Via>>;

    explicit Via(qint64 id, const QString& nombre = QStringLiteral(""),
                 const QString& nivel = QStringLiteral(""),
                 const QString& descripcion = QStringLiteral(""), QObject* parent = nullptr);
    ~Via() override;

    qint64 id() const { return id_; }
    QString nombre() const { return nombre_; }
    QString nivel() const;
    QString nivelGuardado() const { return nivel_; }
    QString descripcion() const { return descripcion_; }
    qint64 idSector() const { return idSector_; }
    qint64 idEscuela() const { return idEscuela_; }
    double longitudVia() const { return longitudVia_; }
    bool favorito() const { return favorito_; }
    bool completada() const { return completada_; }
    // Made on first use: most routes of a large search are never opened, and a list model is
    // several times the cost of the route itself.
    ListaObjetos* escaladas() const;
    Escalada* escalada() const { return escalada_; }
    ListaObjetos* comentarios() const;

    void setNombre(const QString& v);
    // Stores the text unchanged, unless it equals the current display form.
    void setNivel(const QString& v);
    void setDescripcion(const QString& v);
    void setIdSector(qint64 v);
    void setIdEscuela(qint64 v);
    void setLongitudVia(double v);
    void setFavorito(bool v);
    void setCompletada(bool v);
    // The one ascent a per-ascent entry stands for; the route owns it.
    void setEscalada(std::unique_ptr<Escalada> escalada);

    PuntoGPS puntoGPS;

    static Via* getViaDeUnArrayCollection(const ListaObjetos& lista, qint64 id);
    // Route records from joined route rows: one per route with its ascents collected
    // (porEscalada false), or one per row carrying that row's ascent (porEscalada true).
    static Lista completaDatosVias(const FilasSQL& filas, bool porEscalada = false);

private:
    struct Columnas {
        const QStringList* de = nullptr;
        int id, nombre, longitud, latitud, altitud, precisionHor, nivel, idSector, idEscuela,
            longitudVia, completado, favorito, idEscalada, tipoEscalada, fecha;
        const Columnas& para(const FilaSQL& fila);
    };

public:
    // The records of completaDatosVias(filas) (one per route), made from the rows as they come,
    // one after the other: a very large result can be turned into routes while the rest of it
    // is still being read.
    class Reunion {
    public:
        void reservar(qsizetype vias) { vias_.reserve(std::size_t(vias)); }
        // The routes made from now on are children of `padre`, which must outlive them.
        void hacerHijasDe(QObject* padre) { padre_ = padre; }
        void anadir(const FilaSQL& fila);
        Lista terminar() { return std::exchange(vias_, {}); }

    private:
        QObject* padre_ = nullptr;
        Lista vias_;
        QHash<qint64, Via*> porId_;
        bool enOrden_ = true;
        Columnas columnas_;
    };
    static QString convierteGradoARomano(const QString& nivel);
    // One route is held as several records at once (the guide's, search results, logbook
    // entries, the data a screen keeps after its list was reloaded). Every record of that id
    // that is alive, guarded: an observer of a change may build or delete records of the route.
    static QList<QPointer<Via>> registrosDe(qint64 id);
    // The favourite mark is the logbook's, not one record's: every record of the route takes it.
    static void marcarFavorita(qint64 id, bool favorito);

    // Compares the texts only: the same text from two authors is shown once.
    bool existeComentario(const QString& nombre, const QString& texto) const;
    bool tieneEscalada(qint64 idEscalada) const;
    void eliminaEscalada(qint64 idEscalada);
    // A per-ascent entry lists none of the route's ascents, and they are all entries of the list
    // it comes from: it takes the ascent of each entry of this route in `entradas` that it does
    // not list yet, in the list's order.
    void recogeEscaladasDe(const ListaObjetos& entradas);
    // The route's own comments, then its shared ones, skipping texts already shown.
    Q_INVOKABLE void getComentarios();
    // Stores a comment of the active profile on this route.
    Q_INVOKABLE void addComentario(const QString& texto);

signals:
    void nombreChanged(const QString& anterior, const QString& nuevo);
    void nivelChanged(const QString& anterior, const QString& nuevo);
    void descripcionChanged(const QString& anterior, const QString& nuevo);
    void idSectorChanged(qint64 anterior, qint64 nuevo);
    void idEscuelaChanged(qint64 anterior, qint64 nuevo);
    void longitudViaChanged(double anterior, double nuevo);
    void favoritoChanged(bool anterior, bool nuevo);
    void completadaChanged(bool anterior, bool nuevo);
    void escaladaChanged(Escalada* anterior, Escalada* nuevo);

private:
    static std::unique_ptr<Via> deFila(const FilaSQL& fila, const Columnas& c);
    static std::unique_ptr<Escalada> escaladaDeFila(const FilaSQL& fila, const Columnas& c);

    qint64 id_;
    QString nombre_;
    QString nivel_;
    QString descripcion_;
    qint64 idSector_ = 0;
    qint64 idEscuela_ = 0;
    double longitudVia_ = 0;
    bool favorito_ = false;
    bool completada_ = false;
    mutable ListaObjetos* escaladas_ = nullptr;
    Escalada* escalada_ = nullptr;
    mutable ListaObjetos* comentarios_ = nullptr;
    // Puts the records made since the last look-up under their ids.
    static void registrarNuevos();

    // The other records of this id, newer and older, once put under it; until then, where this
    // one waits among the new ones (-1 once put).
    Via* anteriorRegistro_ = nullptr;
    Via* siguienteRegistro_ = nullptr;
    qsizetype nuevo_ = -1;
};
