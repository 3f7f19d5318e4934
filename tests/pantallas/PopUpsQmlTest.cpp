/*
 * Fills in the comment and ascent pop-ups as a user would and checks what ends up stored. Each
 * test starts on the route screen, taps the button of one pop-up, works its controls and, when it
 * confirms, waits for pending work before looking at the result. A comment is read back from the
 * user's database and its author's name from Usuario, while an ascent is read from the route
 * object. The last test stays inside the comment pop-up and compares its fields with the values
 * held by the view behind them.
 */
#include "VentanaDeGuia.h"

#include "app/Ajustes.h"
#include "app/AplicacionVertilo.h"
#include "model/Comentario.h"
#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "support/GuiaAbierta.h"
#include "views/PopUpComentarioView.h"
#include "views/PopUpRealizadaView.h"
#include "views/QmlScreenBuilder.h"
#include "views/ViaView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The two pop-ups opened by tapping the route screen's buttons in a real window, with no
// comment service answering.
class PopUpsQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override {
        // Set before any pop-up opens, because the ascent form takes its first date from it.
        PopUpRealizadaView::setHoy([] { return QDate(2026, 3, 5); });
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
        fisura = fixture::abrirVia(1, 10, 100);
        ASSERT_NE(fisura, nullptr);
        // The fixture stops at the route screen; each test opens the pop-up it needs from there.
        aplicacion.guia()->push(QStringLiteral("ViaView"), fisura);
        ASSERT_NE(qobject_cast<ViaView*>(aplicacion.guia()->activeView()), nullptr)
            << qPrintable(aplicacion.guia()->lastError());
    }
    void TearDown() override {
        VentanaDeGuia::TearDown();
        // Emptied because the hook is static and would otherwise carry this date into later tests.
        PopUpRealizadaView::setHoy({});
    }

    QQuickItem* control(const char* nombre) {
        // Searches the page shown at the time of the call, so the same helper serves the route
        // screen and the pop-up over it.
        return llamado(pagina(), QString::fromLatin1(nombre));
    }

    // Only a control that is shown and enabled can be tapped.
    void tocar(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << qPrintable(item->objectName());
        VentanaDeGuia::tocar(item);
    }
    void escribir(QQuickItem* campo, const QString& texto) {
        // The tap gives the field the focus, since the keys are sent to the window and not to the
        // field. Each character goes through toLatin1(), so `texto` must hold Latin-1 characters
        // only.
        tocar(campo);
        for (const QChar c : texto)
            QTest::keyClick(&ventana, c.toLatin1());
    }

    Via* fisura = nullptr;
};

