// The observable list that holds the model's objects.
#include "model/ListaObjetos.h"

#include "platform/ScreenDataHold.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<QObject> objeto(const char* nombre) {
    auto o = std::make_unique<QObject>();
    o->setObjectName(QString::fromLatin1(nombre));
    return o;
}

QStringList nombres(const ListaObjetos& l) {
    QStringList n;
    for (int i = 0; i < l.rowCount(); ++i)
        n << l.data(l.index(i), ListaObjetos::ObjetoRole).value<QObject*>()->objectName();
    return n;
}

TEST(ListaObjetos, AnunciaInsercionesYBorradosYSeQuedaConLoQueGuarda) {
    ListaObjetos lista;
    QAbstractItemModelTester tester(&lista, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy insertadas(&lista, &QAbstractItemModel::rowsInserted);
    QSignalSpy quitadas(&lista, &QAbstractItemModel::rowsRemoved);
    QSignalSpy cuenta(&lista, &ListaObjetos::countChanged);

    lista.append(objeto("b"));
    lista.insert(0, objeto("a"));
    lista.insert(99, objeto("c")); // past the end: appended
    lista.append(nullptr);         // nothing to hold
    EXPECT_EQ(nombres(lista), (QStringList{"a", "b", "c"}));
    ASSERT_EQ(insertadas.count(), 3);
    EXPECT_EQ(insertadas.at(0).at(1).toInt(), 0);
    EXPECT_EQ(insertadas.at(1).at(1).toInt(), 0);
    EXPECT_EQ(insertadas.at(2).at(1).toInt(), 2);
    EXPECT_EQ(lista.at(1)->parent(), &lista);
    EXPECT_EQ(lista.roleNames().value(ListaObjetos::ObjetoRole), QByteArray("objeto"));

    QPointer<QObject> b = lista.at(1);
    lista.removeAt(1);
    lista.removeAt(5);
    EXPECT_EQ(nombres(lista), (QStringList{"a", "c"}));
    ASSERT_EQ(quitadas.count(), 1);
    // Still alive for the rest of the event that removed it, then deleted.
    EXPECT_FALSE(b.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());

    QPointer<QObject> a = lista.at(0);
    lista.clear();
    lista.clear();
    EXPECT_TRUE(lista.isEmpty());
    ASSERT_EQ(quitadas.count(), 2);
    EXPECT_EQ(quitadas.at(1).at(1).toInt(), 0);
    EXPECT_EQ(quitadas.at(1).at(2).toInt(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(cuenta.count(), 5);
    EXPECT_EQ(lista.at(0), nullptr);
}

// A lot handed in at once is one insertion after what the list holds; emptied, the objects live
// to the end of the event, then go, except one a screen still holds, which goes when released.
TEST(ListaObjetos, UnLoteEntraDeUnaVezYAlVaciarseSoloQuedaLoQueUnaPantallaGuarda) {
    ListaObjetos lista;
    QAbstractItemModelTester tester(&lista, QAbstractItemModelTester::FailureReportingMode::Fatal);
    lista.append(objeto("a"));
    QSignalSpy insertadas(&lista, &QAbstractItemModel::rowsInserted);
    QSignalSpy cuenta(&lista, &ListaObjetos::countChanged);

    std::vector<std::unique_ptr<QObject>> lote;
    lote.push_back(objeto("b"));
    lote.push_back(nullptr);
    lote.push_back(objeto("c"));
    lote.push_back(objeto("d"));
    lista.append(std::move(lote));
    EXPECT_EQ(nombres(lista), (QStringList{"a", "b", "c", "d"}));
    ASSERT_EQ(insertadas.count(), 1);
    EXPECT_EQ(insertadas.at(0).at(1).toInt(), 1);
    EXPECT_EQ(insertadas.at(0).at(2).toInt(), 3);
    EXPECT_EQ(cuenta.count(), 1);
    EXPECT_EQ(lista.at(3)->parent(), &lista);
    lista.append(std::vector<std::unique_ptr<QObject>>{});
    EXPECT_EQ(insertadas.count(), 1);
    EXPECT_EQ(cuenta.count(), 1);

    QList<QPointer<QObject>> vivos;
    for (QObject* o : lista.objetos())
        vivos << o;
    ScreenDataHold::hold(vivos[2]);
    lista.clear();
    for (const QPointer<QObject>& o : vivos)
        EXPECT_FALSE(o.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivos[0].isNull());
    EXPECT_TRUE(vivos[1].isNull());
    EXPECT_FALSE(vivos[2].isNull());
    EXPECT_TRUE(vivos[3].isNull());
    ScreenDataHold::release(vivos[2]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivos[2].isNull());
}

// Emptied twice within one event, as two searches started at once empty their results: both
// batches go at the end of the event, every object once; a list deleted first takes its waiting
// batches with it.
TEST(ListaObjetos, DosVaciadosEnUnMismoEventoSeVanAlTerminarYConLaLista) {
    for (const bool listaAntes : {false, true}) {
        SCOPED_TRACE(listaAntes ? "the list deleted first" : "the list lives on");
        auto lista = std::make_unique<ListaObjetos>();
        QList<QPointer<QObject>> vivos;
        for (const char* tanda : {"primera", "segunda"}) {
            std::vector<std::unique_ptr<QObject>> lote;
            for (int i = 0; i < 3; ++i)
                lote.push_back(objeto(tanda));
            for (const auto& o : lote)
                vivos << o.get();
            lista->append(std::move(lote));
            lista->clear();
        }
        lista->append(objeto("queda"));
        for (const QPointer<QObject>& o : vivos)
            EXPECT_FALSE(o.isNull());
        if (listaAntes)
            lista.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QObject>& o : vivos)
            EXPECT_TRUE(o.isNull());
        if (lista) {
            EXPECT_EQ(nombres(*lista), QStringList{"queda"});
        }
    }
}

// Objects made as children of a holder while an answer comes in: the list takes the holder, and
// the holder goes once its last object has gone, also when a screen keeps one of them. Handed in
// with an object that is not its child, the list gives each object its own parent instead.
TEST(ListaObjetos, UnGrupoEntraConSusObjetosYSeVaConElUltimo) {
    for (const bool conSuelto : {false, true}) {
        SCOPED_TRACE(conSuelto ? "with an object that is not the holder's" : "its objects only");
        ListaObjetos lista;
        QAbstractItemModelTester tester(&lista,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy insertadas(&lista, &QAbstractItemModel::rowsInserted);
        auto grupo = std::make_unique<GrupoObjetos>();
        QPointer<GrupoObjetos> vigilado = grupo.get();
        std::vector<std::unique_ptr<QObject>> lote;
        for (const char* nombre : {"a", "b", "c"}) {
            lote.push_back(objeto(nombre));
            lote.back()->setParent(grupo.get());
        }
        if (conSuelto)
            lote.push_back(objeto("suelto"));
        QList<QPointer<QObject>> vivos;
        for (const auto& o : lote)
            vivos << o.get();

        lista.append(std::move(grupo), std::move(lote));
        EXPECT_EQ(nombres(lista).join(QLatin1Char(' ')),
                  QLatin1String(conSuelto ? "a b c suelto" : "a b c"));
        EXPECT_EQ(insertadas.count(), 1);
        if (conSuelto) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(vigilado.isNull());
            for (const QPointer<QObject>& o : vivos)
                EXPECT_EQ(o->parent(), &lista);
        } else {
            ASSERT_FALSE(vigilado.isNull());
            EXPECT_EQ(vigilado->parent(), &lista);
            for (const QPointer<QObject>& o : vivos)
                EXPECT_EQ(o->parent(), vigilado.data());
        }

        ScreenDataHold::hold(vivos[1]);
        lista.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (qsizetype i = 0; i < vivos.size(); ++i)
            EXPECT_EQ(vivos[i].isNull(), i != 1) << i;
        EXPECT_TRUE(vigilado.isNull()) << "an emptied holder stays behind in the list";
        EXPECT_TRUE(lista.children().isEmpty());
        ScreenDataHold::release(vivos[1]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vivos[1].isNull());
    }
}

} // namespace
