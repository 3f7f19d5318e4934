#include "guia/TextosLargos.h"

#include "storage/ConsultaSQL.h"
#include "storage/FilaSQL.h"

namespace guia {

namespace {

QString identificador(const QString& nombre) {
    return QLatin1Char('"') + QString(nombre).replace(u'"', QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The column whose value names a row in a report: what an author looks the row up by.
QString claveDe(const FilasSQL& columnas) {
    QString primaria;
    for (const FilaSQL& c : columnas) {
        const QString nombre = c.valor(u"name").toString();
        if (nombre == QLatin1String("id"))
            return nombre;
        if (c.valor(u"pk").toInt() == 1)
            primaria = nombre;
    }
    return primaria.isEmpty() ? QStringLiteral("rowid") : primaria;
}

void pedirDeLaColumna(const QString& tabla, const QString& clave, const QString& columna,
                      QList<TextoLargo>& destino) {
    const QString valor = identificador(columna);
    // Measured as stored: a text's bytes, without decoding it.
    const QString bytes = QStringLiteral("length(CAST(%1 AS BLOB))").arg(valor);
    ConsultaSQL(QStringLiteral("SELECT %1 AS fila, %2 AS bytes FROM main.%3 "
                               "WHERE typeof(%4)='text' AND %2>%5 ORDER BY 1")
                    .arg(identificador(clave), bytes, identificador(tabla), valor)
                    .arg(kTextoLargo),
                ConsultaSQL::soloFilas([tabla, clave, columna, &destino](const FilasSQL& filas) {
                    for (const FilaSQL& f : filas)
                        destino.append({tabla, clave, f.valor(u"fila").toString(), columna,
                                        f.valor(u"bytes").toLongLong()});
                }));
}

void pedirDeLaTabla(const QString& tabla, QList<TextoLargo>& destino) {
    ConsultaSQL(QStringLiteral("PRAGMA main.table_info(%1)").arg(identificador(tabla)),
                ConsultaSQL::soloFilas([tabla, &destino](const FilasSQL& columnas) {
                    const QString clave = claveDe(columnas);
                    for (const FilaSQL& c : columnas)
                        pedirDeLaColumna(tabla, clave, c.valor(u"name").toString(), destino);
                }));
}

} // namespace

void pedirTextosLargos(QList<TextoLargo>& destino) {
    // Virtual tables may need a module this engine lacks; their contents live in shadow tables,
    // which are plain tables and are read.
    ConsultaSQL(QStringLiteral("SELECT name FROM main.sqlite_schema WHERE type='table' AND name "
                               "NOT LIKE 'sqlite_%' AND sql NOT LIKE 'CREATE VIRTUAL%' "
                               "ORDER BY rowid"),
                ConsultaSQL::soloFilas([&destino](const FilasSQL& tablas) {
                    for (const FilaSQL& t : tablas)
                        pedirDeLaTabla(t.valor(u"name").toString(), destino);
                }));
}

} // namespace guia
