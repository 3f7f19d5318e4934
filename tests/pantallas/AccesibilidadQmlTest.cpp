#include "VentanaDeGuia.h"

#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "support/GuiaAbierta.h"

#include <QAccessible>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every control a climber operates on the guide screens and pop-ups, read as a screen reader
// and a cold finger meet it: a name to announce and a target of at least 48 by 48.
class AccesibilidadQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override {
        QAccessible::setActive(true);
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
    }
    void TearDown() override {
        VentanaDeGuia::TearDown();
        QAccessible::setActive(false);
    }

    static bool esControl(const QQuickItem* item) {
        return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") ||
               item->inherits("QQuickTextEdit") || item->inherits("QQuickComboBox");
    }
    static bool alaVista(const QQuickItem* item) {
        for (const QQuickItem* i = item; i; i = i->parentItem())
            if (!i->isVisible() || i->opacity() == 0)
                return false;
        return true;
    }
    // The controls of the shown screen that have no name to announce, or are too small to hit.
    QStringList faltas(int& vistos) {
        QStringList resultado;
        std::function<void(QQuickItem*)> recorrer = [&](QQuickItem* item) {
            if (esControl(item) && alaVista(item) && item->isEnabled()) {
                ++vistos;
                QAccessibleInterface* interfaz = QAccessible::queryAccessibleInterface(item);
                const QString nombre = interfaz ? interfaz->text(QAccessible::Name) : QString();
                const QString quien = QStringLiteral("%1 '%2' (%3)")
                                          .arg(QString::fromLatin1(item->metaObject()->className()),
                                               item->objectName(), nombre);
                if (nombre.trimmed().isEmpty())
                    resultado << quien + QStringLiteral(" has no accessible name");
                // A text field is as tall as its line; its touch area is the field's row.
                const bool campo =
                    item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
                if (!campo && (item->width() < 48 || item->height() < 48))
                    resultado
                        << quien +
                               QStringLiteral(" is %1 x %2").arg(item->width()).arg(item->height());
            }
            for (QQuickItem* hijo : item->childItems())
                recorrer(hijo);
        };
        recorrer(pagina());
        return resultado;
    }
};

TEST_F(AccesibilidadQmlTest, EveryControlOfTheGuideScreensHasANameAndAFingerSizedTarget) {
    ViewNavigator* guia = aplicacion.guia();
    Via* via = fixture::abrirVia(1, 10, 100);
    ASSERT_NE(via, nullptr);
    Escuela* escuela = Guia::getInstance()->getEscuela(1);
    struct Pantalla {
        const char* kind;
        QObject* datos;
    };
    const Pantalla pantallas[] = {
        {"EscuelasView", nullptr},
        {"EscuelaView", escuela},
        {"SectorView", escuela->getSector(10)},
        {"ViaView", via},
        {"PopUpRealizadaView", via},
        {"PopUpComentarioView", via},
        {"BuscarView", nullptr},
    };
    for (const Pantalla& p : pantallas) {
        guia->push(QString::fromLatin1(p.kind), p.datos);
        ASSERT_NE(pagina(), nullptr) << p.kind << ": " << qPrintable(guia->lastError());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        int vistos = 0;
        EXPECT_EQ(faltas(vistos), QStringList()) << p.kind;
        EXPECT_GT(vistos, 0) << p.kind << ": no control found to look at";
    }
}

} // namespace
