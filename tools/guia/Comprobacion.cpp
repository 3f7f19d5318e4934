#include "guia/Comprobacion.h"

#include "guia/InformeGuia.h"
#include "guia/TablasSinFin.h"

#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Recorrido.h"
#include "model/RecorridoConjunto.h"
#include "model/Sector.h"
#include "storage/ConsultaSQL.h"
#include "storage/DAO.h"
#include "storage/EsquemaGuia.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"
#include "storage/TrabajadorSQL.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QThread>

#include <functional>
#include <sqlite3.h>

namespace guia {

namespace {

// A large guide loads in seconds; a wait this long means something will never answer.
constexpr int kEsperaMaxima = 120'000;

// The statement with which the app reads a track's points, run here too: the app hands the
// rows straight to the track, and the check also needs the rows the track leaves out.
const QString& kPuntosDelRecorrido = DAO::sentenciaPuntosRecorrido();

bool girarHasta(const std::function<bool()>& listo) {
    QDeadlineTimer limite(kEsperaMaxima);
    Semaforo* semaforo = Semaforo::getInstance();
    for (;;) {
        QCoreApplication::sendPostedEvents();
        if (semaforo->enVuelo() == 0 && listo())
            return true;
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::yieldCurrentThread();
    }
}

// The app reports each failed statement; one missing table fails dozens of them alike.
QString resumir(const QStringList& errores) {
    QStringList distintos;
    QHash<QString, int> veces;
    for (const QString& e : errores) {
        if (veces[e]++ == 0)
            distintos << e;
    }
    for (QString& e : distintos) {
        if (veces[e] > 1)
            e += QStringLiteral(" (%1 sentencias)").arg(veces[e]);
    }
    return distintos.join(QStringLiteral("; "));
}

template <class T> QList<T*> objetos(const ListaObjetos* lista) {
    QList<T*> todos;
    for (QObject* o : lista->objetos())
        todos << static_cast<T*>(o);
    return todos;
}

} // namespace

Comprobacion::Comprobacion(QString carpeta, std::chrono::milliseconds tiempoSentencia)
    : carpeta_(std::move(carpeta)), tiempoSentencia_(tiempoSentencia) {}

Comprobacion::~Comprobacion() {
    QObject::disconnect(avisoDeError_);
}

bool Comprobacion::cargar(QString* error) {
    return arrancar(error) && sinErrores(error) && cargarModelo(error) && leerPuntos(error) &&
           medirTextos(error);
}

void Comprobacion::anotarError() {
    DatosView* vista = DatosView::getInstance();
    const QString texto = vista->textoError();
    if (texto.isEmpty())
        return;
    errores_ << texto;
    // Cleared so that the same failure of a later statement is announced, and counted, again.
    vista->setTextoError(QString());
}

bool Comprobacion::arrancar(QString* error) {
    const QFileInfo carpeta(carpeta_);
    if (!carpeta.isDir()) {
        *error = QStringLiteral("no existe la carpeta «%1»").arg(carpeta_);
        return false;
    }
    const QString db = QDir(carpeta_).filePath(QStringLiteral("bdEscalada.db"));
    // The app opens a missing guide as an empty one, on which every read fails; saying so
    // plainly is more use to an author than the engine's "no such table".
    if (!QFileInfo(db).isFile()) {
        *error = QStringLiteral("no hay bdEscalada.db en «%1»").arg(carpeta_);
        return false;
    }
    // The app reads the guide as a file that never changes and so never looks at a WAL file
    // beside it: what the author wrote there would be missing from the app's guide.
    if (QFileInfo(db + QStringLiteral("-wal")).size() > 0) {
        *error = QStringLiteral("hay un bdEscalada.db-wal en «%1» que la app no lee; vuelca sus "
                                "cambios en bdEscalada.db (PRAGMA wal_checkpoint) antes de "
                                "instalar la guía")
                     .arg(carpeta_);
        return false;
    }
    // A table or view whose read never ends would have each statement of the app's start that
    // reads it stopped at the limit, one after another; read once here, it is named at once.
    QStringList tablas;
    for (const esquemaGuia::Tabla& t : esquemaGuia::tablasLeidas())
        tablas << QString::fromLatin1(t.nombre);
    const QStringList sinFin = tablasSinFin(db, tablas, tiempoSentencia_);
    if (!sinFin.isEmpty()) {
        *error =
            QStringLiteral("la app no puede leer la guía: ") + sinFin.join(QStringLiteral("; "));
        return false;
    }
    datos_ = std::make_unique<QTemporaryDir>();
    if (!datos_->isValid()) {
        *error = QStringLiteral("no se puede crear una carpeta temporal para el perfil");
        return false;
    }
    // The profile goes to a throw-away folder and no sensor is started, so the check leaves
    // nothing behind and needs no device.
    Ajustes a;
    a.claveInicial = std::make_shared<ClaveEnClaro>("0000");
    a.carpetaGuia = carpeta.absoluteFilePath();
    a.carpetaDatos = datos_->path();
    a.fuentePosicion = QStringLiteral("guion");
    a.fuenteSensores = QStringLiteral("guion");
    a.tiempoSentencia = tiempoSentencia_;
    Ajustes::instalar(a);

    avisoDeError_ = QObject::connect(DatosView::getInstance(), &DatosView::textoErrorChanged,
                                     DatosView::getInstance(), [this] { anotarError(); });
    SQLlite* sql = SQLlite::getInstance();
    // A guide that does not open never gets ready; its failure is then the only news.
    const bool listo = girarHasta([&] { return sql->ready() || !errores_.isEmpty(); });
    // The app starts on a guide it cannot use, with stand-ins for it; the check says why.
    const LecturaGuia& lectura = sql->lecturaGuia();
    if (sql->ready() && !lectura.legible) {
        if (!lectura.faltas.isEmpty()) {
            *error = QStringLiteral("la app no puede leer la guía: ") +
                     esquemaGuia::detalle(lectura.faltas);
        } else if (lectura.faltan.isEmpty()) {
            *error = QStringLiteral("la app no puede abrir «%1»: %2").arg(db, lectura.error);
        } else {
            QStringList faltan;
            for (const QString& tabla : lectura.faltan)
                faltan << QStringLiteral("falta la tabla %1").arg(tabla);
            *error = QStringLiteral("la app no puede leer la guía: ") +
                     faltan.join(QStringLiteral("; "));
        }
        return false;
    }
    if (!sql->ready()) {
        if (!listo) {
            *error = QStringLiteral("la app no termina de abrir «%1»").arg(db);
            return false;
        }
        // The app only says "error consulta"; its own opening code, run once more, gives the
        // engine's reason.
        sqlite3* conexion = nullptr;
        const ResultadoSQL r = TrabajadorSQL::abrir(conexion, db);
        if (conexion)
            sqlite3_close_v2(conexion);
        *error = QStringLiteral("la app no puede abrir «%1»: %2")
                     .arg(db, r.ok ? resumir(errores_) : r.error);
        return false;
    }
    return esperar("el arranque", error);
}

bool Comprobacion::cargarModelo(QString* error) {
    // In the order the screens load them: the school screen asks for the sectors and, once they
    // are there, for their route counts; the sector screen for the routes and the track.
    const QList<Escuela*> escuelas = objetos<Escuela>(Guia::getInstance()->escuelas());
    for (Escuela* e : escuelas)
        e->addSectores();
    if (!esperar("los sectores", error))
        return false;
    for (Escuela* e : escuelas)
        e->addNumViasSectores();
    if (!esperar("las vías de los sectores", error))
        return false;
    for (Escuela* e : escuelas) {
        for (Sector* s : objetos<Sector>(e->sectores())) {
            s->addVias();
            s->addRecorridos();
        }
    }
    return esperar("las vías y los recorridos", error) && sinErrores(error);
}

bool Comprobacion::leerPuntos(QString* error) {
    QSet<long long> recorridos;
    for (Escuela* e : objetos<Escuela>(Guia::getInstance()->escuelas())) {
        for (Sector* s : objetos<Sector>(e->sectores())) {
            const Recorrido* r = s->recorrido();
            if (!r)
                continue;
            recorridos.insert(r->id);
            if (r->recorridoAux) {
                for (const auto& pieza : r->recorridoAux->recorridos)
                    recorridos.insert(pieza->id);
            }
        }
    }
    for (const long long id : recorridos) {
        ConsultaSQL(
            kPuntosDelRecorrido + QString::number(id),
            ConsultaSQL::soloFilas([this, id](const FilasSQL& filas) {
                // The app's own track decides which points stay in the line.
                Recorrido linea;
                linea.insertaPuntosRecorrido(filas);
                QSet<long long> quedan;
                for (const PuntoGPS& p : linea.puntosRecorrido)
                    quedan.insert(p.id);
                PuntosLeidos& leidos = puntos_[id];
                leidos.filas = int(filas.size());
                for (const FilaSQL& f : filas) {
                    const long long punto = f.valor(u"id").toLongLong();
                    if (!quedan.contains(punto))
                        leidos.quitados.append({punto, f.valor(u"precisionHor").toDouble()});
                }
            }));
    }
    return esperar("los puntos de los recorridos", error) && sinErrores(error);
}

bool Comprobacion::medirTextos(QString* error) {
    pedirTextosLargos(textosLargos_);
    return esperar("el tamaño de los textos", error) && sinErrores(error);
}

bool Comprobacion::esperar(const char* que, QString* error) {
    if (girarHasta([] { return true; }))
        return true;
    *error = QStringLiteral("la app no termina de leer %1").arg(QLatin1String(que));
    return false;
}

bool Comprobacion::sinErrores(QString* error) const {
    if (errores_.isEmpty())
        return true;
    *error = QStringLiteral("la app no puede leer la guía: ") + resumir(errores_);
    return false;
}

int comprobarGuia(const QString& carpeta, std::chrono::milliseconds tiempoSentencia,
                  QTextStream& salida, QTextStream& errores) {
    Comprobacion comprobacion(carpeta, tiempoSentencia);
    QString error;
    if (!comprobacion.cargar(&error)) {
        errores << "vertilo-guia: " << error << "\n";
        errores.flush();
        return 1;
    }
    InformeGuia(comprobacion).escribir(salida);
    salida.flush();
    return 0;
}

} // namespace guia
