/*
 * Drives the comment pop-up's controller by hand, without drawing it, and checks what a press of
 * its buttons leaves behind. Text goes in through the setters, a click handler runs, and the
 * result is read in several places: the controller's state, the navigator's stack, the user's
 * database and the comment list of the open route. The controller pops the screen at once while
 * the writes finish later, so the tests wait for the barrier before they read the database. The
 * profile's name is shared state: publishing can change it, and the form offers it when it is
 * created.
 */
#include "support/Espera.h"

#include "PantallasDePrueba.h"

#include "model/Comentario.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/ViewNavigator.h"
#include "support/GuiaAbierta.h"
#include "views/PopUpComentarioView.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The comment pop-up opened from the route screen of a route of the small guide.
class PopUpComentarioViewTest : public ::testing::Test {
protected:
    // The stack ends up with three screens: the root, the route and the pop-up. A length of 3
    // therefore means the pop-up is still open, and 2 that it has popped. The controller under
    // test is made separately and attached to the same navigator and route before creationComplete
    // runs.
    void SetUp() override {
        ASSERT_TRUE(fixture::arrancarHastaReady());
        fisura = fixture::abrirVia(1, 10, 100);
        ASSERT_NE(fisura, nullptr);
        navegador.push(QStringLiteral("ViaView"), fisura);
        navegador.push(QStringLiteral("PopUpComentarioView"), fisura);
        vista = std::make_unique<PopUpComentarioView>();
        vista->attach(&navegador, fisura);
        vista->creationComplete();
    }
    // Runs before the members are destroyed, so pending writes finish while the folders, the
    // navigator and the controller still exist.
    void TearDown() override { EXPECT_TRUE(espera::hastaBarreraLibre()); }

    void escribir(const QString& nombre, const QString& comentario) {
        vista->setNombre(nombre);
        vista->setComentario(comentario);
    }
    // Reads the user's database itself, not the model, one string per row with the columns joined
    // by a bar, such as "100|Buena vía".
    QStringList propios() {
        return fixture::consultar(carpetas.rutaUsuario(),
                                  QStringLiteral("SELECT idVia, comentario FROM comentariosVias"));
    }
    QStringList perfiles() {
        return fixture::consultar(carpetas.rutaUsuario(),
                                  QStringLiteral("SELECT usuario FROM usuarios"));
    }
    QStringList textos() const {
        QStringList lista;
        for (int i = 0; i < fisura->comentarios()->size(); ++i)
            lista << fisura->comentarios()->en<Comentario>(i)->nombre() + u'|' +
                         fisura->comentarios()->en<Comentario>(i)->comentario();
        return lista;
    }

    // The order of these members matters, since they are destroyed from last to first: the
    // controller goes before the navigator it points to, the navigator before its builder, and the
    // folders with the database last.
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    PantallasDePrueba registro;
    ViewNavigator navegador{QStringLiteral("EscuelasView"), &registro};
    Via* fisura = nullptr;
    std::unique_ptr<PopUpComentarioView> vista;
};

TEST_F(PopUpComentarioViewTest, AMissingNameOrCommentShowsTheErrorAndStoresNothing) {
    const QStringList antes = perfiles();
    struct Caso {
        const char* nombre;
        QString autor;
        QString comentario;
    };
    const Caso casos[] = {
        {"no name", QStringLiteral(""), QStringLiteral("Buena vía")},
        {"no comment", QStringLiteral("Ana"), QStringLiteral("")},
        {"neither", QStringLiteral(""), QStringLiteral("")},
    };
    for (const Caso& caso : casos) {
        escribir(caso.autor, caso.comentario);
        vista->botonComentarioClickHandler();
        // Waiting even after a refused press gives a mistaken write time to land, so the empty
        // tables below mean something.
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(vista->state(), QStringLiteral("error")) << caso.nombre;
        EXPECT_EQ(navegador.length(), 3) << caso.nombre << ": the pop-up stays open";
        EXPECT_TRUE(propios().isEmpty()) << caso.nombre;
        EXPECT_EQ(perfiles(), antes) << caso.nombre << ": not even the name is written";
    }

    // The error stays shown, and a complete form now publishes.
    escribir(QStringLiteral("Ana"), QStringLiteral("Buena vía"));
    vista->botonComentarioClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(vista->state(), QStringLiteral("error"));
    // A single row also shows that the three refused presses above left nothing to be stored
    // later.
    EXPECT_EQ(propios(), QStringList{"100|Buena vía"});
    EXPECT_EQ(navegador.length(), 2);
}

