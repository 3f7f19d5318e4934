#include "VentanaDeGuia.h"
#include "support/GuiaAbierta.h"

#include "app/DatosView.h"
#include "model/Busqueda.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Via.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/BuscarView.h"
#include "views/ResultadosBuscarView.h"
#include "views/ViaView.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The search tab of the small guide in a real window, the app started and the tab selected;
// no comment service answers the route screen.
class BuscarQmlTest : public VentanaDeGuia {
protected:
    static constexpr int kPestanaBuscar = 4;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(arrancarSinServicio());
        aplicacion.tabs()->setSelectedIndex(kPestanaBuscar);
        ASSERT_NE(qobject_cast<BuscarView*>(buscarTab()->activeView()), nullptr)
            << qPrintable(buscarTab()->lastError());
    }
    void TearDown() override {
        buscarTab()->deactivate();
        VentanaDeGuia::TearDown();
    }

    ViewNavigator* buscarTab() { return aplicacion.tabs()->navigator(kPestanaBuscar); }
    QQuickItem* paginaBuscar() { return qobject_cast<QQuickItem*>(buscarTab()->activeItem()); }
    QQuickItem* control(const char* nombre) {
        return llamado(paginaBuscar(), QString::fromLatin1(nombre));
    }
    // Only a control that is shown and enabled can be tapped.
    void tocar(QQuickItem* item, QPointF punto = QPointF(-1, -1)) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << qPrintable(item->objectName());
        VentanaDeGuia::tocar(item, punto);
    }
    static bool marcado(QQuickItem* item) { return item && item->property("checked").toBool(); }
    void escribir(QQuickItem* campo, const QString& texto) {
        tocar(campo);
        for (const QChar c : texto)
            QTest::keyClick(&ventana, c.toLatin1());
    }
    void borrar(int veces) {
        for (int i = 0; i < veces; ++i)
            QTest::keyClick(&ventana, Qt::Key_Backspace);
    }
    static bool visible(QQuickItem* item) { return item && item->isVisible(); }
};

