/*
 * Drives the route screen as a user would, with taps on items found by object name and checks on
 * their text, size and position. Each test stores its ascents, comments or photos first, pushes
 * ViaView for a route, and then finds each row by the model object it shows. Storage, loading and
 * layout finish later than the calls that start them, so the tests wait for the barrier or for a
 * condition before they read a result. The settings and window are prepared in SetUp, while each
 * test starts the application itself, because the routes can be read only after that.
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
#include "storage/DAO.h"
#include "support/GuiaAbierta.h"
#include "views/QmlScreenBuilder.h"
#include "views/SincronizacionComentarios.h"
#include "views/ViaView.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

namespace {

// The route screen in a real window, with no comment service answering: a port that was free
// a moment ago refuses the connection.
class ViaViewQmlTest : public VentanaDeGuia {
protected:
    // The comment service address is replaced before the profile and the application start, so
    // nothing begins with another one. The helpers use ASSERT macros, which return from the helper
    // alone; ASSERT_NO_FATAL_FAILURE carries such a failure up to here, and gtest then skips the
    // test body.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(sinServicioDeComentarios());
        ASSERT_TRUE(fixture::arrancarHastaReady());
        Usuario::getInstance()->setUsuarioNuevo(false);

        ASSERT_NO_FATAL_FAILURE(abrirVentana());
    }

    // The app started, and the small guide's sector La Proa read with its routes.
    void arrancarConLaProa() {
        // School, sectors and routes are read one level at a time, with a wait after each request:
        // sector 10 is looked up once the school's sectors are in, and its routes are asked for
        // through that sector. A test that calls this must wrap it in ASSERT_NO_FATAL_FAILURE, or
        // it would go on with null pointers.
        aplicacion.arrancar();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        pena = Guia::getInstance()->getEscuela(1);
        ASSERT_NE(pena, nullptr);
        pena->addSectores();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        proa = pena->getSector(10);
        ASSERT_NE(proa, nullptr);
        proa->addVias();
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }

    // Null until arrancarConLaProa has run. The tests that open their route through
    // fixture::abrirVia leave both null and must not use them. Nothing here deletes these objects.
    Escuela* pena = nullptr;
    Sector* proa = nullptr;
};

TEST_F(ViaViewQmlTest, OfflineTheRouteShowsItsAscentsAndStoredCommentsAsPlainText) {
    ViewNavigator* guia = aplicacion.guia();
    ASSERT_NO_FATAL_FAILURE(arrancarConLaProa());
    Via* fisura = Via::getViaDeUnArrayCollection(*proa->vias(), 100);
    ASSERT_NE(fisura, nullptr);
    // Two different kinds of ascent, so that each row can be told from the other: the first must
    // read "Punto rojo" and the second "Top rope".
    DAO::getInstance()->addEscaladaAVia(fisura, QStringLiteral("RP"), QStringLiteral("2024-03-07"));
    DAO::getInstance()->addEscaladaAVia(fisura, QStringLiteral("TR"), QStringLiteral("2024-05-19"));
    // Tags and an ampersand together: a label that took this for markup would show bold and italic
    // words in place of the characters typed.
    const QString marcado = QStringLiteral("<b>negrita</b> & <i>no</i>");
    Usuario::getInstance()->addComentarioGeneral(QStringLiteral("<u>Ana</u>"), fisura, marcado);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Emptied in memory after the write has finished, so the one comment counted further down must
    // have been loaded again for the screen and is not left over from storing it.
    fisura->comentarios()->clear();

    guia->push(QStringLiteral("ViaView"), fisura);
    auto* vista = qobject_cast<ViaView*>(guia->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(guia->lastError());
    ASSERT_NE(vista->sincronizacion(), nullptr);
    bool fin = false;
    // Connected before the first wait after the push, so that a finish delivered by the event loop
    // during that wait sets the flag. The refused connection must still end in this signal, or the
    // wait below fails.
    QObject::connect(vista->sincronizacion(), &SincronizacionComentarios::terminada,
                     [&fin] { fin = true; });
    ASSERT_TRUE(espera::hasta([&fin] { return fin; }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(llamado(pagina(), QStringLiteral("busy"))->isVisible());

    ASSERT_EQ(fisura->escaladas()->size(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* escalada = fisura->escaladas()->en<Escalada>(i);
        QQuickItem* fila = nullptr;
        // A list creates its rows some time after its model fills, so the row is looked for
        // repeatedly. The assignment inside the condition leaves the row found in `fila` for the
        // checks that follow.
        ASSERT_TRUE(
            espera::hasta([&] { return (fila = filaDe(pagina(), escalada)) != nullptr; }, 5000))
            << i;
        EXPECT_EQ(llamado(fila, QStringLiteral("tipoEscalada"))->property("text").toString(),
                  i == 0 ? QStringLiteral("Punto rojo") : QStringLiteral("Top rope"));
        EXPECT_EQ(llamado(fila, QStringLiteral("fechaEscalada"))->property("text").toString(),
                  escalada->fechaEscalada());
    }

    // Outside text is never read as markup.
    ASSERT_EQ(fisura->comentarios()->size(), 1);
    QQuickItem* comentario = nullptr;
    ASSERT_TRUE(espera::hasta(
        [&] { return (comentario = filaDe(pagina(), fisura->comentarios()->at(0))) != nullptr; },
        5000));
    // Each pair is a label's object name and the exact text it must hold. The text alone would
    // prove little, since a Text item returns its source string whatever its format; the format is
    // therefore checked as well.
    for (const auto& [nombre, texto] :
         {std::pair{QStringLiteral("nombre"), QStringLiteral("<u>Ana</u>")},
          std::pair{QStringLiteral("comentario"), marcado}}) {
        QQuickItem* etiqueta = llamado(comentario, nombre);
        ASSERT_NE(etiqueta, nullptr);
        EXPECT_EQ(etiqueta->property("text").toString(), texto);
        EXPECT_EQ(etiqueta->property("textFormat").toInt(), Qt::PlainText);
    }

    // Each control must offer a finger at least 48 units both ways. The search returns the first
    // match in the tree, so one delete button stands for those of both ascents.
    for (const char* control : {"botonSubirNivel", "iconoFavorita", "botonEliminar"}) {
        QQuickItem* item = llamado(pagina(), QString::fromLatin1(control));
        ASSERT_NE(item, nullptr) << control;
        EXPECT_GE(item->width(), 48) << control;
        EXPECT_GE(item->height(), 48) << control;
    }

    tocar(llamado(pagina(), QStringLiteral("iconoFavorita")));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(fisura->favorito());
    EXPECT_EQ(guia->activeView(), vista);
    EXPECT_TRUE(llamado(pagina(), QStringLiteral("iconoFavorita"))->property("checked").toBool());

    // The id is copied before the tap because the ascent may be gone afterwards. One ascent left
    // with a different id shows that the tapped row was the one removed, not its neighbour.
    const qint64 primera = fisura->escaladas()->en<Escalada>(0)->id();
    tocar(llamado(filaDe(pagina(), fisura->escaladas()->at(0)), QStringLiteral("botonEliminar")));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(fisura->escaladas()->size(), 1);
    EXPECT_NE(fisura->escaladas()->en<Escalada>(0)->id(), primera);
}

// The route screen says where the route stands, and each comment when it was written.
TEST_F(ViaViewQmlTest, TheRouteSaysWhereItStandsAndWhenEachCommentWasWritten) {
    ViewNavigator* guia = aplicacion.guia();
    ASSERT_NO_FATAL_FAILURE(arrancarConLaProa());
    Via* fisura = Via::getViaDeUnArrayCollection(*proa->vias(), 100);
    ASSERT_NE(fisura, nullptr);
    Usuario::getInstance()->addComentarioGeneral(QStringLiteral("Ana"), fisura,
                                                 QStringLiteral("Buena roca"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    fisura->comentarios()->clear();

    guia->push(QStringLiteral("ViaView"), fisura);
    ASSERT_NE(qobject_cast<ViaView*>(guia->activeView()), nullptr);
    QQuickItem* lugar = llamado(pagina(), QStringLiteral("lugar"));
    ASSERT_NE(lugar, nullptr);
    // The sector comes first and its school second, joined by a middle dot.
    EXPECT_EQ(lugar->property("text").toString(),
              proa->nombre() + QStringLiteral(" · ") + pena->nombre());
    EXPECT_TRUE(lugar->isVisible());

    QQuickItem* fila = nullptr;
    // The size is tested first, so at(0) is not called on a list that is still empty. This waits
    // for the comment's row itself and needs no signal from the synchronisation.
    ASSERT_TRUE(espera::hasta(
        [&] {
            return fisura->comentarios()->size() == 1 &&
                   (fila = filaDe(pagina(), fisura->comentarios()->at(0))) != nullptr;
        },
        5000));
    const auto* comentario = fisura->comentarios()->en<Comentario>(0);
    // A shared comment's own date is never written: it shows the day it was stored here.
    ASSERT_TRUE(comentario->fecha().isEmpty());
    // Ten characters is the length of a date such as 2024-03-07, with no time after it.
    ASSERT_EQ(comentario->fechaActualizacion().size(), 10);
    QQuickItem* fecha = llamado(fila, QStringLiteral("fecha"));
    ASSERT_NE(fecha, nullptr);
    EXPECT_TRUE(fecha->isVisible());
    EXPECT_EQ(fecha->property("text").toString(), comentario->fechaActualizacion());
    // Beside the author, not over it.
    QQuickItem* autor = llamado(fila, QStringLiteral("nombre"));
    // Both boxes are taken to scene coordinates, because each item's own position is relative to
    // its parent. Boxes that merely touch at an edge do not count as intersecting.
    const QRectF cajaAutor = autor->mapRectToScene(QRectF(0, 0, autor->width(), autor->height()));
    const QRectF cajaFecha = fecha->mapRectToScene(QRectF(0, 0, fecha->width(), fecha->height()));
    EXPECT_FALSE(cajaAutor.intersects(cajaFecha));
}

// An own comment the comment service would refuse stays on the device, and its row says so
// beside the author without covering the name; a comment that can be shared shows no mark.
TEST_F(ViaViewQmlTest, AnOwnCommentTheServiceWouldRefuseIsMarkedAsNotShared) {
    aplicacion.arrancar();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Via* fisura = fixture::abrirVia(1, 10, 100);
    ASSERT_NE(fisura, nullptr);
    Usuario::getInstance()->setNombre(QStringLiteral("Marta"));
    Usuario::getInstance()->addComentario(100, QStringLiteral("Buena vía"));
    // "Muy largo. " has 11 characters, so a thousand of them make 11,000, above the 10,000 the
    // service accepts. It is stored second, which is why index 1 is the marked row below.
    Usuario::getInstance()->addComentario(100, QStringLiteral("Muy largo. ").repeated(1000));
    Usuario::getInstance()->addComentarioGeneral(QStringLiteral("Ana"), fisura,
                                                 QStringLiteral("Compartido"));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    ViewNavigator* guia = aplicacion.guia();
    guia->push(QStringLiteral("ViaView"), fisura);
    auto* vista = qobject_cast<ViaView*>(guia->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(guia->lastError());
    bool fin = false;
    QObject::connect(vista->sincronizacion(), &SincronizacionComentarios::terminada,
                     [&fin] { fin = true; });
    ASSERT_TRUE(espera::hasta([&fin] { return fin; }));
    ASSERT_TRUE(espera::hastaBarreraLibre());

    ASSERT_EQ(fisura->comentarios()->size(), 3);
    QQuickItem* lista = llamado(pagina(), QStringLiteral("listaComentarios"));
    ASSERT_NE(lista, nullptr);
    for (int i = 0; i < 3; ++i) {
        const auto* comentario = fisura->comentarios()->en<Comentario>(i);
        // Twenty characters are enough to name the comment in a failure message without printing
        // all 11,000 of the long one.
        SCOPED_TRACE(comentario->comentario().left(20).toStdString());
        // The long comment's row is taller than the list: each row is brought to its top.
        ASSERT_TRUE(QMetaObject::invokeMethod(lista, "positionViewAtIndex", Q_ARG(int, i),
                                              Q_ARG(int, 1 /* ListView.Beginning */)));
        QQuickItem* fila = nullptr;
        // Searched for after the list has been moved, since a ListView need not have created rows
        // that lie far outside its visible part.
        ASSERT_TRUE(
            espera::hasta([&] { return (fila = filaDe(pagina(), comentario)) != nullptr; }, 5000));
        QQuickItem* marca = llamado(fila, QStringLiteral("noCompartido"));
        ASSERT_NE(marca, nullptr);
        // The mark exists in every row and is hidden where it does not apply, so its visibility is
        // what counts: shown for the long own comment, hidden for the short own one and for Ana's.
        EXPECT_EQ(marca->isVisible(), i == 1);
        if (!marca->isVisible())
            continue;
        EXPECT_EQ(marca->property("text").toString(), QStringLiteral("No compartido"));
        QQuickItem* nombre = llamado(fila, QStringLiteral("nombre"));
        // Mark and name are both expressed in the row's coordinates, so they can be compared with
        // each other and with the row's own rectangle, which starts at 0, 0.
        const QRectF enFila = marca->mapRectToItem(fila, marca->boundingRect());
        EXPECT_FALSE(enFila.intersects(nombre->mapRectToItem(fila, nombre->boundingRect())));
        EXPECT_TRUE(QRectF(0, 0, fila->width(), fila->height()).contains(enFila));
        // The implicit width is what the text needs to be drawn in full; anything narrower would
        // cut or elide it.
        EXPECT_GE(marca->width(), marca->implicitWidth()) << "the mark is not cut";
    }
}

