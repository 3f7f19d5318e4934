#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// The values of one result: the column names once, and every value of every row one after the
// other, so that the rows of a result share a single allocation instead of one each.
struct BloqueFilas {
    QStringList columnas;
    QVector<QVariant> valores; // row after row, columnas.size() values each
};

// One result row, addressed by the bare column name or its alias. SQL NULL is an invalid
// QVariant, distinct from the integer 0 and from the empty text; integers arrive as qint64,
// reals as double, text as QString and blobs as QByteArray.
class FilaSQL {
public:
    // A row with values of its own.
    FilaSQL(std::shared_ptr<const QStringList> columnas, QVector<QVariant> valores)
        : bloque_(std::make_shared<const BloqueFilas>(BloqueFilas{*columnas, std::move(valores)})) {
    }
    // The row that starts at value `inicio` of a shared block.
    FilaSQL(std::shared_ptr<const BloqueFilas> bloque, qsizetype inicio)
        : bloque_(std::move(bloque)), inicio_(inicio) {}

    bool contiene(QStringView columna) const { return indice(columna) >= 0; }
    // The value of a column; an invalid QVariant both for NULL and for a column not selected.
    QVariant valor(QStringView columna) const {
        const int i = indice(columna);
        return i < 0 ? QVariant() : bloque_->valores.at(inicio_ + i);
    }
    bool esNulo(QStringView columna) const { return !valor(columna).isValid(); }

    const QStringList& columnas() const { return bloque_->columnas; }

private:
    int indice(QStringView columna) const {
        const QStringList& nombres = bloque_->columnas;
        for (int i = 0; i < nombres.size(); ++i) {
            if (nombres.at(i) == columna)
                return i;
        }
        return -1;
    }

    std::shared_ptr<const BloqueFilas> bloque_;
    qsizetype inicio_ = 0;
};

using FilasSQL = QList<FilaSQL>;
