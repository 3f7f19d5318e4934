#pragma once

#include <QAbstractListModel>
#include <QList>

#include <memory>
#include <vector>

// Objects made while a long answer is still coming in, children of this holder from the moment
// they are made. A list that takes them takes the holder as its child, not each object in turn:
// giving 300,000 objects a new parent one by one took a search's handler 10 ms after the last
// row. Once taken, the holder goes as soon as its last object has left it (deleted, or handed to
// another parent); until then whoever made it owns it.
class GrupoObjetos : public QObject {
    Q_OBJECT

protected:
    void childEvent(QChildEvent* evento) override;
};

// An observable ordered list of model objects, shown by the screens as a list model whose one
// role, "objeto", is the object itself. The list owns what it holds: an object appended becomes
// its child (or stays the child of a holder the list takes, see GrupoObjetos), and a removed
// object is deleted once the event that removed it has finished, so a handler or a delegate that
// still holds it during that event is not left dangling; an object that a view stack entry keeps
// as its data lives on until that entry is gone.
class ListaObjetos : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ size NOTIFY countChanged)

public:
    enum Roles { ObjetoRole = Qt::UserRole + 1 };

    explicit ListaObjetos(QObject* parent = nullptr);
    ~ListaObjetos() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int size() const { return objetos_.size(); }
    bool isEmpty() const { return objetos_.isEmpty(); }
    Q_INVOKABLE QObject* at(int i) const { return objetos_.value(i); }
    template <class T> T* en(int i) const { return qobject_cast<T*>(at(i)); }
    const QList<QObject*>& objetos() const { return objetos_; }
    int indexOf(const QObject* objeto) const;

    void append(std::unique_ptr<QObject> objeto);
    // Appends them all, in their order, as one insertion and one change of count: a search
    // hands in hundreds of thousands of routes at once.
    template <class T> void append(std::vector<std::unique_ptr<T>> objetos) {
        append(std::unique_ptr<GrupoObjetos>(), std::move(objetos));
    }
    // The same, for objects that are children of `grupo`: the list takes the holder instead of
    // giving each object a parent of its own. The holder's children must be these objects and
    // no others; when their number differs, every object is given the list as its parent, as
    // above, and the holder goes.
    template <class T>
    void append(std::unique_ptr<GrupoObjetos> grupo, std::vector<std::unique_ptr<T>> objetos) {
        QList<QObject*> sueltos;
        sueltos.reserve(qsizetype(objetos.size()));
        for (auto& o : objetos) {
            if (o)
                sueltos.append(o.release());
        }
        adoptar(std::move(sueltos), std::move(grupo));
    }
    void insert(int i, std::unique_ptr<QObject> objeto);
    void removeAt(int i);
    void clear();

signals:
    void countChanged();

private:
    class Lote;
    void adoptar(QList<QObject*> sueltos, std::unique_ptr<GrupoObjetos> grupo);

    QList<QObject*> objetos_;
    std::vector<Lote*> lotes_; // emptied out, waiting for the end of their event
};
