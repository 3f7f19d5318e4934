#pragma once

#include "storage/FilaSQL.h"
#include "storage/LectorFilas.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The rows of a large result as the engine gave them, unboxed: per value one tag of its kind and
// eight bytes (the integer, the real, or where its bytes lie), texts and blobs packed together,
// all in fixed-size pieces so that growing never copies what is already held. A value read back
// is the very QVariant the boxed rows carry (FilaSQL), so a handler that boxes only the rows it
// keeps sees what it would have seen.
class FilasCompactas : public LectorFilas {
public:
    void empezar(sqlite3_stmt* sentencia) override;
    void fila(sqlite3_stmt* sentencia) override;

    const QStringList& columnas() const { return columnas_; }
    qsizetype size() const { return filas_; }
    // The position of a column by its name or alias; -1 when not selected.
    int columna(QStringView nombre) const;

    // What the boxed row holds: an invalid QVariant for NULL and for column -1.
    QVariant valor(qsizetype fila, int columna) const;
    // valor(...).toDouble() and valor(...).toLongLong(), without boxing a real or an integer.
    double real(qsizetype fila, int columna) const;
    qint64 entero(qsizetype fila, int columna) const;

    // The given rows, in the order given, boxed as the runner boxes rows, in one shared block.
    FilasSQL filas(const std::vector<qsizetype>& cuales) const;

private:
    static constexpr qsizetype kFilasPorTrozo = 4096;
    static constexpr qsizetype kBytesPorTrozo = qsizetype(1) << 20;

    quint8 tipo(qsizetype fila, int columna) const;
    quint64 bits(qsizetype fila, int columna) const;
    // Keeps the bytes of a text or blob and says where they lie.
    quint64 guardarBytes(const void* datos, int n);
    QByteArray bytes(quint64 donde) const;

    QStringList columnas_;
    int n_ = 0;
    qsizetype filas_ = 0;
    // Row after row, n_ values each, kFilasPorTrozo rows a piece.
    std::vector<std::unique_ptr<quint64[]>> valores_;
    std::vector<std::unique_ptr<quint8[]>> tipos_;
    // Texts and blobs: each its length (four bytes) then its bytes, never split over pieces.
    std::vector<std::unique_ptr<char[]>> bytes_;
    qsizetype usadosUltimo_ = 0;
    qsizetype tamanoUltimo_ = 0;
};
