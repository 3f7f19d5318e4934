#pragma once

#include "storage/BloqueFilas.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// One result row, addressed by the bare column name or its alias. SQL NULL is an invalid
// QVariant, distinct from the integer 0 and from the empty text; integers arrive as qint64,
// reals as double, text as QString and blobs as QByteArray.
class FilaSQL {
public:
    // A row with values of its own.
    FilaSQL(std::shared_ptr<const QStringList> columnas, QVector<QVariant> valores)
        : bloque_(std::make_shared<const BloqueFilas>(*columnas, std::move(valores))) {}
    // The row that starts at value `inicio` of a shared block.
    FilaSQL(std::shared_ptr<const BloqueFilas> bloque, qsizetype inicio)
        : bloque_(std::move(bloque)), inicio_(inicio) {}

    bool contiene(QStringView columna) const { return indice(columna) >= 0; }
    // The value of a column; an invalid QVariant both for NULL and for a column not selected.
    QVariant valor(QStringView columna) const { return valorEn(indice(columna)); }
    bool esNulo(QStringView columna) const { return esNuloEn(indice(columna)); }
    // A column read as an integer, as valor(columna).toLongLong() reads it, without the QVariant
    // when the engine gave an integer.
    qint64 entero(QStringView columna) const { return enteroEn(indice(columna)); }
    // A column read as a real, as valor(columna).toDouble() reads it.
    double real(QStringView columna) const { return realEn(indice(columna)); }

    // The same reads by the column's position (indice), for a handler that reads many rows of
    // one result and looks each name up once; -1 reads as a column not selected.
    int indice(QStringView columna) const {
        const QStringList& nombres = bloque_->columnas();
        for (int i = 0; i < nombres.size(); ++i) {
            if (nombres.at(i) == columna)
                return i;
        }
        return -1;
    }
    QVariant valorEn(int i) const { return i < 0 ? QVariant() : bloque_->variante(inicio_ + i); }
    bool esNuloEn(int i) const { return i < 0 || bloque_->esNulo(inicio_ + i); }
    qint64 enteroEn(int i) const { return i < 0 ? 0 : bloque_->entero(inicio_ + i); }
    double realEn(int i) const { return i < 0 ? 0 : bloque_->real(inicio_ + i); }
    // valorEn(i).toString(), without the QVariant when the engine gave text or NULL.
    QString textoEn(int i) const { return i < 0 ? QString() : bloque_->texto(inicio_ + i); }

    const QStringList& columnas() const { return bloque_->columnas(); }

private:
    std::shared_ptr<const BloqueFilas> bloque_;
    qsizetype inicio_ = 0;
};

using FilasSQL = QList<FilaSQL>;
