#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

// One value of a result as the engine gave it: integers and reals in place, text (UTF-8) and
// blobs as a stretch of the block's bytes. No allocation per value on the worker, which is the
// critical path of the start; a value becomes a QString or a QVariant only when a handler asks.
struct CeldaSQL {
    enum Tipo : quint8 { Nulo, Entero, Real, Texto, Blob };
    union {
        qint64 entero;
        double real;
        qint64 inicio; // of its bytes, for text and blobs
    };
    quint32 bytes;
    Tipo tipo;
};

// The values of one result: the column names once, and every value of every row one after the
// other, so that the rows of a result share a single allocation instead of one each. Rows made
// by hand from values of their own keep those values as given, in `propias`.
struct BloqueFilas {
    QStringList columnas;
    std::vector<CeldaSQL> celdas; // row after row, columnas.size() values each
    QByteArray bytes;             // the text and blob values, one after the other
    QVector<QVariant> propias;

    QVariant variante(qsizetype i) const {
        if (celdas.empty())
            return propias.at(i);
        const CeldaSQL& c = celdas[std::size_t(i)];
        switch (c.tipo) {
        case CeldaSQL::Entero:
            return QVariant::fromValue<qint64>(c.entero);
        case CeldaSQL::Real:
            return QVariant::fromValue<double>(c.real);
        case CeldaSQL::Texto:
            return QString::fromUtf8(bytes.constData() + c.inicio, c.bytes);
        case CeldaSQL::Blob:
            return QByteArray(bytes.constData() + c.inicio, c.bytes);
        case CeldaSQL::Nulo:
            break;
        }
        return QVariant();
    }
};

// One result row, addressed by the bare column name or its alias. SQL NULL is an invalid
// QVariant, distinct from the integer 0 and from the empty text; integers arrive as qint64,
// reals as double, text as QString and blobs as QByteArray.
class FilaSQL {
public:
    // A row with values of its own.
    FilaSQL(std::shared_ptr<const QStringList> columnas, QVector<QVariant> valores)
        : bloque_(std::make_shared<const BloqueFilas>(
              BloqueFilas{*columnas, {}, {}, std::move(valores)})) {}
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
        const QStringList& nombres = bloque_->columnas;
        for (int i = 0; i < nombres.size(); ++i) {
            if (nombres.at(i) == columna)
                return i;
        }
        return -1;
    }
    QVariant valorEn(int i) const { return i < 0 ? QVariant() : bloque_->variante(inicio_ + i); }
    bool esNuloEn(int i) const {
        if (i < 0)
            return true;
        if (bloque_->celdas.empty())
            return !bloque_->propias.at(inicio_ + i).isValid();
        return bloque_->celdas[std::size_t(inicio_ + i)].tipo == CeldaSQL::Nulo;
    }
    qint64 enteroEn(int i) const {
        if (i >= 0 && !bloque_->celdas.empty()) {
            const CeldaSQL& c = bloque_->celdas[std::size_t(inicio_ + i)];
            if (c.tipo == CeldaSQL::Entero)
                return c.entero;
            if (c.tipo == CeldaSQL::Nulo)
                return 0;
        }
        return valorEn(i).toLongLong();
    }
    double realEn(int i) const {
        if (i >= 0 && !bloque_->celdas.empty()) {
            const CeldaSQL& c = bloque_->celdas[std::size_t(inicio_ + i)];
            if (c.tipo == CeldaSQL::Real)
                return c.real;
            if (c.tipo == CeldaSQL::Entero)
                return double(c.entero);
            if (c.tipo == CeldaSQL::Nulo)
                return 0;
        }
        return valorEn(i).toDouble();
    }
    // valorEn(i).toString(), without the QVariant when the engine gave text or NULL.
    QString textoEn(int i) const {
        if (i >= 0 && !bloque_->celdas.empty()) {
            const CeldaSQL& c = bloque_->celdas[std::size_t(inicio_ + i)];
            if (c.tipo == CeldaSQL::Texto)
                return QString::fromUtf8(bloque_->bytes.constData() + c.inicio, c.bytes);
            if (c.tipo == CeldaSQL::Nulo)
                return QString();
        }
        return valorEn(i).toString();
    }

    const QStringList& columnas() const { return bloque_->columnas; }

private:
    std::shared_ptr<const BloqueFilas> bloque_;
    qsizetype inicio_ = 0;
};

using FilasSQL = QList<FilaSQL>;