TEST_F(PopUpsQmlTest, TheCommentPopUpShowsTheErrorThenPublishesWhatWasTyped) {
    tocar(control("botonComentarios"));
    auto* vista = qobject_cast<PopUpComentarioView*>(aplicacion.guia()->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(aplicacion.guia()->lastError());
    ASSERT_NE(control("error"), nullptr);
    EXPECT_FALSE(control("error")->isVisible());

    // Sent with both fields empty: the same view has to stay on top, now with its error visible.
    tocar(control("botonComentario"));
    EXPECT_EQ(aplicacion.guia()->activeView(), vista);
    EXPECT_TRUE(control("error")->isVisible());

    // The tags are there to prove that markup is kept as typed: it must come back unchanged from
    // the user and from the database, and the comment field must treat it as plain text.
    escribir(control("nombre"), QStringLiteral("<b>Ana</b>"));
    escribir(control("comentario"), QStringLiteral("Roca <i>buena</i>"));
    EXPECT_EQ(control("comentario")->property("textFormat").toInt(), Qt::PlainText);
    tocar(control("botonComentario"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_NE(qobject_cast<ViaView*>(aplicacion.guia()->activeView()), nullptr);
    EXPECT_EQ(Usuario::getInstance()->nombre(), QStringLiteral("<b>Ana</b>"));
    // With no service answering, the comment is looked for in the local user database, which must
    // hold exactly this one.
    EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(),
                                 QStringLiteral("SELECT comentario FROM comentariosVias")),
              QStringList{"Roca <i>buena</i>"});
}

TEST_F(PopUpsQmlTest, TheAscentPopUpShowsTodayAndStoresTheTappedType) {
    tocar(control("botonRealizada"));
    ASSERT_NE(qobject_cast<PopUpRealizadaView*>(aplicacion.guia()->activeView()), nullptr)
        << qPrintable(aplicacion.guia()->lastError());
    // Each pair is a button's name and the text expected on it, with day and month padded to two
    // digits.
    for (const auto& [nombre, texto] :
         {std::pair{"botonDia", "05"}, std::pair{"mes", "03"}, std::pair{"ano", "2026"}}) {
        ASSERT_NE(control(nombre), nullptr) << nombre;
        EXPECT_EQ(control(nombre)->property("text").toString(), QString::fromLatin1(texto));
    }
    // The date is complete from the start, so what confirm still lacks is the type.
    EXPECT_FALSE(control("botonConfirmar")->isEnabled());

    tocar(control("puntoRojo"));
    tocar(control("botonConfirmar"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_NE(qobject_cast<ViaView*>(aplicacion.guia()->activeView()), nullptr);
    ASSERT_EQ(fisura->escaladas()->size(), 1);
    EXPECT_EQ(fisura->escaladas()->en<Escalada>(0)->tipoEscalada(), QStringLiteral("RP"));
    EXPECT_EQ(fisura->escaladas()->en<Escalada>(0)->fechaEscalada(), QStringLiteral("2026-03-05"));

    // The route is completed now: a second pop-up offers only redpoint and top rope.
    tocar(control("botonRealizada"));
    ASSERT_NE(qobject_cast<PopUpRealizadaView*>(aplicacion.guia()->activeView()), nullptr);
    EXPECT_FALSE(control("vista")->isEnabled());
    EXPECT_FALSE(control("flashRadio")->isEnabled());
    EXPECT_TRUE(control("topRope")->isEnabled());
    // Cancelling must store nothing, so the count stays at the one ascent saved above.
    tocar(control("botonCancelar"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(fisura->escaladas()->size(), 1);
}

// Pasting or typing into the comment pop-up's fields never takes them past what the comment
// service accepts; what went over is cut where it went in, never half a character, and a
// counter shows near the limit.
TEST_F(PopUpsQmlTest, TheCommentFieldsStopAtTheServicesLimitsAndCountNearThem) {
    tocar(control("botonComentarios"));
    auto* vista = qobject_cast<PopUpComentarioView*>(aplicacion.guia()->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(aplicacion.guia()->lastError());
    // One character outside the basic plane, which QString holds as two UTF-16 units. Lengths here
    // count units, so a cut could fall between the two.
    const QString emoji = QStringLiteral("\U0001F9D7");
    struct Paso {
        const char* nombre;
        const char* campo;
        QString antes; // the field's text first
        int cursor;    // where the paste goes in
        QString pegado;
        QString despues; // the field's text, and the form's, after the paste
        bool contador;   // the count is shown
    };
    const QString n180(180, u'n');
    const QString c9000(9000, u'c');
    // A paste is cut to the room left. A name of 180 has room for 20 of the 30 pasted, which go in
    // at the front. A comment of 9000 has room for 1000 of 1500, placed after the tenth character.
    // With 9998 there is room for 2: the A fits, the emoji needs two more, so it is dropped whole
    // and the text ends at 9999. The name's counter shows at 180 of 200; the comment's is still
    // hidden at 8999 of 10000.
    const Paso pasos[] = {
        {"a short name", "nombre", "", 0, "Ana", "Ana", false},
        {"a name nearing the limit", "nombre", "", 0, n180, n180, true},
        {"a name pasted past the limit", "nombre", n180, 0, QString(30, u'x'),
         QString(20, u'x') + n180, true},
        {"a comment far from the limit", "comentario", "", 0, QString(8999, u'c'),
         QString(8999, u'c'), false},
        {"a comment past the limit in the middle", "comentario", c9000, 10, QString(1500, u'x'),
         c9000.left(10) + QString(1000, u'x') + c9000.mid(10), true},
        {"a pair across the limit goes whole", "comentario", QString(9998, u'c'), 0,
         QStringLiteral("A") + emoji, QStringLiteral("A") + QString(9998, u'c'), true},
    };
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        QQuickItem* campo = control(paso.campo);
        ASSERT_NE(campo, nullptr);
        // All the rows share one open pop-up, so each sets its own starting text. The cursor is
        // placed afterwards, because its position has to lie within the new text.
        campo->setProperty("text", paso.antes);
        campo->setProperty("cursorPosition", paso.cursor);
        QGuiApplication::clipboard()->setText(paso.pegado);
        // Calls the field's own paste, which reads the clipboard filled just above; the assertion
        // fails if the field has no such method.
        ASSERT_TRUE(QMetaObject::invokeMethod(campo, "paste"));
        EXPECT_EQ(campo->property("text").toString(), paso.despues);
        const bool esNombre = qstrcmp(paso.campo, "nombre") == 0;
        // The form's value must match the field, so that what is published is the shortened text
        // and not the one pasted.
        EXPECT_EQ(esNombre ? vista->nombre() : vista->comentario(), paso.despues);
        QQuickItem* contador = control(esNombre ? "contadorNombre" : "contadorComentario");
        ASSERT_NE(contador, nullptr);
        EXPECT_EQ(contador->isVisible(), paso.contador);
        if (paso.contador) {
            const int limite = esNombre ? 200 : 10000;
            // The count is in UTF-16 units, so the emoji row expects "9999 / 10000".
            EXPECT_EQ(contador->property("text").toString(),
                      QStringLiteral("%1 / %2").arg(paso.despues.size()).arg(limite));
        }
    }

    // Typing into a full field adds nothing.
    control("nombre")->setProperty("text", QString(200, u'n'));
    tocar(control("nombre"));
    QTest::keyClick(&ventana, 'z');
    EXPECT_EQ(vista->nombre(), QString(200, u'n'));
    EXPECT_EQ(control("contadorNombre")->property("text").toString(), QStringLiteral("200 / 200"));
}

} // namespace
