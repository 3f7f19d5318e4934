#include "storage/TrabajadorSQL.h"

#include "storage/EsperaActiva.h"
#include "storage/VigilanteSQL.h"

#include <QFileInfo>
#include <QUrl>

#include <cctype>

#include <sqlite3.h>

namespace {
std::atomic<TrabajadorSQL::Observador> observador{nullptr};
}

void TrabajadorSQL::observar(Observador o) {
    observador = o;
}

TrabajadorSQL::TrabajadorSQL() : hilo_([this] { bucle(); }) {}

TrabajadorSQL::~TrabajadorSQL() {
    detener();
}

void TrabajadorSQL::encolar(Tarea tarea) {
    {
        std::lock_guard lock(mutex_);
        if (parar_)
            return;
        tareas_.push_back(std::move(tarea));
        enCola_.store(tareas_.size(), std::memory_order_release);
    }
    hayTrabajo_.notify_one();
}

void TrabajadorSQL::despertar() {
    {
        std::lock_guard lock(mutex_);
        if (parar_ || !tareas_.empty())
            return;
        despertado_ = true;
    }
    hayTrabajo_.notify_one();
}

void TrabajadorSQL::detener() {
    cerrando_ = true;
    {
        std::lock_guard lock(mutex_);
        parar_ = true;
    }
    hayTrabajo_.notify_one();
    if (hilo_.joinable())
        hilo_.join();
}

void TrabajadorSQL::bucle() {
    for (;;) {
        // A thread put to sleep takes tens of microseconds to wake, more than most statements
        // take to run, and a handler often hands over the next statement at once: the worker
        // watches the queue a little while before it sleeps.
        esperaActiva::hasta([this] {
            return enCola_.load(std::memory_order_acquire) > 0 ||
                   cerrando_.load(std::memory_order_acquire);
        });
        Tarea tarea;
        {
            std::unique_lock lock(mutex_);
            hayTrabajo_.wait(lock, [this] { return parar_ || !tareas_.empty() || despertado_; });
            despertado_ = false;
            if (tareas_.empty()) {
                if (parar_)
                    break; // stopping, and everything handed over has run
                continue;  // woken ahead of work: watch the queue for it
            }
            tarea = std::move(tareas_.front());
            tareas_.pop_front();
            enCola_.store(tareas_.size(), std::memory_order_release);
        }
        tarea(conexion_);
        if (enCola_.load(std::memory_order_acquire) == 0)
            if (const AlVaciarse aviso = alVaciarse_.load(std::memory_order_acquire))
                aviso(contextoVaciarse_.load(std::memory_order_acquire));
    }
    // A statement still prepared would keep the connection from closing.
    preparadas_.vaciar();
    if (conexion_) {
        sqlite3_close_v2(conexion_);
        conexion_ = nullptr;
    }
}

namespace {

QString textoDelMotor(sqlite3* conexion) {
    return conexion ? QString::fromUtf8(sqlite3_errmsg(conexion))
                    : QStringLiteral("no database connection");
}

int enlazar(sqlite3_stmt* sentencia, int posicion, const QVariant& valor) {
    if (!valor.isValid() || valor.isNull())
        return sqlite3_bind_null(sentencia, posicion);
    switch (valor.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return sqlite3_bind_int64(sentencia, posicion, valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(sentencia, posicion, valor.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = valor.toByteArray();
        return sqlite3_bind_blob64(sentencia, posicion, bytes.constData(),
                                   static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray texto = valor.toString().toUtf8();
        return sqlite3_bind_text64(sentencia, posicion, texto.constData(),
                                   static_cast<sqlite3_uint64>(texto.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

bool soloEspacios(const char* resto) {
    for (; resto && *resto; ++resto) {
        if (!std::isspace(static_cast<unsigned char>(*resto)) && *resto != ';')
            return false;
    }
    return true;
}

// The guide goes to the engine as a URI so that it can be opened read-only while the attached
// user database stays writable; percent-encoding keeps "?" and "#" in a folder name from being
// read as URI syntax.
QByteArray uriDe(const QString& ruta, const char* modo) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath());
    // mode=ro alone still lets the engine create -shm and -wal files beside a guide left in WAL
    // mode; immutable tells it the installed file never changes, so it writes nothing there,
    // takes no locks and reads the file as it stands.
    return url.toEncoded() + "?mode=" + modo + "&immutable=1";
}

// fechaInexistente(texto): fails the statement that reaches it, with a text the user can read.
// A write whose date would be stored as another day calls it instead of storing anything; the
// failure then takes the one path every failed statement takes.
void fechaInexistente(sqlite3_context* contexto, int, sqlite3_value** argumentos) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argumentos[0]));
    const QByteArray mensaje =
        "la fecha " + QByteArray(texto ? texto : "") + " no existe; no se ha guardado nada";
    sqlite3_result_error(contexto, mensaje.constData(), static_cast<int>(mensaje.size()));
}

// The user database has tables named escuelas and sectores too: a guide schema without either
// would let unqualified guide reads answer with the user's favourites.
const char* const kTablasQueSeCruzan[] = {"escuelas", "sectores"};

// Opens the guide file read-only and reads its schema, which is the first moment the engine
// touches the file's contents. Leaves `conexion` open only when the guide can be used.
LecturaGuia leerGuia(sqlite3*& conexion, const QString& guia, int banderas) {
    LecturaGuia l;
    if (!QFileInfo(guia).isFile()) {
        l.error = QStringLiteral("no such file");
        return l;
    }
    int rc = sqlite3_open_v2(uriDe(guia, "ro").constData(), &conexion, banderas, nullptr);
    sqlite3_stmt* sentencia = nullptr;
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(conexion,
                                "SELECT DISTINCT lower(name) FROM main.sqlite_master "
                                "WHERE type IN ('table','view') "
                                "AND lower(name) IN ('escuelas','sectores')",
                                -1, &sentencia, nullptr);
    }
    QStringList hay;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(sentencia);
        if (rc == SQLITE_ROW)
            hay << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(sentencia, 0)));
    }
    sqlite3_finalize(sentencia);
    if (rc != SQLITE_DONE) {
        l.error = textoDelMotor(conexion);
    } else {
        for (const char* tabla : kTablasQueSeCruzan) {
            if (!hay.contains(QLatin1String(tabla)))
                l.faltan << QString::fromLatin1(tabla);
        }
        if (!l.faltan.isEmpty())
            l.error = QStringLiteral("no such table: ") + l.faltan.join(QStringLiteral(", "));
        else if (esquemaGuia::leerFaltas(conexion, &l.faltas) != SQLITE_DONE)
            l.error = textoDelMotor(conexion);
        else if (!l.faltas.isEmpty())
            l.error = esquemaGuia::detalle(l.faltas);
        // A column the app reads that is missing would be read as 0 or the empty text, or
        // fail every statement that names it, so such a guide is not used at all either.
        l.legible = l.error.isEmpty();
    }
    if (!l.legible) {
        sqlite3_close_v2(conexion);
        conexion = nullptr;
    }
    return l;
}

} // namespace