TEST_F(PopUpComentarioViewTest, PublishingRenamesTheProfileAndStoresTheTextAsTyped) {
    EXPECT_EQ(vista->nombre(), QString()) << "the anonymous profile offers no name";
    // Text pasted straight into a statement would end at the quote or run the DELETE. Finding it
    // whole in the table shows that it is handled as data.
    const QString texto = QStringLiteral("Roca \"suelta\"'); DELETE FROM comentariosVias; --");
    const QString autor = QStringLiteral("O'Brien \"Rocas\"");
    escribir(autor, texto);
    vista->botonComentarioClickHandler();
    EXPECT_EQ(navegador.length(), 2) << "pops back without waiting for the store";
    EXPECT_EQ(navegador.topKind(), QStringLiteral("ViaView"));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    EXPECT_EQ(Usuario::getInstance()->nombre(), autor);
    EXPECT_EQ(perfiles(), QStringList{autor});
    EXPECT_EQ(propios(), QStringList{"100|" + texto});
    EXPECT_EQ(textos(), QStringList{autor + u'|' + texto}) << "the route reads its comments again";
}

TEST_F(PopUpComentarioViewTest, TheSameNameStoresTheCommentWithoutARename) {
    Usuario::getInstance()->setNombre(QStringLiteral("Rocas"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // The controller was already created in SetUp, when the profile had no name to offer, so it is
    // run again to pick up the new one.
    vista->creationComplete();
    EXPECT_EQ(vista->nombre(), QStringLiteral("Rocas")) << "the field offers the profile's name";

    // Created only after the rename above, so it counts nothing but what publishing emits.
    QSignalSpy renombres(Usuario::getInstance(), &Usuario::nombreChanged);
    vista->setComentario(QStringLiteral("Otra vez"));
    vista->botonComentarioClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(renombres.count(), 0);
    EXPECT_EQ(propios(), QStringList{"100|Otra vez"});
    EXPECT_EQ(vista->state(), QString());
}

TEST_F(PopUpComentarioViewTest, CancelPopsAndStoresNothing) {
    const QStringList antes = perfiles();
    escribir(QStringLiteral("Otro nombre"), QStringLiteral("No lo publico"));
    vista->botonCancelarClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(navegador.length(), 2);
    EXPECT_EQ(navegador.topKind(), QStringLiteral("ViaView"));
    EXPECT_TRUE(propios().isEmpty());
    EXPECT_EQ(perfiles(), antes);
    // The list in memory is checked as well as the table, since a comment could reach one without
    // the other.
    EXPECT_TRUE(textos().isEmpty());
}

// The service refuses a whole upload for one name or text over its limits, counted in UTF-16
// units; the form never holds more, and never half of a character's pair.
TEST_F(PopUpComentarioViewTest, TheFieldsHoldNoMoreThanTheServiceTakes) {
    EXPECT_EQ(vista->largoMaximoNombre(), 200);
    EXPECT_EQ(vista->largoMaximoComentario(), 10000);
    // This character lies above U+FFFF, so it takes two UTF-16 units. After 199 letters it would
    // end at unit 201, and cutting at 200 would split it, so the whole pair is dropped and 199
    // letters stay. After 198 letters it ends exactly at 200 and is kept.
    const QString emoji = QStringLiteral("\U0001F9D7");
    const struct {
        const char* nombre;
        QString autor;
        QString comentario;
        QString autorGuardado;
        QString comentarioGuardado;
    } casos[] = {
        {"at the limits", QString(200, u'n'), QString(10000, u'c'), QString(200, u'n'),
         QString(10000, u'c')},
        {"one unit over", QString(201, u'n'), QString(10001, u'c'), QString(200, u'n'),
         QString(10000, u'c')},
        {"a pair across the limit", QString(199, u'n') + emoji, QString(9999, u'c') + emoji,
         QString(199, u'n'), QString(9999, u'c')},
        {"a pair ending at the limit", QString(198, u'n') + emoji, QString(9998, u'c') + emoji,
         QString(198, u'n') + emoji, QString(9998, u'c') + emoji},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        escribir(caso.autor, caso.comentario);
        EXPECT_EQ(vista->nombre(), caso.autorGuardado);
        EXPECT_EQ(vista->comentario(), caso.comentarioGuardado);
    }

    // The form still holds the last case, 198 or 9998 letters plus the pair, so this shows that
    // text filling both limits is stored uncut.
    vista->botonComentarioClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(perfiles(), QStringList{QString(198, u'n') + emoji});
    EXPECT_EQ(propios(), QStringList{"100|" + QString(9998, u'c') + emoji});
}

} // namespace