TEST_F(BuscarQmlTest, TappedGradesSearchAndATappedResultOpensOnTheGuideTab) {
    ASSERT_NE(control("nombreEscuela"), nullptr);
    EXPECT_EQ(control("nombreEscuela")->property("text").toString(),
              QStringLiteral("Elige un escuela..."));
    EXPECT_FALSE(control("busy")->isVisible());

    // Grades I to III leave no letter or sign to choose; cleared, both groups come back.
    tocar(control("gradoMenor4"));
    EXPECT_TRUE(marcado(control("gradoMenor4")));
    EXPECT_FALSE(control("ajusteA")->isEnabled());
    EXPECT_FALSE(control("ajusteFinoMas")->isEnabled());
    EXPECT_TRUE(marcado(control("ajusteTodos")));
    tocar(control("gradoMenor4"));
    EXPECT_FALSE(marcado(control("gradoMenor4")));
    EXPECT_TRUE(control("ajusteA")->isEnabled());

    tocar(control("grado6"));
    tocar(control("ajusteA"));
    EXPECT_TRUE(marcado(control("ajusteA")));
    EXPECT_FALSE(marcado(control("ajusteTodos")));
    tocar(control("botonBuscar"));

    auto* resultados = qobject_cast<ResultadosBuscarView*>(buscarTab()->activeView());
    ASSERT_NE(resultados, nullptr) << qPrintable(buscarTab()->lastError());
    EXPECT_EQ(Guia::getInstance()->busqueda()->niveles(), QVariantList{"6a"});
    ListaObjetos* vias = Guia::getInstance()->busqueda()->resultadosBusqueda();
    ASSERT_TRUE(espera::hasta([&] { return vias->size() == 1; }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    auto* fisura = vias->en<Via>(0);
    ASSERT_EQ(fisura->id(), 100);
    QQuickItem* fila = nullptr;
    ASSERT_TRUE(espera::hasta([&] { return (fila = filaDe(paginaBuscar(), fisura)) != nullptr; }));
    EXPECT_FALSE(control("sinResultados")->isVisible());

    // Off the favourite mark: the route opens alone on the guide tab, which is shown.
    tocar(fila, QPointF(fila->width() / 3, fila->height() / 2));
    EXPECT_EQ(aplicacion.tabs()->selectedIndex(), 0);
    EXPECT_EQ(aplicacion.guia()->length(), 1);
    auto* via = qobject_cast<ViaView*>(aplicacion.guia()->activeView());
    ASSERT_NE(via, nullptr) << qPrintable(aplicacion.guia()->lastError());
    EXPECT_EQ(via->data(), fisura);
    ASSERT_TRUE(espera::hastaBarreraLibre());
}

// The result is a record of its own beside the guide's route: each tap on its star turns the
// favourite the other way, in the store, on the row and on the guide's route alike.
TEST_F(BuscarQmlTest, EachTapOnAResultsStarTurnsTheFavouriteTheOtherWay) {
    Via* deLaGuia = fixture::abrirVia(1, 10, 100);
    ASSERT_NE(deLaGuia, nullptr);
    tocar(control("grado6"));
    tocar(control("botonBuscar"));
    ASSERT_NE(qobject_cast<ResultadosBuscarView*>(buscarTab()->activeView()), nullptr);
    ListaObjetos* vias = Guia::getInstance()->busqueda()->resultadosBusqueda();
    ASSERT_TRUE(espera::hasta([&] { return vias->size() == 1; }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    auto* fisura = vias->en<Via>(0);
    ASSERT_EQ(fisura->id(), 100);
    ASSERT_NE(fisura, deLaGuia);
    QQuickItem* fila = nullptr;
    ASSERT_TRUE(espera::hasta([&] { return (fila = filaDe(paginaBuscar(), fisura)) != nullptr; }));
    QQuickItem* estrella = llamado(fila, QStringLiteral("iconoFavorita"));
    ASSERT_NE(estrella, nullptr);
    EXPECT_FALSE(marcado(estrella));

    for (bool favorita : {true, false, true}) {
        SCOPED_TRACE(favorita ? "on" : "off");
        tocar(estrella);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT idVia FROM viasFavoritas"),
                  favorita ? QStringList{"100"} : QStringList{});
        EXPECT_EQ(fisura->favorito(), favorita);
        EXPECT_EQ(marcado(estrella), favorita);
        EXPECT_EQ(deLaGuia->favorito(), favorita);
        // The star is a mark only: the results stay.
        EXPECT_NE(qobject_cast<ResultadosBuscarView*>(buscarTab()->activeView()), nullptr);
    }
}

TEST_F(BuscarQmlTest, ASearchThatFindsNothingSaysSoAndTheUpButtonGoesBackToTheForm) {
    // The small guide has no grade 8 or 9.
    tocar(control("grado8"));
    tocar(control("grado9"));
    tocar(control("botonBuscar"));
    ASSERT_NE(qobject_cast<ResultadosBuscarView*>(buscarTab()->activeView()), nullptr);
    ASSERT_TRUE(espera::hasta([&] { return control("sinResultados")->isVisible(); }));
    EXPECT_EQ(control("listaResultados")->property("count").toInt(), 0);

    tocar(control("botonSubirNivel"));
    ASSERT_NE(qobject_cast<BuscarView*>(buscarTab()->activeView()), nullptr);
    // The form comes back as it was left.
    EXPECT_TRUE(marcado(control("grado9")));
    EXPECT_TRUE(marcado(control("grado8")));
    EXPECT_FALSE(control("ajusteA")->isEnabled());
}

// A limit typed as something that is not a number is marked under its own input while typed,
// and the search leaves that limit out instead of failing.
// An on-screen keyboard takes the lower half of the screen: the field typed in scrolls into
// what is left of the form, above the search button, and a field above scrolls back down.
TEST_F(BuscarQmlTest, TheFieldTypedInStaysInViewWhenTheScreenShrinks) {
    QQuickItem* formulario = nullptr;
    for (QQuickItem* campo = control("distanciaMaxima"); campo; campo = campo->parentItem())
        if (campo->inherits("QQuickFlickable"))
            formulario = campo;
    ASSERT_NE(formulario, nullptr);
    const auto aLaVista = [&](QQuickItem* campo) {
        const QRectF caja = campo->mapRectToScene(QRectF(0, 0, campo->width(), campo->height()));
        const QRectF vista =
            formulario->mapRectToScene(QRectF(0, 0, formulario->width(), formulario->height()));
        return vista.contains(caja);
    };
    QQuickItem* distancia = control("distanciaMaxima");
    QQuickItem* nombre = control("nombreVia");
    ASSERT_TRUE(distancia && nombre);

    tocar(nombre);
    ASSERT_TRUE(nombre->hasActiveFocus());
    distancia->forceActiveFocus();
    contenedor.setHeight(330);
    ASSERT_TRUE(espera::hasta([&] { return formulario->height() < 250; }, 5000));
    EXPECT_TRUE(espera::hasta([&] { return aLaVista(distancia); }, 5000))
        << "field at " << distancia->mapToScene(QPointF(0, 0)).y() << ", form to "
        << formulario->mapToScene(QPointF(0, formulario->height())).y();
    nombre->forceActiveFocus();
    EXPECT_TRUE(espera::hasta([&] { return aLaVista(nombre); }, 5000));
    contenedor.setHeight(640);
}

TEST_F(BuscarQmlTest, ALimitThatIsNotANumberIsMarkedUnderItsInputAndLeftOut) {
    QQuickItem* longitud = control("longitudMinimaVia");
    QQuickItem* distancia = control("distanciaMaxima");
    ASSERT_NE(longitud, nullptr);
    ASSERT_NE(distancia, nullptr);
    ASSERT_NE(control("longitudMinimaViaNoEntendida"), nullptr);
    ASSERT_NE(control("distanciaMaximaNoEntendida"), nullptr);
    EXPECT_FALSE(visible(control("longitudMinimaViaNoEntendida")));
    EXPECT_FALSE(visible(control("distanciaMaximaNoEntendida")));

    escribir(distancia, QStringLiteral("inf"));
    QQuickItem* aviso = control("distanciaMaximaNoEntendida");
    EXPECT_TRUE(visible(aviso));
    EXPECT_FALSE(visible(control("longitudMinimaViaNoEntendida")));
    // Under the distance input, not under the length one, once the layout has placed it.
    const QPointF campo = distancia->mapToScene(QPointF(0, 0));
    EXPECT_TRUE(espera::hasta([&] {
        const QPointF marca = aviso->mapToScene(QPointF(0, 0));
        return marca.x() == campo.x() && marca.y() >= campo.y() + distancia->height();
    })) << aviso->mapToScene(QPointF(0, 0)).x()
        << ", " << aviso->mapToScene(QPointF(0, 0)).y();
    EXPECT_NE(distancia->property("color").value<QColor>(),
              longitud->property("color").value<QColor>());

    borrar(3);
    escribir(distancia, QStringLiteral("2,5"));
    EXPECT_FALSE(visible(control("distanciaMaximaNoEntendida")));
    EXPECT_EQ(distancia->property("color").value<QColor>(),
              longitud->property("color").value<QColor>());
    escribir(longitud, QStringLiteral("1e3"));
    EXPECT_TRUE(visible(control("longitudMinimaViaNoEntendida")));
    EXPECT_FALSE(visible(control("distanciaMaximaNoEntendida")));

    tocar(control("botonBuscar"));
    ASSERT_NE(qobject_cast<ResultadosBuscarView*>(buscarTab()->activeView()), nullptr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    Busqueda* busqueda = Guia::getInstance()->busqueda();
    EXPECT_EQ(busqueda->longitudMinima(), 0);
    EXPECT_EQ(busqueda->distanciaMaximaDesdeUsuario(), 2500);
    EXPECT_EQ(DatosView::getInstance()->textoError(), QString());
}

} // namespace
