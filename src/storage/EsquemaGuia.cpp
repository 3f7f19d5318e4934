#include "storage/EsquemaGuia.h"

#include <QSet>

#include <sqlite3.h>

namespace esquemaGuia {

const QList<Tabla>& tablasLeidas() {
    // A table read with "SELECT *" whose column is missing would not fail: its rows would
    // simply lack the column, and the app would read 0 or the empty text in its place.
    static const QList<Tabla> tablas = {
        {"escuelas", {"id", "nombre", "descripcion"}},
        {"parkings",
         {"id", "idEscuela", "nombre", "longitud", "latitud", "altitud", "precisionHor"}},
        {"sectores",
         {"id", "idEscuela", "nombre", "longitud", "latitud", "altitud", "precisionHor"}},
        {"vias",
         {"id", "idSector", "nombre", "nivel", "longitudVia", "numero", "longitud", "latitud",
          "altitud", "precisionHor"}},
        {"recorridos", {"id", "idParking", "idSectorInicio", "idSector", "invertido"}},
        {"puntosRecorrido",
         {"id", "idRecorrido", "longitud", "latitud", "altitud", "precisionHor"}},
    };
    return tablas;
}

int leerFaltas(sqlite3* conexion, QList<Falta>* faltas) {
    sqlite3_stmt* sentencia = nullptr;
    int rc = sqlite3_prepare_v2(conexion, "SELECT name FROM pragma_table_info(?1, 'main')", -1,
                                &sentencia, nullptr);
    for (const Tabla& t : tablasLeidas()) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            break;
        rc = sqlite3_bind_text(sentencia, 1, t.nombre, -1, SQLITE_STATIC);
        // The engine finds a table whatever the case of its name, but a row is keyed by the
        // column's name as the guide declares it and read by the exact name: "Latitud" would
        // be read as no latitude at all, so it counts as missing.
        QSet<QString> hay;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(sentencia);
            if (rc == SQLITE_ROW)
                hay.insert(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(sentencia, 0))));
        }
        sqlite3_reset(sentencia);
        if (rc != SQLITE_DONE)
            break;
        const QString tabla = QString::fromLatin1(t.nombre);
        if (hay.isEmpty()) {
            faltas->append({tabla, QString()});
            continue;
        }
        for (const QString& columna : t.columnas) {
            if (!hay.contains(columna))
                faltas->append({tabla, columna});
        }
    }
    sqlite3_finalize(sentencia);
    return rc;
}

QString detalle(const QList<Falta>& faltas) {
    QStringList partes;
    for (const Falta& f : faltas) {
        partes << (f.columna.isEmpty()
                       ? QStringLiteral("falta la tabla %1").arg(f.tabla)
                       : QStringLiteral("falta la columna %1.%2").arg(f.tabla, f.columna));
    }
    return partes.join(QStringLiteral("; "));
}

namespace {

// "a", "a y b", "a, b y c".
QString enumerar(const QStringList& partes) {
    if (partes.size() < 2)
        return partes.value(0);
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") +
           partes.last();
}

} // namespace

QString aviso(const QList<Falta>& faltas) {
    // One part per table, in the order of the list: the table, or its missing columns.
    QStringList partes;
    bool varias = false;
    for (qsizetype i = 0; i < faltas.size();) {
        const QString& tabla = faltas.at(i).tabla;
        QStringList columnas;
        for (; i < faltas.size() && faltas.at(i).tabla == tabla; ++i) {
            if (!faltas.at(i).columna.isEmpty())
                columnas << faltas.at(i).columna;
        }
        if (columnas.isEmpty()) {
            partes << QStringLiteral("la tabla %1").arg(tabla);
        } else if (columnas.size() == 1) {
            partes << QStringLiteral("la columna %1 de la tabla %2").arg(columnas.first(), tabla);
        } else {
            partes
                << QStringLiteral("las columnas %1 de la tabla %2").arg(enumerar(columnas), tabla);
            varias = true;
        }
    }
    varias = varias || partes.size() > 1;
    return QStringLiteral("La guía está dañada: ") +
           (varias ? QStringLiteral("faltan ") : QStringLiteral("falta ")) + enumerar(partes) +
           QStringLiteral(".");
}

} // namespace esquemaGuia
