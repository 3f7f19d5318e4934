/*
 * Stores a query result piece by piece while the engine steps through it, and turns values into
 * QVariants only when they are asked for. The column names and count have to be taken before the
 * first row, because the count is the stride by which every later read finds its slot. Each row
 * then fills two parallel arrays, kinds and eight-byte values, and the value of a text or blob is
 * a packed position in the byte pieces. Reads combine kind and value again, and chosen rows can be
 * boxed into one block that they share.
 */
#include "storage/FilasCompactas.h"

#include <cstring>

#include <sqlite3.h>

// The names are copied as QStrings because the engine's own pointers do not outlive the statement.
void FilasCompactas::empezar(sqlite3_stmt* sentencia) {
    n_ = sqlite3_column_count(sentencia);
    columnas_.clear();
    columnas_.reserve(n_);
    for (int i = 0; i < n_; ++i)
        columnas_.append(QString::fromUtf8(sqlite3_column_name(sentencia, i)));
}

void FilasCompactas::fila(sqlite3_stmt* sentencia) {
    // A new piece starts whenever the row number is a multiple of 4096. With 3 columns, row 5000
    // lies in piece 1 at row 904, so its values begin at slot 2712.
    const qsizetype enTrozo = filas_ % kFilasPorTrozo;
    if (enTrozo == 0) {
        // The arrays start uninitialised, which is sound only because the loop below writes a kind
        // and a value for each column, NULL included.
        valores_.push_back(std::make_unique_for_overwrite<quint64[]>(kFilasPorTrozo * n_));
        tipos_.push_back(std::make_unique_for_overwrite<quint8[]>(kFilasPorTrozo * n_));
    }
    quint64* valor = valores_.back().get() + enTrozo * n_;
    quint8* tipo = tipos_.back().get() + enTrozo * n_;
    for (int i = 0; i < n_; ++i) {
        // The kind is asked before the value is read, since a converting read can leave the
        // reported type undefined.
        const int t = sqlite3_column_type(sentencia, i);
        tipo[i] = static_cast<quint8>(t);
        switch (t) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(sentencia, i);
            std::memcpy(&valor[i], &v, sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(sentencia, i);
            std::memcpy(&valor[i], &v, sizeof v);
            break;
        }
        case SQLITE_TEXT: {
            // The text is fetched before its length, so that the byte count is that of the UTF-8
            // form just produced.
            const unsigned char* texto = sqlite3_column_text(sentencia, i);
            valor[i] = guardarBytes(texto, sqlite3_column_bytes(sentencia, i));
            break;
        }
        case SQLITE_BLOB: {
            const void* datos = sqlite3_column_blob(sentencia, i);
            valor[i] = guardarBytes(datos, sqlite3_column_bytes(sentencia, i));
            break;
        }
        default:
            valor[i] = 0;
            break;
        }
    }
    ++filas_;
}

quint64 FilasCompactas::guardarBytes(const void* datos, int n) {
    const qsizetype hace = qsizetype(sizeof(qint32)) + n;
    // A value that does not fit in the rest of the last piece opens a new one and leaves that rest
    // unused. A value above 1 MiB gets a piece of exactly its own size, which the next value then
    // finds full.
    if (bytes_.empty() || usadosUltimo_ + hace > tamanoUltimo_) {
        tamanoUltimo_ = std::max(kBytesPorTrozo, hace);
        bytes_.push_back(std::make_unique_for_overwrite<char[]>(tamanoUltimo_));
        usadosUltimo_ = 0;
    }
    char* destino = bytes_.back().get() + usadosUltimo_;
    const qint32 largo = n;
    std::memcpy(destino, &largo, sizeof largo);
    // An empty blob comes as a null pointer, which must not be handed to memcpy even for zero
    // bytes.
    if (n > 0)
        std::memcpy(destino + sizeof largo, datos, static_cast<std::size_t>(n));
    // The piece number goes in the high 32 bits and the offset in the low 32: offset 100 in the
    // third piece is (2 << 32) | 100. Offsets fit easily, as only pieces of 1 MiB ever hold more
    // than one value.
    const quint64 donde = (quint64(bytes_.size() - 1) << 32) | quint64(usadosUltimo_);
    usadosUltimo_ += hace;
    return donde;
}