ResultadoSQL TrabajadorSQL::abrir(sqlite3*& conexion, const QString& guia, LecturaGuia* lectura) {
    ResultadoSQL r;
    // Read-write and create, because the attached user database shares these flags; the guide
    // itself is opened read-only and immutable (uriDe), so nothing is ever written into the
    // installation folder. The connection is used by one thread at a time only (the worker's,
    // or the one caller of these helpers), so the engine need not lock it around every call,
    // which costs it a pair of mutex operations per value read.
    const int banderas =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const LecturaGuia l = leerGuia(conexion, guia, banderas);
    if (lectura)
        *lectura = l;
    int rc = SQLITE_OK;
    if (!l.legible) {
        // A guide that cannot be used is replaced by an empty main schema: every guide read then
        // fails with the engine's own "no such table" text while the user database still works.
        // Two views that cannot be read stand in for the guide's escuelas and sectores, so that
        // those names never reach the user's tables of the same names.
        rc = sqlite3_open_v2(":memory:", &conexion, banderas, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(conexion,
                              "CREATE VIEW main.escuelas AS SELECT * FROM main.guia_no_instalada;"
                              "CREATE VIEW main.sectores AS SELECT * FROM main.guia_no_instalada;",
                              nullptr, nullptr, nullptr);
        }
    }
    if (rc == SQLITE_OK) {
        // Not deterministic, so that the engine never evaluates it ahead of the branch that
        // calls it.
        rc = sqlite3_create_function_v2(conexion, "fechaInexistente", 1, SQLITE_UTF8, nullptr,
                                        fechaInexistente, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        r.ok = false;
        r.error = textoDelMotor(conexion);
        sqlite3_close_v2(conexion);
        conexion = nullptr;
    }
    return r;
}

ResultadoSQL TrabajadorSQL::ejecutar(sqlite3* conexion, const QString& texto,
                                     const QVariantList& valores, const PlazoSQL& plazo) {
    return ejecutar(conexion, texto, valores, plazo, nullptr);
}

ResultadoSQL TrabajadorSQL::ejecutar(sqlite3* conexion, const QString& texto,
                                     const QVariantList& valores, const PlazoSQL& plazo,
                                     SentenciasPreparadas* preparadas, const TrozosSQL* trozos) {
    if (const Observador o = observador.load(std::memory_order_relaxed))
        o(texto, valores);
    ResultadoSQL r;
    if (!conexion) {
        r.ok = false;
        r.error = textoDelMotor(conexion);
        return r;
    }
    // From before the preparation, which may have to read the schema first.
    VigilanteSQL vigilante(conexion, plazo);
    const QByteArray sql = texto.toUtf8();
    SentenciasPreparadas::Prestada prestada;
    // A kept statement is given back, never finalized; a text the store will not keep (it
    // fails to prepare, or holds more than one statement) takes the plain way, which reports
    // the engine's error for the text as written.
    const bool guardada = preparadas && preparadas->tomar(conexion, sql, &prestada);
    sqlite3_stmt* sentencia = prestada.sentencia;
    int rc = SQLITE_OK;
    if (!guardada) {
        const char* resto = nullptr;
        rc = sqlite3_prepare_v2(conexion, sql.constData(), static_cast<int>(sql.size()), &sentencia,
                                &resto);
        if (rc != SQLITE_OK) {
            r.ok = false;
            if (!vigilante.explicar(r))
                r.error = textoDelMotor(conexion);
            return r;
        }
        // One statement per query: text after it would silently never run.
        if (!soloEspacios(resto)) {
            sqlite3_finalize(sentencia);
            r.ok = false;
            r.error = QStringLiteral("more than one statement in one query");
            return r;
        }
        if (!sentencia)
            return r; // only whitespace or a comment: nothing to run, no rows
    }
    const auto soltar = [&](std::size_t celdas = 0, long long bytes = 0) {
        if (guardada)
            preparadas->devolver(prestada, celdas, bytes);
        else
            sqlite3_finalize(sentencia);
    };
    const qsizetype propios = qsizetype(prestada.ids.size());
    if (valores.size() + propios != sqlite3_bind_parameter_count(sentencia)) {
        soltar();
        r.ok = false;
        r.error = QStringLiteral("%1 values bound to a statement with %2 parameters")
                      .arg(valores.size())
                      .arg(sqlite3_bind_parameter_count(sentencia) - propios);
        return r;
    }
    const bool lectura = sqlite3_stmt_readonly(sentencia) != 0;
    vigilante.esLectura(lectura);
    if (lectura && vigilante.cerrando()) {
        // Its rows would reach no one; only writes are worth finishing now.
        soltar();
        r.ok = false;
        r.omitida = true;
        r.error = VigilanteSQL::textoCerrando();
        return r;
    }
    for (qsizetype i = 0; i < propios && rc == SQLITE_OK; ++i)
        rc = sqlite3_bind_int64(sentencia, int(i + 1), prestada.ids[std::size_t(i)]);
    for (int i = 0; i < valores.size() && rc == SQLITE_OK; ++i)
        rc = enlazar(sentencia, int(propios) + i + 1, valores.at(i));

    // In pieces, each its own block, when a reader takes them as they come; the first piece is
    // sized from what the statement gave last time, the next ones from the piece before.
    const qsizetype porTrozo = trozos && trozos->filas > 0 ? trozos->filas : 0;
    const qsizetype columnas = sqlite3_column_count(sentencia);
    qsizetype celdasPrevistas = qsizetype(prestada.celdas);
    qsizetype bytesPrevistos = qsizetype(prestada.bytes);
    if (porTrozo > 0 && celdasPrevistas > porTrozo * columnas) {
        bytesPrevistos = qsizetype(double(bytesPrevistos) * double(porTrozo * columnas) /
                                   double(celdasPrevistas));
        celdasPrevistas = porTrozo * columnas;
    }
    auto bloque = std::make_shared<BloqueFilas>(sentencia, celdasPrevistas, bytesPrevistos);
    qsizetype celdasLeidas = 0;
    long long bytesLeidos = 0;
    qsizetype filasBloque = 0;
    // Seals the block of the rows read since the last piece: its rows join the result, and
    // are handed on when a reader takes pieces.
    const auto cerrarBloque = [&](bool otroDetras) {
        celdasLeidas += bloque->celdas();
        bytesLeidos += bloque->bytes();
        const qsizetype bytesBloque = bloque->bytes();
        if (filasBloque > 0) {
            std::shared_ptr<const BloqueFilas> compartido = std::move(bloque);
            FilasSQL trozo;
            trozo.reserve(filasBloque);
            for (qsizetype f = 0; f < filasBloque; ++f)
                trozo.append(FilaSQL(compartido, f * columnas));
            if (porTrozo == 0) {
                r.filas = std::move(trozo);
            } else {
                if (!trozos->soloAlLector)
                    r.filas.append(trozo);
                trozos->entregar(std::move(trozo));
            }
        }
        filasBloque = 0;
        if (otroDetras)
            bloque = std::make_shared<BloqueFilas>(sentencia, porTrozo * columnas,
                                                   bytesBloque + bytesBloque / 8);
    };
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(sentencia);
        if (rc != SQLITE_ROW)
            break;
        if (porTrozo > 0 && filasBloque == porTrozo)
            cerrarBloque(true);
        bloque->anadirFila(sentencia);
        ++filasBloque;
    }
    if (rc == SQLITE_DONE) {
        cerrarBloque(false);
    } else {
        celdasLeidas += bloque->celdas();
        bytesLeidos += bloque->bytes();
        r.ok = false;
        if (!vigilante.explicar(r))
            r.error = textoDelMotor(conexion);
        r.filas.clear();
    }
    soltar(std::size_t(celdasLeidas), bytesLeidos);
    return r;
}
