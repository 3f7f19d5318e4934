#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

struct sqlite3_stmt;

// The values of one result: the column names once, and every value of every row one after the
// other, unboxed: per value one tag of its kind and eight bytes (the integer, the real, or where
// its bytes lie), texts and blobs packed together. Values are kept in pieces, so that growing
// never copies what is already held and a large result costs little more than its values; the
// first piece is as large as the caller expects the result to be. No allocation per value on
// the worker, which is the critical path of the start; a value becomes a QString or a QVariant
// only when a handler asks. Rows made by hand from values of their own keep those values as
// given.
class BloqueFilas {
public:
    enum Tipo : quint8 { Nulo, Entero, Real, Texto, Blob };

    // For the rows of `sentencia`, whose columns it names.
    explicit BloqueFilas(sqlite3_stmt* sentencia, qsizetype celdasPrevistas = 0,
                         qsizetype bytesPrevistos = 0);
    // Rows made by hand: `propias` holds columnas.size() values per row.
    BloqueFilas(QStringList columnas, QVector<QVariant> propias);

    // On the worker, while a row of the statement is current: keeps its values.
    void anadirFila(sqlite3_stmt* sentencia);

    const QStringList& columnas() const { return columnas_; }
    // The values held, and the room their texts and blobs take.
    qsizetype celdas() const { return propias_.isEmpty() ? celdas_ : propias_.size(); }
    qsizetype bytes() const { return bytesUsados_; }

    // What value i holds, as the boxed row gives it: an invalid QVariant for NULL.
    QVariant variante(qsizetype i) const;
    bool esNulo(qsizetype i) const;
    // variante(i).toLongLong() and variante(i).toDouble(), without boxing a number.
    qint64 entero(qsizetype i) const;
    double real(qsizetype i) const;
    // variante(i).toString(), without boxing a text.
    QString texto(qsizetype i) const;

private:
    static constexpr int kBitsTrozo = 16;
    static constexpr qsizetype kCeldasPorTrozo = qsizetype(1) << kBitsTrozo;
    static constexpr qsizetype kBytesPorTrozo = qsizetype(1) << 20;

    struct Trozo {
        std::unique_ptr<quint64[]> valores;
        std::unique_ptr<Tipo[]> tipos;
    };
    struct Donde {
        std::size_t trozo;
        qsizetype posicion;
    };
    Donde donde(qsizetype i) const {
        if (i < primero_)
            return {0, i};
        const qsizetype j = i - primero_;
        return {std::size_t(1 + (j >> kBitsTrozo)), j & (kCeldasPorTrozo - 1)};
    }
    Tipo tipo(qsizetype i) const;
    quint64 bits(qsizetype i) const;
    // Keeps the bytes of a text or blob and says where they lie.
    quint64 guardarBytes(const void* datos, int n);
    const char* bytesEn(quint64 donde, qint32* largo) const;

    QStringList columnas_;
    int n_ = 0;
    QVector<QVariant> propias_;

    qsizetype primero_ = 0; // values in the first piece; kCeldasPorTrozo in each after it
    qsizetype celdas_ = 0;
    qsizetype libres_ = 0; // room left in the last piece
    std::vector<Trozo> trozos_;
    // Texts and blobs: each its length (four bytes) then its bytes, never split over pieces.
    std::vector<std::unique_ptr<char[]>> trozosBytes_;
    qsizetype bytesPrevistos_ = 0;
    qsizetype usadosUltimo_ = 0;
    qsizetype tamanoUltimo_ = 0;
    qsizetype bytesUsados_ = 0;
};
