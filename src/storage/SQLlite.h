#pragma once

#include "storage/TrabajadorSQL.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace pruebas {
void reiniciarSQLlite();
}

// The single database connection: the guide as main schema, the user database attached as
// "usuario". Creating it starts the opening sequence and returns at once; the work happens on the
// worker thread and every completion comes back as an event on the event thread.
class CopiasProgramadas;

class SQLlite : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    static SQLlite* getInstance();

    bool ready() const { return ready_; }
    void setReady();

    const QString db;        // the guide, in the installation folder
    const QString dbUsuario; // the user database, in the private storage folder

    // What the opening found out about the guide; `legible` is false until the open completes.
    const LecturaGuia& lecturaGuia() const { return lecturaGuia_; }

    // The one sentence the start shows when the guide cannot be used (one that lacks columns
    // or tables besides escuelas and sectores gets the sentence that names them instead).
    static QString avisoGuiaNoLegible();

    // The folder of the logbook's safety copies.
    QString carpetaCopias() const;
    // Hands the making of a safety copy of the logbook to the worker, behind what it was
    // handed before; a write that changed the logbook asks for one by itself, batched.
    void copiarLibro();

    using Hecho = std::function<void(const ResultadoSQL&)>;
    using Trozo = std::function<void(const FilasSQL& trozo)>;
    static constexpr qsizetype kFilasPorTrozo = 8192;
    // Hands one statement to the connection; `hecho` runs on the event thread, in issue order.
    // `trozo`, when given, also runs there, on the rows in pieces of about `filasPorTrozo` as
    // the statement reads them: every row once, in order, all of them before `hecho`, each
    // piece in its place among the other completions (after those that finished before the
    // statement started). Nothing more after a failure, and `hecho` still gets every row, unless
    // `soloEnTrozos`: then it gets none, and no piece is held once its reader has returned.
    void ejecutar(const QString& texto, const QVariantList& valores, Hecho hecho, Trozo trozo = {},
                  qsizetype filasPorTrozo = kFilasPorTrozo, bool soloEnTrozos = false);
    // A statement is about to be handed over: see TrabajadorSQL::despertar. Changes no order
    // and runs nothing.
    void despertar();
    // The statements handed over between these two calls form one transaction: the end commits
    // it when every one of them succeeded and rolls it back otherwise; once one has failed, the
    // rest are not run. `hecho` of the end reports only a failure of the end itself, and says
    // in `deshecha` whether the transaction was undone.
    void empezarTransaccion(Hecho hecho);
    void terminarTransaccion(Hecho hecho);

    // Sees the text of every statement handed to the connection, on the event thread, in the
    // order issued; an empty one stops watching. Lets a test tell how often something is read.
    void observarSentencias(std::function<void(const QString& texto)> observador);

signals:
    void readyChanged();

private:
    SQLlite(QString rutaGuia, QString rutaUsuario, std::chrono::milliseconds limiteSentencia);
    void abrir();
    void abiertaAux(const ResultadoSQL& r, const LecturaGuia& lectura);
    void adjuntadaAux(const ResultadoSQL& r);
    // Worker side of the start: checks the logbook file, copies it, then attaches it.
    void comprobarYAdjuntar(sqlite3*& conexion);
    void adjuntar(sqlite3*& conexion);
    void rescatar(bool conCopia);
    void copiarEnTrabajador(sqlite3* conexion);
    void entregar(std::function<void()> enHiloDeEventos);
    void entregarPendientes();
    static void avisarSiTardan(void* sqllite);
    static void avisarAlVaciarse(void* sqllite);
    // Posts the completions held back, if any (and, with `soloSiTardan`, only once the first of
    // them has waited its longest).
    void avisarRetenidas(bool soloSiTardan);
    void ponerAviso();
    static void detenerTrabajador();
    // Called as the event thread is about to sleep: see the definition.
    void antesDeDormir();
    void vigilarAlDormir();
    // The test support stops the worker between tests; see tests/support/Reinicio.h.
    friend void pruebas::reiniciarSQLlite();
    PlazoSQL plazo() {
        return {limiteSentencia_, sqlc_->cerrando(), &SQLlite::avisarSiTardan, this};
    }

    bool ready_ = false;
    const std::chrono::milliseconds limiteSentencia_;
    LecturaGuia lecturaGuia_;
    // The transaction in progress. Touched only by work running on the worker thread, in the
    // order the statements were issued, so it needs no lock.
    struct Transaccion {
        bool abierta = false;
        bool fallida = false;
    } transaccion_;
    std::function<void(const QString&)> observador_;
    QString copiaOfrecida_; // the copy the rescue offers; set on the worker before the offer
    CopiasProgramadas* copiasProgramadas_;
    // Completions waiting for the event thread, in the order the worker finished them, and
    // whether an event that will take them is already posted. While the worker has more work,
    // the event is held back for a few completions (see entregar): `sinAviso_` of them since
    // `primeraSinAviso_`, which `hayRetenidas_` lets a running statement see without the lock.
    std::mutex mutexEntregas_;
    std::deque<std::function<void()>> entregas_;
    bool avisado_ = false;
    int sinAviso_ = 0;
    std::chrono::steady_clock::time_point primeraSinAviso_;
    std::atomic<bool> hayRetenidas_{false};
    // Set by the worker once the event that takes the completions is posted, cleared when it
    // runs: while it is set, the event thread's next wait returns at once.
    std::atomic<bool> avisoPuesto_{false};
    // On the event thread only: the statements handed over whose completion has not run yet,
    // and until when the event thread, about to sleep, watches for one.
    int sinEntregar_ = 0;
    std::chrono::steady_clock::time_point vigilarHasta_;
    bool vigilando_ = false;
    std::unique_ptr<TrabajadorSQL> sqlc_;
};
