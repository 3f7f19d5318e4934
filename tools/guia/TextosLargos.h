#pragma once

#include <QList>
#include <QString>

namespace guia {

// A text of the guide too long for a screen to show at once: the school screen shows it in
// pieces and the rows and labels cut it, but an author most likely did not mean it.
struct TextoLargo {
    QString tabla;
    // The column that names the row (the table's id, else its key, else rowid) and its value.
    QString clave;
    QString fila;
    QString columna;
    long long bytes = 0;
};

// The size in bytes (of UTF-8) above which a text is reported.
constexpr long long kTextoLargo = 100 * 1024;

// Asks, through the app's connection, for every text value of the guide's tables longer than
// kTextoLargo; the answers are appended to `destino` as they come, in table, column and row
// order. The caller waits for the statements to end.
void pedirTextosLargos(QList<TextoLargo>& destino);

} // namespace guia
