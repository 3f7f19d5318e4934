#include "views/VolcadoObjetos.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A window with an item of every kind a driver must or must not be told about: seen, with a
// text that holds a tab and takes no input, hidden, transparent, cut off by a clipping parent,
// inside one, and beyond the window's edge.
const char* const kEscena = R"(
import QtQuick
Window {
    width: 200; height: 100
    Rectangle { objectName: "visto"; x: 10; y: 20; width: 30; height: 40 }
    Text { objectName: "texto"; x: 50; width: 40; height: 20; text: "Hola\tmundo"; enabled: false }
    Rectangle { objectName: "oculto"; visible: false; width: 10; height: 10 }
    Rectangle { objectName: "transparente"; opacity: 0; width: 10; height: 10 }
    Item {
        clip: true; x: 100; width: 50; height: 50
        Rectangle { objectName: "recortado"; x: 60; width: 20; height: 20 }
        Rectangle { objectName: "dentro"; x: 5; y: 5; width: 20; height: 20 }
    }
    Rectangle { objectName: "fuera"; x: 300; width: 20; height: 20 }
}
)";

TEST(VolcadoObjetos, NamesWhatAUserCanSeeAtItsPlaceOnTheScreenAndWritesItWhole) {
    QQmlEngine motor;
    QQmlComponent componente(&motor);
    componente.setData(kEscena, QUrl());
    std::unique_ptr<QObject> raiz(componente.create());
    auto* ventana = qobject_cast<QQuickWindow*>(raiz.get());
    ASSERT_NE(ventana, nullptr) << qPrintable(componente.errorString());
    ventana->setPosition(7, 9);
    QObject pantalla;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("volcado.txt"));
    auto* volcado = new VolcadoObjetos(ventana, ruta, [&pantalla] { return &pantalla; });

    const QString esperado = QStringLiteral("ventana\t7\t9\t200\t100\n"
                                            "pantalla\tQObject\n"
                                            "objeto\tvisto\t17\t29\t30\t40\t1\t\n"
                                            "objeto\ttexto\t57\t9\t40\t20\t0\tHola mundo\n"
                                            "objeto\tdentro\t112\t14\t20\t20\t1\t\n");
    EXPECT_EQ(volcado->texto(), esperado);
    ASSERT_TRUE(volcado->volcar());
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()), esperado);
    // Nothing is left beside it: the file is replaced whole, never written in place.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("volcado.txt")});

    auto* sinCarpeta =
        new VolcadoObjetos(ventana, dir.filePath(QStringLiteral("no/hay/carpeta.txt")),
                           [&pantalla] { return &pantalla; });
    EXPECT_FALSE(sinCarpeta->volcar());
}

} // namespace
