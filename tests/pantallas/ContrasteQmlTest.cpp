/*
 * Checks the colours of the QML style without opening a window: the test loads the style through a
 * small inline QML object, reads its colours by property name and compares the contrast of each
 * listed pair with that pair's minimum. A pair that falls short is reported by name and the rest
 * are still checked.
 */
#include "GuiaDemo.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Outdoors the screen fights the sun: every text colour of the style reaches 4.5:1 on every
// ground it is drawn on, and marks that are not text 3:1.
TEST(Contraste, TheStylesTextsAndMarksStandOutFromTheirGround) {
    QQmlEngine motor;
    motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent componente(&motor);
    componente.setData("import QtQuick\nimport Vertilo\nQtObject { property var e: Estilo }", {});
    std::unique_ptr<QObject> raiz(componente.create());
    ASSERT_NE(raiz, nullptr) << qPrintable(componente.errorString());
    auto* estilo = raiz->property("e").value<QObject*>();
    ASSERT_NE(estilo, nullptr);
    // A name the style lacks gives an invalid QVariant, and the check reports that name. It has to
    // be an EXPECT, since an ASSERT cannot be used in a lambda that returns a value.
    const auto color = [estilo](const char* nombre) {
        const QVariant v = estilo->property(nombre);
        EXPECT_TRUE(v.isValid()) << nombre;
        return v.value<QColor>();
    };
    const QColor blanco(Qt::white);
    struct Par {
        const char* primerPlano;
        const char* fondo;
        double minimo;
    };
    // Only the pairs listed here are checked, so a new text colour or ground needs its own row.
    const Par pares[] = {
        {"textoPrincipal", "fondoFila", 4.5},
        {"textoPrincipal", "fondoBarra", 4.5},
        {"textoPrincipal", "fondoPanel", 4.5},
        {"textoPrincipal", "filaPulsada", 4.5},
        {"textoSecundario", "fondoFila", 4.5},
        {"textoSecundario", "fondoBarra", 4.5},
        {"textoSecundario", "fondoPanel", 4.5},
        {"primario", "fondoFila", 4.5},
        {"acentoSobreClaro", "fondoBarra", 4.5},
        {"acentoSobreClaro", "fondoFila", 4.5},
        {"error", "fondoFila", 4.5},
        {"acento", "primarioOscuro", 3},
    };
    for (const Par& p : pares)
        EXPECT_GE(contraste(color(p.primerPlano), color(p.fondo)), p.minimo)
            << p.primerPlano << " on " << p.fondo;
    // The bars' titles and buttons are white.
    for (const char* barra : {"primario", "primarioOscuro"})
        EXPECT_GE(contraste(blanco, color(barra)), 4.5) << "white on " << barra;
}

} // namespace
