/*
 * Loads button and check box skins one at a time into a real window and checks what they draw in
 * each interaction state. crear builds a skin from a small piece of QML and keeps it in piel,
 * which the other helpers read, so it has to run before them. poner then sets the properties and
 * moves or presses the pointer, after which the tests read the state, picture, opacity or gradient
 * layers. The later tests cover the ordinary button's tint, corner radius and size.
 */
#include "VentanaDeGuia.h"

#include <QColor>
#include <QQmlComponent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One skin alone in a real window, driven as a finger or a pointer would: enabled and checked
// are set, hovering is a pointer move over it, pressing is a press without a release.
class SkinsQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(abrirVentana()); }
    void TearDown() override {
        // poner can leave the button held down. Releasing here keeps that press from carrying over
        // into the next test.
        if (piel)
            QTest::mouseRelease(&ventana, Qt::LeftButton, {}, QPoint(1, 1));
        // The skin is destroyed before the base class takes down the rest of the setup it was
        // created in.
        piel.reset();
        VentanaDeGuia::TearDown();
    }

    // Replaces the current skin, so item pointers taken from the previous one become invalid. The
    // properties are pasted into the object body as QML source, for example "text: \"OK\"", with
    // semicolons or line breaks between them.
    QQuickItem* crear(const QString& tipo, const QString& propiedades = {}) {
        QQmlComponent componente(&motor);
        // At 40, 40 the skin lies clear of the point 1, 1 where poner parks the pointer.
        // hoverEnabled is set explicitly so that hovering does not depend on the platform's
        // default. Passing both texts to a single arg() call keeps a percent sign in the
        // properties from being taken as a placeholder.
        componente.setData(QStringLiteral("import QtQuick\nimport Vertilo\n%1 {\n x: 40\n y: 40\n"
                                          " hoverEnabled: true\n%2\n}\n")
                               .arg(tipo, propiedades)
                               .toUtf8(),
                           QUrl(QStringLiteral("file:///pieles/Piel.qml")));
        EXPECT_TRUE(componente.isReady()) << qPrintable(componente.errorString());
        piel.reset(qobject_cast<QQuickItem*>(componente.create()));
        EXPECT_NE(piel, nullptr) << qPrintable(componente.errorString());
        // The parent item only places the skin in the scene; ownership stays with piel.
        if (piel)
            piel->setParentItem(&contenedor);
        return piel.get();
    }

    QPoint centro() const {
        return piel->mapToScene(QPointF(piel->width() / 2, piel->height() / 2)).toPoint();
    }
    // Puts the skin in one interaction state, starting from a released pointer far away.
    void poner(bool enabled, bool checked, const char* gesto) {
        // The order matters. A press left by the previous call ends at 1, 1, outside the skin, so
        // it does not count as a tap, and moving there also ends any hover. The new properties are
        // then set on a skin at rest, and the gesture comes last.
        QTest::mouseRelease(&ventana, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(&ventana, QPoint(1, 1));
        piel->setProperty("enabled", enabled);
        piel->setProperty("checked", checked);
        const QByteArray g(gesto);
        // A press is preceded by a move over the skin, as with a real pointer. "up" matches
        // neither test and leaves the pointer parked away.
        if (g == "over" || g == "down")
            QTest::mouseMove(&ventana, centro());
        if (g == "down")
            QTest::mousePress(&ventana, Qt::LeftButton, {}, centro());
    }
    // The file of the picture drawn, without its folder.
    QString dibujado() const {
        QQuickItem* dibujo = llamado(piel.get(), QStringLiteral("dibujo"));
        // The dash stands for a skin without a picture item; it equals no expected file name, so
        // the comparison fails with a readable value.
        return dibujo ? dibujo->property("source").toUrl().fileName() : QStringLiteral("-");
    }
    // Returns null when the layer does not exist, which the tests use to check that a stroke has
    // been removed.
    QQuickItem* capa(const char* nombre) const {
        return llamado(piel.get(), QString::fromLatin1(nombre));
    }

    std::unique_ptr<QQuickItem> piel;
};

