/*
 * Records the statements the app's worker runs, keeps them in a file if asked, and replays them
 * directly on SQLite. The worker's observer fills one shared list, guarded by a mutex, between the
 * start and the end of a recording. A MotorSolo then runs such a list in order on its own
 * connection, reading every column so that the work can be compared with the app's.
 */
#include "MotorSolo.h"

#include "storage/TrabajadorSQL.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <mutex>

#include <sqlite3.h>

namespace {

// Read when a MotorSolo is constructed, so a change leaves connections already open as they are.
bool sinCerrojos = false;

std::mutex mutexAnotadas;
Sentencias anotadas;

void anotar(const QString& texto, const QVariantList& valores) {
    std::lock_guard lock(mutexAnotadas);
    anotadas.push_back({texto, valores});
}

// Gives back SQLite's result code. Parameter `i` counts from 1, and a type without a case of its
// own is bound as UTF-8 text.
int enlazar(sqlite3_stmt* s, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(s, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(s, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which it needs because `b` is gone before
        // the statement is stepped.
        return sqlite3_bind_blob64(s, i, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text64(s, i, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

} // namespace

void empezarAnotacion() {
    {
        // Emptied before the observer is set, so no statement of the new recording is wiped.
        std::lock_guard lock(mutexAnotadas);
        anotadas.clear();
    }
    TrabajadorSQL::observar(&anotar);
}

Sentencias terminarAnotacion() {
    TrabajadorSQL::observar(nullptr);
    std::lock_guard lock(mutexAnotadas);
    // The moved-from list is not relied on again: the next recording clears it first.
    return std::move(anotadas);
}

bool guardarSentencias(const Sentencias& s, const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&f);
    // The count goes first, so the reader knows how many pairs of text and values follow.
    out << static_cast<quint32>(s.size());
    for (const SentenciaAnotada& a : s)
        out << a.texto << a.valores;
    return out.status() == QDataStream::Ok;
}

Sentencias leerSentencias(const QString& archivo) {
    Sentencias s;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    QDataStream in(&f);
    quint32 n = 0;
    in >> n;
    s.resize(n);
    for (SentenciaAnotada& a : s)
        in >> a.texto >> a.valores;
    return s;
}

void MotorSolo::abrirSinCerrojos(bool si) {
    sinCerrojos = si;
}

MotorSolo::MotorSolo(const QString& guia) {
    // Encoding keeps a character such as # in the path (written %23) from ending it early in the
    // URI.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(guia).absoluteFilePath()).toEncoded() +
                           "?mode=ro&immutable=1";
    // mode=ro narrows the guide to reading, while the wider flags let a database attached later
    // with mode=rwc be created and written.
    if (sqlite3_open_v2(uri.constData(), &conexion_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                            (sinCerrojos ? SQLITE_OPEN_NOMUTEX : 0),
                        nullptr) != SQLITE_OK) {
        // A failed open can still hand back a connection that must be closed; the null then makes
        // abierto() false.
        sqlite3_close_v2(conexion_);
        conexion_ = nullptr;
    }
}

MotorSolo::~MotorSolo() {
    sqlite3_close_v2(conexion_);
}

bool MotorSolo::ejecutar(const Sentencias& sentencias, QString* error) {
    for (const SentenciaAnotada& a : sentencias) {
        const QByteArray sql = a.texto.toUtf8();
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(conexion_, sql.constData(), static_cast<int>(sql.size()), &s,
                                    nullptr);
        // Values count from 0 and parameters from 1. The first failed bind ends the loop and keeps
        // the stepping below from starting.
        for (int i = 0; i < a.valores.size() && rc == SQLITE_OK; ++i)
            rc = enlazar(s, i + 1, a.valores.at(i));
        const int n = s ? sqlite3_column_count(s) : 0;
        while (s && (rc == SQLITE_OK || rc == SQLITE_ROW)) {
            rc = sqlite3_step(s);
            if (rc != SQLITE_ROW)
                break;
            // Rows and sum add up over successive calls; neither is reset here.
            ++filas_;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(s, i)) {
                case SQLITE_INTEGER:
                    suma_ += sqlite3_column_int64(s, i);
                    break;
                case SQLITE_FLOAT:
                    suma_ += static_cast<long long>(sqlite3_column_double(s, i));
                    break;
                case SQLITE_TEXT:
                    // First byte plus length: "hola" adds 104 + 4 = 108, and an empty text adds 0.
                    suma_ += sqlite3_column_text(s, i)[0] + sqlite3_column_bytes(s, i);
                    break;
                case SQLITE_BLOB:
                    suma_ += sqlite3_column_bytes(s, i);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(s);
        // After finalizing, `s` may only be compared with null, not used.
        if (s && rc != SQLITE_DONE) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(conexion_)) + QStringLiteral(" in: ") +
                         a.texto;
            return false;
        }
    }
    return true;
}
