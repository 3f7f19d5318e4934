/*
 * Cuts a long text into pieces and serves them as rows of a list model. parte() computes each cut
 * as offsets, setTexto() keeps the text with its first piece, and leerMas() adds one row from
 * where the last piece ended. data() copies a piece out of the text only when a row is asked for,
 * so texto_ and the offsets must always change together.
 */
#include "views/TextoPorPartes.h"

TextoPorPartes::TextoPorPartes(QObject* parent) : QAbstractListModel(parent) {}

TextoPorPartes::Parte TextoPorPartes::parte(const QString& texto, qsizetype inicio) {
    const qsizetype resto = texto.size() - inicio;
    if (resto <= kLargoParte)
        return {inicio, resto, texto.size()};
    // A cut in the first half would leave a short piece before the button for more.
    const qsizetype desde = inicio + kLargoParte / 2;
    // From 0, desde is 1000 and hasta 2000. A line break at 1500 gives a piece of 1500 characters
    // and the next starts at 1501; one at 900 is too early, so spaces are tried.
    const qsizetype hasta = inicio + kLargoParte;
    for (const QChar separador : {QChar(u'\n'), QChar(u' ')}) {
        const qsizetype corte = texto.lastIndexOf(separador, hasta);
        if (corte < desde)
            continue;
        // A line of a Windows text ends in "\r\n"; both stay out of the piece.
        const qsizetype fin = corte > inicio && texto.at(corte - 1) == u'\r' ? corte - 1 : corte;
        return {inicio, fin - inicio, corte + 1};
    }
    qsizetype corte = hasta;
    if (texto.at(corte - 1).isHighSurrogate())
        --corte;
    return {inicio, corte - inicio, corte};
}

void TextoPorPartes::setTexto(const QString& texto) {
    // Both states are read before the text changes, so that the signals go out only on a real
    // difference.
    const bool habiaMas = hayMas();
    const bool estabaVacio = vacio();
    beginResetModel();
    texto_ = texto;
    partes_.clear();
    siguiente_ = 0;
    if (!texto_.isEmpty()) {
        partes_.append(parte(texto_, 0));
        siguiente_ = partes_.last().siguiente;
    }
    endResetModel();
    if (hayMas() != habiaMas)
        emit hayMasChanged();
    if (vacio() != estabaVacio)
        emit vacioChanged();
}

void TextoPorPartes::leerMas() {
    if (!hayMas())
        return;
    const int fila = int(partes_.size());
    beginInsertRows(QModelIndex(), fila, fila);
    partes_.append(parte(texto_, siguiente_));
    siguiente_ = partes_.last().siguiente;
    endInsertRows();
    if (!hayMas())
        emit hayMasChanged();
}

int TextoPorPartes::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(partes_.size());
}

QVariant TextoPorPartes::data(const QModelIndex& index, int role) const {
    if (role != ParteRole || !index.isValid() || index.row() >= partes_.size())
        return {};
    const Parte& p = partes_.at(index.row());
    return texto_.mid(p.inicio, p.largo);
}

QHash<int, QByteArray> TextoPorPartes::roleNames() const {
    return {{ParteRole, "parte"}};
}