// Every state of a check box shows the picture of its value, but pressing an unselected box
// already shows the selected one; disabled, the two row marks differ in opacity.
TEST_F(SkinsQmlTest, CheckBoxesShowTheirStatePictureAtTheirOpacity) {
    // One row per skin: the pictures for unselected and selected, the same pair when disabled, and
    // the disabled opacity. CheckBoxRealizada keeps its ordinary pictures and full opacity when
    // disabled, while CheckBoxFavorita changes picture and drops to 0.5.
    const struct {
        const char* piel;
        const char* vacia;
        const char* llena;
        const char* desactivadaVacia;
        const char* desactivadaLlena;
        double opacidadDesactivada;
    } pieles[] = {
        {"CheckBoxFavorita", "favoritoVacio", "favoritoLleno", "favoritoDisVacio",
         "favoritoDisLleno", 0.5},
        {"CheckBoxRealizada", "realizadaVacio", "realizadaLleno", "realizadaVacio",
         "realizadaLleno", 1.0},
        {"CheckBoxFavoritaArriba", "bot_act_favorita_off", "bot_act_favorita_on",
         "bot_act_favorita_off", "bot_act_favorita_on", 0.5},
        {"CheckBoxRealizadaArriba", "bot_act_realizada_off", "bot_act_realizada_on",
         "bot_act_realizada_off", "bot_act_realizada_on", 0.5},
    };
    for (const auto& p : pieles) {
        ASSERT_NE(crear(QString::fromLatin1(p.piel), QStringLiteral("checkable: false")), nullptr);
        // Built inside the loop because the expected picture and opacity come from the current
        // skin's row. The third case is the odd one: unselected but pressed, it expects the
        // selected picture.
        const struct {
            bool enabled;
            bool checked;
            const char* gesto;
            const char* estado;
            const char* imagen;
            double opacidad;
        } casos[] = {
            {true, false, "up", "up", p.vacia, 1},
            {true, false, "over", "over", p.vacia, 1},
            {true, false, "down", "down", p.llena, 1},
            {false, false, "up", "disabled", p.desactivadaVacia, p.opacidadDesactivada},
            {true, true, "up", "upAndSelected", p.llena, 1},
            {true, true, "over", "overAndSelected", p.llena, 1},
            {true, true, "down", "downAndSelected", p.llena, 1},
            {false, true, "up", "disabledAndSelected", p.desactivadaLlena, p.opacidadDesactivada},
        };
        for (const auto& c : casos) {
            poner(c.enabled, c.checked, c.gesto);
            // The skin's own estado property and the item's QML state must agree with the expected
            // name, so neither can drift from the other.
            EXPECT_EQ(piel->property("estado").toString(), QLatin1String(c.estado)) << p.piel;
            EXPECT_EQ(piel->state(), QLatin1String(c.estado)) << p.piel;
            // The file name is the picture's name plus a fixed ending: favoritoVacio becomes
            // favoritoVacio160.png.
            EXPECT_EQ(dibujado(), QLatin1String(c.imagen) + QLatin1String("160.png"))
                << p.piel << " " << c.estado;
            EXPECT_DOUBLE_EQ(piel->opacity(), c.opacidad) << p.piel << " " << c.estado;
        }
        // A tap reports itself but leaves the value to whoever stores it.
        poner(true, false, "down");
        // Releasing over the centre completes the tap, unlike the release at 1, 1 in poner. The
        // box is not checkable, so checked must still be false.
        QTest::mouseRelease(&ventana, Qt::LeftButton, {}, centro());
        EXPECT_FALSE(piel->property("checked").toBool()) << p.piel;
        EXPECT_EQ(piel->property("focusPolicy").toInt(), Qt::NoFocus) << p.piel;
        EXPECT_GE(piel->width(), 42) << p.piel;
    }
}

TEST_F(SkinsQmlTest, PictureButtonsShowTheirPictureInEveryStateAndHalfOpacityDisabled) {
    const struct {
        const char* piel;
        const char* imagen;
    } pieles[] = {{"ButtonAnadirRealizada", "bot_anadirrealizada"},
                  {"ButtonComentarios", "bot_comentarios"},
                  {"ButtonParking", "parking"},
                  {"ButtonEliminarRealizada", "eliminarRealizada"}};
    for (const auto& p : pieles) {
        ASSERT_NE(crear(QString::fromLatin1(p.piel)), nullptr);
        EXPECT_GE(piel->width(), 54) << p.piel;
        EXPECT_GE(piel->height(), 54) << p.piel;
        // Unlike the check boxes, these skins keep the same picture throughout; only the state
        // name and, when disabled, the opacity change.
        const struct {
            bool enabled;
            const char* gesto;
            const char* estado;
            double opacidad;
        } casos[] = {{true, "up", "up", 1},
                     {true, "over", "over", 1},
                     {true, "down", "down", 1},
                     {false, "up", "disabled", 0.5}};
        for (const auto& c : casos) {
            poner(c.enabled, false, c.gesto);
            EXPECT_EQ(piel->state(), QLatin1String(c.estado)) << p.piel;
            EXPECT_EQ(dibujado(), QLatin1String(p.imagen) + QLatin1String("160.png"))
                << p.piel << " " << c.estado;
            EXPECT_DOUBLE_EQ(piel->opacity(), c.opacidad) << p.piel << " " << c.estado;
        }
    }
}

