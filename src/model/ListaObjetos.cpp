#include "model/ListaObjetos.h"

#include "platform/ScreenDataHold.h"

#include <QChildEvent>

#include <utility>

// The objects of one emptying, deleted together when it is deleted, oldest first. They stay the
// children of the list (or of a holder it took) until then and leave that list of children from
// the front, one after the other. Moved out one by one to another parent instead, each would leave
// from behind the objects before it (a batch still waiting, say), and every removal would shift the
// rest: a search emptied twice in one event took seconds over 300,000 routes.
class ListaObjetos::Lote : public QObject {
public:
    Lote(ListaObjetos* lista, QList<QObject*> objetos)
        : QObject(lista), lista_(lista), objetos_(std::move(objetos)) {
        lista_->lotes_.push_back(this);
    }
    ~Lote() override {
        std::erase(lista_->lotes_, this);
        qDeleteAll(objetos_);
    }

private:
    ListaObjetos* lista_;
    QList<QObject*> objetos_;
};

void GrupoObjetos::childEvent(QChildEvent* evento) {
    // Before a list takes it, its maker deletes it; an object that leaves it then is no signal.
    if (evento->removed() && parent() && children().isEmpty())
        deleteLater();
}

ListaObjetos::ListaObjetos(QObject* parent) : QAbstractListModel(parent) {}

// Before the children go: a batch deletes its objects itself, which are children too.
ListaObjetos::~ListaObjetos() {
    while (!lotes_.empty())
        delete lotes_.back();
}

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

void ListaObjetos::adoptar(QList<QObject*> sueltos, std::unique_ptr<GrupoObjetos> grupo) {
    if (sueltos.isEmpty())
        return;
    const int desde = size();
    beginInsertRows(QModelIndex(), desde, desde + int(sueltos.size()) - 1);
    // As many children as objects: all of them are its children, as its maker promised, and
    // none is looked at (reading each object's parent cost 4 ms over 300,000 routes, one cache
    // miss after another). Otherwise each is given the list as its parent before the holder goes.
    if (grupo && grupo->children().size() == sueltos.size()) {
        grupo.release()->setParent(this);
    } else {
        for (QObject* o : sueltos)
            o->setParent(this);
    }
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
    // The ones no screen holds go together, deleted later, at the moment each of them would
    // have been: one deferred deletion instead of one per object.
    QList<QObject*> sinPantalla;
    sinPantalla.reserve(quitados.size());
    for (QObject* o : quitados) {
        if (ScreenDataHold::isHeld(o))
            ScreenDataHold::discard(o);
        else
            sinPantalla.append(o);
    }
    if (!sinPantalla.isEmpty())
        (new Lote(this, std::move(sinPantalla)))->deleteLater();
    emit countChanged();
}