QByteArray FilasCompactas::bytes(quint64 donde) const {
    const char* origen =
        bytes_[static_cast<std::size_t>(donde >> 32)].get() + (donde & 0xffffffffu);
    qint32 largo = 0;
    // Records are packed without padding, so the length may lie at an unaligned address and is
    // copied out rather than read through a qint32 pointer.
    std::memcpy(&largo, origen, sizeof largo);
    return QByteArray(origen + sizeof largo, largo);
}

int FilasCompactas::columna(QStringView nombre) const {
    for (int i = 0; i < columnas_.size(); ++i) {
        if (columnas_.at(i) == nombre)
            return i;
    }
    return -1;
}

// Neither this nor bits checks its arguments: the row must be below size() and the column within
// the result.
quint8 FilasCompactas::tipo(qsizetype fila, int columna) const {
    return tipos_[static_cast<std::size_t>(fila / kFilasPorTrozo)]
                 [(fila % kFilasPorTrozo) * n_ + columna];
}

quint64 FilasCompactas::bits(qsizetype fila, int columna) const {
    return valores_[static_cast<std::size_t>(fila / kFilasPorTrozo)]
                   [(fila % kFilasPorTrozo) * n_ + columna];
}

QVariant FilasCompactas::valor(qsizetype fila, int columna) const {
    // Only the column is checked here; the row number remains the caller's duty.
    if (columna < 0 || columna >= n_)
        return QVariant();
    const quint64 b = bits(fila, columna);
    switch (tipo(fila, columna)) {
    case SQLITE_INTEGER: {
        qint64 v = 0;
        std::memcpy(&v, &b, sizeof v);
        return QVariant::fromValue<qint64>(v);
    }
    case SQLITE_FLOAT: {
        double v = 0;
        std::memcpy(&v, &b, sizeof v);
        return QVariant::fromValue<double>(v);
    }
    case SQLITE_TEXT:
        return QString::fromUtf8(bytes(b));
    case SQLITE_BLOB:
        return bytes(b);
    default:
        return QVariant();
    }
}

double FilasCompactas::real(qsizetype fila, int columna) const {
    if (columna >= 0 && columna < n_) {
        const quint64 b = bits(fila, columna);
        switch (tipo(fila, columna)) {
        case SQLITE_FLOAT: {
            double v = 0;
            std::memcpy(&v, &b, sizeof v);
            return v;
        }
        case SQLITE_INTEGER: {
            qint64 v = 0;
            std::memcpy(&v, &b, sizeof v);
            return static_cast<double>(v);
        }
        default:
            break;
        }
    }
    // Texts, blobs, NULL and a bad column take the boxed path, so the text '6.5' gives 6.5 and
    // NULL gives 0.
    return valor(fila, columna).toDouble();
}

// Only integers take the short path. A real goes through QVariant, whose conversion rounds 2.7 to
// 3 where a plain cast would give 2.
qint64 FilasCompactas::entero(qsizetype fila, int columna) const {
    if (columna >= 0 && columna < n_ && tipo(fila, columna) == SQLITE_INTEGER) {
        const quint64 b = bits(fila, columna);
        qint64 v = 0;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }
    return valor(fila, columna).toLongLong();
}

FilasSQL FilasCompactas::filas(const std::vector<qsizetype>& cuales) const {
    FilasSQL resultado;
    if (cuales.empty())
        return resultado;
    auto bloque = std::make_shared<BloqueFilas>();
    bloque->columnas = columnas_;
    bloque->propias.reserve(static_cast<qsizetype>(cuales.size()) * n_);
    for (qsizetype f : cuales) {
        for (int i = 0; i < n_; ++i)
            bloque->propias.append(valor(f, i));
    }
    std::shared_ptr<const BloqueFilas> compartido = std::move(bloque);
    resultado.reserve(static_cast<qsizetype>(cuales.size()));
    // A row's start follows its place in the request, not its number in the result: asking for
    // rows 7 and 2 of three columns puts them at values 0 and 3.
    for (qsizetype k = 0; k < static_cast<qsizetype>(cuales.size()); ++k)
        resultado.append(FilaSQL(compartido, k * n_));
    return resultado;
}