TEST_F(SkinsQmlTest, AScreenNamesASkinForAccessibilityOrItsTextDoes) {
    // An explicit Accessible.name wins over the text, as in the second row. A check box without
    // text gets a phrase that depends on its value: checked, CheckBoxFavorita reads "Quitar de
    // favoritos".
    const struct {
        const char* piel;
        const char* propiedades;
        const char* nombre;
    } casos[] = {
        {"ButtonParking", "text: \"PARKING\"", "PARKING"},
        {"ButtonComentarios", "text: \"COMENTAR\"; Accessible.name: \"Escribir un comentario\"",
         "Escribir un comentario"},
        {"BotonesNormales", "text: \"Publicar\"", "Publicar"},
        {"CheckBoxFavorita", "checked: true", "Quitar de favoritos"},
        {"CheckBoxFavoritaArriba", "text: \"FAVORITA\"", "FAVORITA"},
        {"CheckBoxRealizada", "checked: false", "Vía sin realizar"},
    };
    for (const auto& c : casos) {
        // Accessible.name is an attached property, which property() on the item does not reach.
        // Binding it to an ordinary property makes it readable from here.
        ASSERT_NE(crear(QString::fromLatin1(c.piel),
                        QStringLiteral("property string nombreAccesible: Accessible.name\n") +
                            QString::fromUtf8(c.propiedades)),
                  nullptr);
        EXPECT_EQ(piel->property("nombreAccesible").toString(), QString::fromUtf8(c.nombre))
            << c.piel;
    }
}

// The entries of a layer's gradient, top and bottom.
struct Entradas {
    QColor arriba;
    QColor abajo;
};
void esperarEntradas(QQuickItem* capa, const char* estado, Entradas esperadas) {
    ASSERT_NE(capa, nullptr) << estado;
    // Channels are compared as fractions of 1. The margin of 0.004 is just above one step of an
    // 8-bit channel, 1/255 or about 0.0039, so rounding passes but a difference of two steps
    // fails.
    const auto igual = [](QColor a, QColor b) {
        return std::abs(a.redF() - b.redF()) < 0.004 && std::abs(a.greenF() - b.greenF()) < 0.004 &&
               std::abs(a.blueF() - b.blueF()) < 0.004 && std::abs(a.alphaF() - b.alphaF()) < 0.004;
    };
    const QColor arriba = capa->property("arriba").value<QColor>();
    const QColor abajo = capa->property("abajo").value<QColor>();
    EXPECT_TRUE(igual(arriba, esperadas.arriba))
        << qPrintable(capa->objectName()) << " " << estado << " top "
        << qPrintable(arriba.name(QColor::HexArgb));
    EXPECT_TRUE(igual(abajo, esperadas.abajo))
        << qPrintable(capa->objectName()) << " " << estado << " bottom "
        << qPrintable(abajo.name(QColor::HexArgb));
}
QColor blanco(double alfa) { return QColor::fromRgbF(1, 1, 1, alfa); }
QColor negro(double alfa) { return QColor::fromRgbF(0, 0, 0, alfa); }

