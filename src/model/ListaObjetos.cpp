#include "model/ListaObjetos.h"

#include "platform/ScreenDataHold.h"

#include <utility>

ListaObjetos::ListaObjetos(QObject* parent) : QAbstractListModel(parent) {}

int ListaObjetos::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : objetos_.size();
}

QVariant ListaObjetos::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != ObjetoRole)
        return {};
    return QVariant::fromValue(objetos_.at(index.row()));
}

QHash<int, QByteArray> ListaObjetos::roleNames() const {
    return {{ObjetoRole, "objeto"}};
}

int ListaObjetos::indexOf(const QObject* objeto) const {
    return objetos_.indexOf(const_cast<QObject*>(objeto));
}

void ListaObjetos::append(std::unique_ptr<QObject> objeto) {
    insert(size(), std::move(objeto));
}

void ListaObjetos::insert(int i, std::unique_ptr<QObject> objeto) {
    if (!objeto)
        return;
    i = qBound(0, i, size());
    beginInsertRows(QModelIndex(), i, i);
    objeto->setParent(this);
    objetos_.insert(i, objeto.release());
    endInsertRows();
    emit countChanged();
}

void ListaObjetos::adoptar(QList<QObject*> sueltos) {
    if (sueltos.isEmpty())
        return;
    const int desde = size();
    beginInsertRows(QModelIndex(), desde, desde + int(sueltos.size()) - 1);
    for (QObject* o : sueltos)
        o->setParent(this);
    objetos_.append(sueltos);
    endInsertRows();
    emit countChanged();
}

void ListaObjetos::removeAt(int i) {
    if (i < 0 || i >= size())
        return;
    beginRemoveRows(QModelIndex(), i, i);
    QObject* quitado = objetos_.takeAt(i);
    endRemoveRows();
    ScreenDataHold::discard(quitado);
    emit countChanged();
}

void ListaObjetos::clear() {
    if (objetos_.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, size() - 1);
    const QList<QObject*> quitados = std::exchange(objetos_, {});
    endRemoveRows();
    // The ones no screen holds go together under one object deleted later, at the moment each
    // of them would have been: one deferred deletion instead of one per object.
    QObject* lote = nullptr;
    for (QObject* o : quitados) {
        if (ScreenDataHold::isHeld(o)) {
            ScreenDataHold::discard(o);
            continue;
        }
        if (!lote)
            lote = new QObject(this);
        o->setParent(lote);
    }
    if (lote)
        lote->deleteLater();
    emit countChanged();
}
