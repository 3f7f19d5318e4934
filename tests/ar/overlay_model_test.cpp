// The list model of a screen's overlay elements, checked by Qt's model tester: one row announced
// per element added or removed, never a reset; and which picture a tap at a point lands on.
#include "ar/ProyeccionRA.h"
#include "platform/OverlayElement.h"
#include "platform/OverlayModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

OverlayElement* imagen(int i, QObject* dueno) {
    return OverlayElement::picture(QUrl(), QSizeF(24, 24), QString::number(i), QString(), dueno);
}

// A picture placed as the engine places it: its centre at (x + 12 * escala, y), not turned.
OverlayElement* colocada(int i, int x, int y, double escala, QObject* dueno) {
    OverlayElement* e = imagen(i, dueno);
    e->setTransform(ProyeccionRA::transformacion(12, 12, x, y, 0, escala), escala);
    return e;
}

TEST(OverlayModel, EachElementAddedOrRemovedIsOneRowAndNeverAReset) {
    QObject dueno;
    OverlayModel modelo;
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy insertadas(&modelo, &QAbstractItemModel::rowsInserted);
    QSignalSpy quitadas(&modelo, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
    OverlayElement* a = imagen(0, &dueno);
    OverlayElement* texto = OverlayElement::label(QStringLiteral("Arista"), 30, &dueno);
    OverlayElement* b = imagen(1, &dueno);

    for (OverlayElement* e : {a, texto, b, a})
        modelo.add(e);
    modelo.add(nullptr);
    EXPECT_EQ(modelo.elements(), (QList<OverlayElement*>{a, texto, b})) << "bottom first";
    ASSERT_EQ(insertadas.size(), 3) << "adding one already there changes nothing";
    EXPECT_EQ(insertadas[2].at(1).toInt(), 2);
    EXPECT_EQ(insertadas[2].at(2).toInt(), 2);
    EXPECT_EQ(modelo.data(modelo.index(1), OverlayModel::ElementRole).value<QObject*>(), texto);
    EXPECT_EQ(modelo.roleNames().value(OverlayModel::ElementRole), QByteArray("elemento"));

    modelo.remove(texto);
    modelo.remove(texto);
    EXPECT_EQ(modelo.elements(), (QList<OverlayElement*>{a, b}));
    ASSERT_EQ(quitadas.size(), 1);
    EXPECT_EQ(quitadas[0].at(1).toInt(), 1);

    // Deleted by its owner while still shown: it goes with its row.
    delete a;
    EXPECT_EQ(modelo.elements(), (QList<OverlayElement*>{b}));
    EXPECT_EQ(quitadas.size(), 2);
    // Removed first and deleted afterwards: nothing more.
    modelo.remove(b);
    delete b;
    EXPECT_EQ(quitadas.size(), 3);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_TRUE(reinicios.isEmpty());
}

// A new list of elements shown: only the rows of elements that come or go are announced, and an
// element that stays keeps its row, moved when the order asks it.
TEST(OverlayModel, ANewListKeepsTheRowsOfTheElementsThatStay) {
    QObject dueno;
    QList<OverlayElement*> e;
    for (int i = 0; i < 6; ++i)
        e.append(imagen(i, &dueno));
    struct Caso {
        const char* nombre;
        QList<int> antes;
        QList<int> despues;
        int filasInsertadas;
        int filasQuitadas;
        int movidas;
    };
    const Caso casos[] = {
        {"the same", {0, 1, 2, 3}, {0, 1, 2, 3}, 0, 0, 0},
        {"one goes from the middle, one comes at the end", {0, 1, 2, 3}, {0, 2, 3, 4}, 1, 1, 0},
        {"one comes between two that stay", {0, 1, 2}, {0, 4, 1, 2}, 1, 0, 0},
        {"the first two go, two come first", {0, 1, 2, 3}, {4, 5, 2, 3}, 2, 2, 0},
        {"all others", {0, 1, 2}, {3, 4, 5}, 3, 3, 0},
        {"from none", {}, {0, 1}, 2, 0, 0},
        {"to none", {0, 1}, {}, 0, 2, 0},
        {"the order turned", {0, 1, 2}, {2, 1, 0}, 0, 0, 2},
        {"twice the same one", {0, 1}, {1, 1, 0}, 0, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OverlayModel modelo;
        for (int i : c.antes)
            modelo.add(e[i]);
        QAbstractItemModelTester tester(&modelo,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        int insertadas = 0;
        int quitadas = 0;
        QObject::connect(&modelo, &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex&, int a, int b) { insertadas += b - a + 1; });
        QObject::connect(&modelo, &QAbstractItemModel::rowsRemoved,
                         [&](const QModelIndex&, int a, int b) { quitadas += b - a + 1; });
        QSignalSpy movidas(&modelo, &QAbstractItemModel::rowsMoved);
        QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
        QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);

        QList<OverlayElement*> pedidos;
        QList<OverlayElement*> despues;
        for (int i : c.despues) {
            pedidos.append(e[i]);
            if (!despues.contains(e[i]))
                despues.append(e[i]);
        }
        modelo.setElements(pedidos);
        // Element by element: comparing two empty lists trips the sanitizer inside Qt.
        ASSERT_EQ(modelo.rowCount(), despues.size());
        for (int fila = 0; fila < despues.size(); ++fila) {
            EXPECT_EQ(modelo.elements()[fila], despues[fila]);
            EXPECT_EQ(modelo.data(modelo.index(fila), OverlayModel::ElementRole).value<QObject*>(),
                      despues[fila]);
        }
        EXPECT_EQ(insertadas, c.filasInsertadas);
        EXPECT_EQ(quitadas, c.filasQuitadas);
        EXPECT_EQ(movidas.size(), c.movidas);
        EXPECT_TRUE(reinicios.isEmpty());
        EXPECT_TRUE(cambios.isEmpty());
    }

    // One that came with a new list still leaves with its row when its owner deletes it; one
    // that went no longer does anything to the model.
    OverlayModel modelo;
    modelo.add(e[0]);
    modelo.setElements({e[1], e[2]});
    delete e[1];
    EXPECT_EQ(modelo.elements(), (QList<OverlayElement*>{e[2]}));
    QSignalSpy quitadas(&modelo, &QAbstractItemModel::rowsRemoved);
    delete e[0];
    EXPECT_TRUE(quitadas.isEmpty());
    EXPECT_EQ(modelo.elements(), (QList<OverlayElement*>{e[2]}));
}

TEST(OverlayModel, ATapLandsOnThePictureWhoseTargetHoldsItTheNearestCentreFirst) {
    QObject dueno;
    OverlayModel modelo;
    // Far and small (drawn 12 wide, centre at (106, 100)), near and large (48 wide, centre at
    // (224, 100)), and two 10 apart whose targets overlap (centres at (112, 300), (122, 300)).
    OverlayElement* pequena = colocada(0, 100, 100, 0.5, &dueno);
    OverlayElement* grande = colocada(1, 200, 100, 2, &dueno);
    OverlayElement* izquierda = colocada(2, 100, 300, 1, &dueno);
    OverlayElement* derecha = colocada(3, 110, 300, 1, &dueno);
    OverlayElement* texto = OverlayElement::label(QStringLiteral("Yo"), 30, &dueno);
    texto->setTransform(ProyeccionRA::transformacion(texto->naturalWidth() / 2,
                                                     texto->naturalHeight() / 2, 100, 100, 0, 1, 5),
                        1);
    for (OverlayElement* e : {pequena, grande, izquierda, derecha, texto})
        modelo.add(e);

    struct Caso {
        QPointF punto;
        OverlayElement* esperado;
    };
    const Caso casos[] = {
        {{106, 100}, pequena},
        {{106 + 23.5, 100 - 23.5}, pequena}, // a finger's 48 around the centre, not its 12
        {{106 + 24.5, 100}, nullptr},
        {{224 - 23.5, 100 + 23.5}, grande},
        {{224 + 24.5, 100}, nullptr}, // the drawn picture is no larger than the finger
        {{116.9, 300}, izquierda},
        {{117.1, 300}, derecha},
        {{90, 300}, izquierda},
        {{145, 300}, derecha},
        {{117, 330}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.punto.x()).arg(c.punto.y()).toStdString());
        EXPECT_EQ(modelo.pictureAt(c.punto, 48), c.esperado);
    }
    // The label over the small picture takes nothing; a picture without a place takes nothing.
    EXPECT_EQ(modelo.pictureAt(texto->transform().map(QPointF(texto->naturalWidth() - 2, 10)), 48),
              nullptr);
    pequena->setShown(false);
    EXPECT_EQ(modelo.pictureAt({106, 100}, 48), nullptr);
}

} // namespace