// With the neutral chrome the fill shows the greys of each state as they are.
TEST_F(SkinsQmlTest, TheOrdinaryButtonChangesItsGradientsAndStrokesWithTheState) {
    // The tint shifts the fill by the chrome colour minus #cccccc, so this chrome shifts it by
    // zero and the expected greys can be written down directly.
    ASSERT_NE(crear(QStringLiteral("BotonesNormales"),
                    QStringLiteral("text: \"Publicar\"; colorCromo: \"#cccccc\"")),
              nullptr);

    poner(true, false, "over");
    ASSERT_EQ(piel->state(), QLatin1String("over"));
    // QColor built from a plain number ignores the alpha bits, so these entries are opaque.
    esperarEntradas(capa("fill"), "over", {QColor(0xBBBDBD), QColor(0x9FA0A1)});
    esperarEntradas(capa("highlight"), "over", {blanco(0.22), blanco(0.22)});
    esperarEntradas(capa("highlightStroke"), "over", {blanco(0.22), blanco(0.22)});
    EXPECT_EQ(capa("hldownstroke1"), nullptr);
    EXPECT_EQ(capa("hldownstroke2"), nullptr);

    poner(true, false, "down");
    ASSERT_EQ(piel->state(), QLatin1String("down"));
    esperarEntradas(capa("shadow"), "down", {blanco(0), blanco(0.5)});
    esperarEntradas(capa("fill"), "down", {QColor(0xAAAAAA), QColor(0x929496)});
    esperarEntradas(capa("highlight"), "down", {blanco(0.12), blanco(0.12)});
    esperarEntradas(capa("border"), "down", {negro(0.6375), negro(0.85)});
    // A removed layer may still be found by name until its deferred deletion runs. Without this
    // the null check below could see a stroke that is already on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(capa("highlightStroke"), nullptr);
    EXPECT_NE(capa("hldownstroke1"), nullptr);
    EXPECT_NE(capa("hldownstroke2"), nullptr);

    // Released, the pressed strokes go and the base look comes back.
    poner(true, false, "up");
    ASSERT_EQ(piel->state(), QLatin1String("up"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(capa("hldownstroke1"), nullptr);
    EXPECT_EQ(capa("hldownstroke2"), nullptr);
    // The stroke was gone while pressed, so finding it again shows that it was created anew on
    // release.
    ASSERT_NE(capa("highlightStroke"), nullptr);
    esperarEntradas(capa("fill"), "up", {QColor(0xFFFFFF), QColor(0xD8D8D8)});
    esperarEntradas(capa("highlight"), "up", {blanco(0.33), blanco(0)});

    poner(false, false, "up");
    EXPECT_EQ(piel->state(), QLatin1String("disabled"));
    EXPECT_DOUBLE_EQ(piel->opacity(), 0.5);
}

// The app's chrome tints the fill; the label keeps its colour.
TEST_F(SkinsQmlTest, TheChromeColourTintsTheFillButNotTheLabel) {
    ASSERT_NE(crear(QStringLiteral("BotonesNormales"),
                    QStringLiteral("text: \"OK\"; colorCromo: \"#2f5d50\"")),
              nullptr);
    // Red: 255 + 47 - 204 = 98, or 0x62. Green: 255 + 93 - 204 = 144, or 0x90. Blue: 255 + 80 -
    // 204 = 131, or 0x83.
    const QColor arriba = capa("fill")->property("arriba").value<QColor>();
    // #ffffff shifted by #2f5d50 - #cccccc per channel.
    EXPECT_EQ(arriba.name(), QStringLiteral("#629083"));
    QQuickItem* etiqueta =
        buscar(piel->property("contentItem").value<QQuickItem*>(), [](QQuickItem* i) {
            return i->property("text").toString() == QLatin1String("OK");
        });
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->property("color").value<QColor>(), QColor(Qt::white));
}

// Every layer takes a new radius on the next layout pass, and a pressed stroke created after
// that pass takes it too; the layers follow the button's size on the same passes.
TEST_F(SkinsQmlTest, ANewCornerRadiusRoundsEveryLayerIncludingAStrokeAddedLater) {
    ASSERT_NE(crear(QStringLiteral("BotonesNormales"), QStringLiteral("text: \"Cancelar\"")),
              nullptr);
    const char* fijas[] = {"shadow", "fill", "lowlight", "highlight", "border"};
    // A missing layer gives -1, which matches no expected radius, so the waits below keep polling
    // until the layer appears.
    const auto radio = [this](const char* nombre) {
        QQuickItem* c = capa(nombre);
        return c ? c->property("radio").toDouble() : -1.0;
    };
    // Waits for the first layout pass, so that 4 is a settled starting value and the change to 9
    // can be told from it.
    ASSERT_TRUE(espera::hasta([&] { return radio("fill") == 4; }));

    piel->setProperty("cornerRadius", 9);
    // No events are processed between setting the property and this check, so the old radius must
    // still be there.
    EXPECT_EQ(radio("border"), 4) << "the layers wait for the layout pass";
    ASSERT_TRUE(espera::hasta([&] { return radio("border") == 9; }));
    for (const char* nombre : fijas)
        EXPECT_EQ(radio(nombre), 9) << nombre;
    EXPECT_EQ(radio("highlightStroke"), 9);

    // The pressed strokes are created only now, after the pass that applied the radius of 9, so
    // they have to pick it up on their own.
    poner(true, false, "down");
    ASSERT_TRUE(espera::hasta([&] { return radio("hldownstroke1") == 9; }));
    EXPECT_EQ(radio("hldownstroke2"), 9);

    piel->setWidth(200);
    ASSERT_TRUE(espera::hasta([&] { return capa("border")->width() == 200; }));
    // The layers are nested: at a button width of 200 the border takes all of it, the fill is 2
    // narrower and the inner pressed stroke 4 narrower.
    EXPECT_EQ(capa("fill")->width(), 198);
    EXPECT_EQ(capa("hldownstroke2")->width(), 196);
}

} // namespace