// A comment may run to the service's 10,000 characters: its row shows about six lines and a
// "Leer más" that opens the whole text in place; a short comment is shown whole, with no more.
TEST_F(ViaViewQmlTest, ALongCommentShowsItsFirstLinesUntilReadMore) {
    aplicacion.arrancar();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Via* fisura = fixture::abrirVia(1, 10, 100);
    ASSERT_NE(fisura, nullptr);
    // A thousand repeats of 11 characters give 11,000, cut back to exactly 10,000: the longest
    // text still within the limit.
    const QString largo = QStringLiteral("Roca larga ").repeated(1000).left(10000);
    Usuario::getInstance()->addComentarioGeneral(QStringLiteral("Ana"), fisura,
                                                 QStringLiteral("Buena vía"));
    Usuario::getInstance()->addComentarioGeneral(QStringLiteral("Eva"), fisura, largo);
    ASSERT_TRUE(espera::hastaBarreraLibre());

    ViewNavigator* guia = aplicacion.guia();
    guia->push(QStringLiteral("ViaView"), fisura);
    auto* vista = qobject_cast<ViaView*>(guia->activeView());
    ASSERT_NE(vista, nullptr) << qPrintable(guia->lastError());
    bool fin = false;
    QObject::connect(vista->sincronizacion(), &SincronizacionComentarios::terminada,
                     [&fin] { fin = true; });
    ASSERT_TRUE(espera::hasta([&fin] { return fin; }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(fisura->comentarios()->size(), 2);

    QQuickItem* corta = nullptr;
    QQuickItem* larga = nullptr;
    ASSERT_TRUE(espera::hasta(
        [&] {
            corta = filaDe(pagina(), fisura->comentarios()->at(0));
            larga = filaDe(pagina(), fisura->comentarios()->at(1));
            return corta && larga;
        },
        5000));
    QQuickItem* textoCorto = llamado(corta, QStringLiteral("comentario"));
    QQuickItem* textoLargo = llamado(larga, QStringLiteral("comentario"));
    ASSERT_TRUE(textoCorto && textoLargo);
    ASSERT_TRUE(llamado(corta, QStringLiteral("leerMas")));
    ASSERT_TRUE(llamado(larga, QStringLiteral("leerMas")));
    // The short one: whole, on one line, and its row no taller than its two lines need.
    EXPECT_EQ(textoCorto->property("lineCount").toInt(), 1);
    EXPECT_FALSE(textoCorto->property("truncated").toBool());
    EXPECT_FALSE(llamado(corta, QStringLiteral("leerMas"))->isVisible());
    // The height of this one-line label is the unit for the limits below, so it has to be read
    // from the short comment, whose line count has just been checked.
    const qreal unaLinea = textoCorto->height();
    const qreal nombre = llamado(corta, QStringLiteral("nombre"))->height();
    // The limit is the larger of 48 and what the contents need, plus half a unit for rounding.
    // With a name and a line of 20 units each, 20 + 20 + 2 + 12 = 54, so the row may reach 54.5.
    EXPECT_LE(corta->height(), std::max<qreal>(48, nombre + unaLinea + 2 + 12) + 0.5);

    // The long one: its text is all there, six lines of it shown, then "Leer más".
    EXPECT_EQ(textoLargo->property("text").toString(), largo);
    EXPECT_EQ(textoLargo->property("lineCount").toInt(), 6);
    EXPECT_TRUE(textoLargo->property("truncated").toBool());
    QQuickItem* leerMas = llamado(larga, QStringLiteral("leerMas"));
    EXPECT_TRUE(leerMas->isVisible());
    EXPECT_EQ(leerMas->property("text").toString(), QStringLiteral("Leer más"));
    EXPECT_GE(leerMas->height(), 48);
    // Six lines fit under 6.5 line heights, with half a line to spare for spacing, while a seventh
    // would not.
    EXPECT_LE(textoLargo->height(), 6.5 * unaLinea);
    EXPECT_LE(larga->height(), nombre + 6.5 * unaLinea + leerMas->height() + 2 * 2 + 12 + 0.5);

    QQuickItem* lista = llamado(pagina(), QStringLiteral("listaComentarios"));
    // The long row is brought to the top of the list first: the tap goes to the scene position of
    // the button's centre, which has to be inside the part of the list on show.
    ASSERT_TRUE(QMetaObject::invokeMethod(lista, "positionViewAtIndex", Q_ARG(int, 1),
                                          Q_ARG(int, 1 /* ListView.Beginning */)));
    tocar(leerMas);
    ASSERT_TRUE(espera::hasta([&] { return !leerMas->isVisible(); }, 5000));
    EXPECT_FALSE(textoLargo->property("truncated").toBool());
    EXPECT_GT(textoLargo->property("lineCount").toInt(), 6);
    // To fit in 20 lines, 10,000 characters would need 500 on each, far more than a window 360
    // units wide can show, so the opened row has to be taller than that.
    EXPECT_GT(larga->height(), 20 * unaLinea);
}

// The route screen shows its sector's photos under the route's data; a tapped photo fills the
// screen with this route's number picked out in the legend, and closing it stays on the route.
// A sector without photos leaves no gap where the strip would be.
TEST_F(ViaViewQmlTest, TheSectorsPhotosShowUnderTheRouteAndOpenInPlace) {
    ViewNavigator* guia = aplicacion.guia();
    ASSERT_NO_FATAL_FAILURE(arrancarConLaProa());
    // The second route of the sector: number 2 on the photos.
    Via* sinGrado = Via::getViaDeUnArrayCollection(*proa->vias(), 101);
    ASSERT_NE(sinGrado, nullptr);
    // The legend counts from 1, so index 1 in the sector's list is number 2 on the photo.
    ASSERT_EQ(proa->vias()->indexOf(sinGrado), 1);

    // Between the place line and the ascents: the strip when there are photos, nothing else.
    const auto hueco = [this] {
        // The items are looked up on every call, because each pass of the loop pushes a new screen
        // and pagina() then returns another page.
        QQuickItem* lugar = llamado(pagina(), QStringLiteral("lugar"));
        QQuickItem* escaladas = llamado(pagina(), QStringLiteral("listaEscaladas"));
        return escaladas->mapToScene(QPointF(0, 0)).y() -
               lugar->mapToScene(QPointF(0, lugar->height())).y();
    };
    // Measured in the pass without photos and compared in the pass with them, so that pass has to
    // come first.
    double huecoSinFotos = -1;
    for (const bool conFotos : {false, true}) {
        SCOPED_TRACE(conFotos ? "with photos" : "without photos");
        if (conFotos) {
            // A landscape photo 0, and a portrait photo 1.
            QDir(carpetas.guia()).mkpath(QStringLiteral("fotos"));
            // The file name is the sector's id and the photo's index, here 10_0.jpg and 10_1.jpg.
            // They are written before the second push, so that the screen opened next finds them.
            for (const auto& [n, ancho, alto] :
                 {std::tuple{0, 300, 200}, std::tuple{1, 200, 300}}) {
                QImage imagen(ancho, alto, QImage::Format_RGB32);
                imagen.fill(Qt::darkGreen);
                ASSERT_TRUE(imagen.save(
                    QDir(carpetas.guia()).filePath(QStringLiteral("fotos/10_%1.jpg").arg(n))));
            }
        }
        guia->push(QStringLiteral("ViaView"), sinGrado);
        auto* vista = qobject_cast<ViaView*>(guia->activeView());
        ASSERT_NE(vista, nullptr) << qPrintable(guia->lastError());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        // The first pass leaves its screen on the stack, so the depth is noted here after each
        // push and not assumed to be a fixed number.
        const int pila = guia->length();

        QQuickItem* contenedor = llamado(pagina(), QStringLiteral("contenedorImagenes"));
        ASSERT_NE(contenedor, nullptr);
        QQuickItem* tira = contenedor->parentItem();
        // The layout settles at the next polish, which a loaded machine may give late.
        if (!conFotos) {
            EXPECT_TRUE(
                espera::hasta([&] { return !tira->isVisible() && tira->height() == 0; }, 5000));
            // Read after the wait, once the hidden strip has shrunk to zero height; an earlier
            // reading could still include it and spoil the comparison in the next pass.
            huecoSinFotos = hueco();
            continue;
        }
        EXPECT_TRUE(espera::hasta(
            [&] {
                // Everything is tested in the same attempt, so the values belong to one settled
                // layout. The gap must grow by the strip's height alone, within one unit: a gap of
                // 8 without photos and a strip of 110 must give 118.
                return tira->isVisible() && contenedor->property("count").toInt() == 2 &&
                       tira->height() >= 100 &&
                       std::abs(hueco() - (huecoSinFotos + tira->height())) <= 1;
            },
            5000))
            << "visible " << tira->isVisible() << ", " << contenedor->property("count").toInt()
            << " photos, strip " << tira->height() << ", gap " << hueco() << " for "
            << huecoSinFotos << " without photos";

        QQuickItem* miniatura = nullptr;
        ASSERT_TRUE(espera::hasta(
            [&] {
                return (miniatura = llamado(pagina(), QStringLiteral("miniatura0"))) != nullptr;
            },
            5000));
        tocar(miniatura);
        QQuickItem* grande = llamado(pagina(), QStringLiteral("contenedorMain"));
        ASSERT_TRUE(grande && grande->isVisible());
        // Photo 0 is 300 x 200 and the window 360 x 640: upright it could be enlarged 1.2 times
        // before meeting the sides, turned a quarter 1.8 times. The view's angle is awaited first,
        // then the item must have the same one.
        ASSERT_TRUE(espera::hasta([&] { return vista->rotacionAmpliada() == 90; }, 5000));
        EXPECT_EQ(grande->rotation(), 90);
        EXPECT_TRUE(llamado(pagina(), QStringLiteral("avisoGirada"))->isVisible());
        EXPECT_FALSE(llamado(pagina(), QStringLiteral("iconoFavorita"))->isVisible());
        // Number 1 is checked too, so a legend that picked out every entry would fail.
        for (const auto& [numero, resaltada] : {std::pair{1, false}, std::pair{2, true}}) {
            QQuickItem* entrada = nullptr;
            const QString nombre = QStringLiteral("leyenda%1").arg(numero);
            ASSERT_TRUE(espera::hasta(
                [&] { return (entrada = llamado(pagina(), nombre)) != nullptr; }, 5000))
                << numero;
            EXPECT_EQ(entrada->property("resaltada").toBool(), resaltada) << numero;
        }

        QQuickItem* cerrar = llamado(pagina(), QStringLiteral("cerrarFoto"));
        ASSERT_TRUE(cerrar && cerrar->isVisible());
        tocar(cerrar);
        // Checked with no wait, so the photo must be hidden by the time the tap has been handled.
        // The same view at the same depth then shows that closing it neither left the route nor
        // pushed another screen.
        EXPECT_FALSE(grande->isVisible());
        EXPECT_TRUE(llamado(pagina(), QStringLiteral("iconoFavorita"))->isVisible());
        EXPECT_EQ(guia->activeView(), vista);
        EXPECT_EQ(guia->length(), pila);
    }
}

} // namespace
