#include "support/Espera.h"

#include "app/DatosView.h"
#include "model/DatosCombo.h"
#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "model/Via.h"
#include "platform/ScreenBuilder.h"
#include "platform/ViewNavigator.h"
#include "support/GuiaAbierta.h"
#include "views/CatalogoPantallas.h"
#include "views/PopUpCombosView.h"
#include "views/PopUpRealizadaView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The two pop-ups get their real controllers; any other screen a plain one. No item is drawn.
// Like the app's builder, it lets a left controller go only later, since the handler that left
// the screen is still running.
class PopUpsSinDibujo : public ScreenBuilder {
public:
    ScreenController* createController(const QString& kind) override {
        if (kind == QLatin1String("PopUpRealizadaView") || kind == QLatin1String("PopUpCombosView"))
            return CatalogoPantallas::fabrica(kind)();
        return new ScreenController;
    }
    QObject* createItem(const QString&, ScreenController*, QString&) override {
        return new QObject;
    }
    void destroy(ScreenController* controller, QObject* item) override {
        controller->deleteLater();
        if (item)
            item->deleteLater();
    }
};

// The ascent pop-up of a route of the small guide, over the route screen, on a fixed today:
// the 5th of March 2026.
class PopUpCombosViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        PopUpRealizadaView::setHoy([] { return QDate(2026, 3, 5); });
        ASSERT_TRUE(fixture::arrancarHastaReady());
        fisura = fixture::abrirVia(1, 10, 100);
        ASSERT_NE(fisura, nullptr);
        navegador.push(QStringLiteral("ViaView"), fisura);
        navegador.push(QStringLiteral("PopUpRealizadaView"), fisura);
        navegador.activate();
        ASSERT_NE(realizada(), nullptr) << qPrintable(navegador.lastError());
    }
    void TearDown() override {
        navegador.deactivate();
        EXPECT_TRUE(espera::hastaBarreraLibre());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PopUpRealizadaView::setHoy({});
    }

    PopUpRealizadaView* realizada() {
        return qobject_cast<PopUpRealizadaView*>(navegador.activeView());
    }
    PopUpCombosView* picker() {
        return qobject_cast<PopUpCombosView*>(navegador.activeView());
    }
    // Opens the picker from the ascent pop-up's button, as a tap on it does.
    PopUpCombosView* abrir(void (PopUpRealizadaView::*boton)()) {
        PopUpRealizadaView* vista = realizada();
        if (!vista)
            return nullptr;
        (vista->*boton)();
        // The pop-up's controller has really gone before the picker is used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return picker();
    }
    static QString fecha() {
        DatosView* datos = DatosView::getInstance();
        return datos->anoSeleccionado() + u'-' + datos->mesSeleccionado() + u'-' +
               datos->diaSeleccionado();
    }

    fixture::Carpetas carpetas{fixture::guiaPequena()};
    PopUpsSinDibujo constructor;
    ViewNavigator navegador{QStringLiteral("EscuelasView"), &constructor};
    Via* fisura = nullptr;
};

struct BotonDeFecha {
    const char* nombre;
    void (PopUpRealizadaView::*boton)();
    const char* titulo;
    const char* tipo;
    int cuantas;
    QStringList textosEsperados; // first, fifth, tenth, last
};

const BotonDeFecha kBotones[] = {
    {"botonDia", &PopUpRealizadaView::botonDiaClickHandler, "Elige un día", "diaSeleccionado", 31,
     {"01", "05", "10", "31"}},
    {"mes", &PopUpRealizadaView::mesClickHandler, "Elige un Mes", "mesSeleccionado", 12,
     {"01", "05", "10", "12"}},
    {"ano", &PopUpRealizadaView::anoClickHandler, "Elige año", "anoSeleccionado", 50,
     {"1987", "1991", "1996", "2036"}},
};

TEST_F(PopUpCombosViewTest, EachDateButtonOpensThePickerOnItsListAndField) {
    for (const BotonDeFecha& caso : kBotones) {
        PopUpCombosView* lista = abrir(caso.boton);
        ASSERT_NE(lista, nullptr) << caso.nombre << " " << qPrintable(navegador.lastError());
        EXPECT_EQ(navegador.length(), 4) << caso.nombre;
        EXPECT_EQ(lista->titulo(), QString::fromUtf8(caso.titulo)) << caso.nombre;
        EXPECT_EQ(lista->tipo(), QLatin1String(caso.tipo)) << caso.nombre;
        EXPECT_TRUE(lista->label().isEmpty()) << caso.nombre;
        const QStringList textos = lista->textos();
        ASSERT_EQ(textos.size(), caso.cuantas) << caso.nombre;
        EXPECT_EQ((QStringList{textos.first(), textos.at(4), textos.at(9), textos.last()}),
                  caso.textosEsperados)
            << caso.nombre;
        navegador.pop();
        ASSERT_NE(realizada(), nullptr) << caso.nombre;
    }
    EXPECT_EQ(fecha(), QStringLiteral("2026-03-05")) << "going back chooses nothing";
}

TEST_F(PopUpCombosViewTest, ATappedEntryIsStoredAsItsTextAndThePickerGoesBack) {
    struct Caso {
        void (PopUpRealizadaView::*boton)();
        int indice;
        QString esperada;
    };
    const Caso casos[] = {
        {&PopUpRealizadaView::botonDiaClickHandler, 4, "2026-03-05"},
        {&PopUpRealizadaView::botonDiaClickHandler, 16, "2026-03-17"},
        {&PopUpRealizadaView::botonDiaClickHandler, 30, "2026-03-31"},
        {&PopUpRealizadaView::mesClickHandler, 10, "2026-11-31"},
        {&PopUpRealizadaView::anoClickHandler, 32, "2019-11-31"},
        {&PopUpRealizadaView::anoClickHandler, 49, "2036-11-31"},
    };
    for (const Caso& caso : casos) {
        PopUpCombosView* lista = abrir(caso.boton);
        ASSERT_NE(lista, nullptr) << qPrintable(caso.esperada);
        lista->listaClickHandler(caso.indice);
        EXPECT_EQ(navegador.length(), 3) << qPrintable(caso.esperada);
        ASSERT_NE(realizada(), nullptr) << qPrintable(caso.esperada);
        EXPECT_EQ(fecha(), caso.esperada);
    }
}

// A climbing type chosen before the trip to the picker is gone; the date chosen there stays,
// and it is the date the ascent is stored with.
TEST_F(PopUpCombosViewTest, TheRebuiltPopUpForgetsTheTypeKeepsTheDateAndStoresIt) {
    realizada()->setTipoEscalada(PopUpRealizadaView::kPuntoRojo);
    ASSERT_TRUE(realizada()->botonConfirmarEnabled());
    for (const auto& [boton, indice] : {std::pair{&PopUpRealizadaView::anoClickHandler, 32},
                                        std::pair{&PopUpRealizadaView::mesClickHandler, 8},
                                        std::pair{&PopUpRealizadaView::botonDiaClickHandler, 6}}) {
        PopUpCombosView* lista = abrir(boton);
        ASSERT_NE(lista, nullptr) << indice;
        lista->listaClickHandler(indice);
    }

    PopUpRealizadaView* vista = realizada();
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(vista->tipoEscalada().isEmpty());
    EXPECT_FALSE(vista->botonConfirmarEnabled());
    EXPECT_EQ(fecha(), QStringLiteral("2019-09-07"));
    vista->botonConfirmarClickHandler();
    EXPECT_EQ(realizada(), vista) << "no type chosen: nothing stored, still open";

    vista->setTipoEscalada(PopUpRealizadaView::kTopRope);
    vista->botonConfirmarClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(navegador.topKind(), QStringLiteral("ViaView"));
    EXPECT_EQ(fixture::consultar(
                  carpetas.rutaUsuario(),
                  QStringLiteral("SELECT idVia, tipoEscalada, date(fecha) FROM viasCompletadas")),
              QStringList{"100|TR|2019-09-07"});
    ASSERT_EQ(fisura->escaladas()->size(), 1);
    EXPECT_EQ(fisura->escaladas()->en<Escalada>(0)->fechaEscalada(), QStringLiteral("2019-09-07"));

    // The next ascent pop-up, even on another day, starts from the chosen date.
    PopUpRealizadaView::setHoy([] { return QDate(2026, 12, 24); });
    navegador.push(QStringLiteral("PopUpRealizadaView"), fisura);
    ASSERT_NE(realizada(), nullptr);
    EXPECT_EQ(realizada()->fechaHoy(), QDate(2026, 12, 24));
    EXPECT_EQ(fecha(), QStringLiteral("2019-09-07"));
}

TEST_F(PopUpCombosViewTest, ThePickerOpensAtTheFieldsCurrentValue) {
    struct Caso {
        void (PopUpRealizadaView::*boton)();
        const char* campo;
        QString valor;
        int indice;
    };
    const Caso casos[] = {
        {&PopUpRealizadaView::anoClickHandler, "anoSeleccionado", "2026", 39},
        {&PopUpRealizadaView::anoClickHandler, "anoSeleccionado", "1987", 0},
        {&PopUpRealizadaView::anoClickHandler, "anoSeleccionado", "1950", -1},
        {&PopUpRealizadaView::botonDiaClickHandler, "diaSeleccionado", "05", 4},
        {&PopUpRealizadaView::botonDiaClickHandler, "diaSeleccionado", "17", 16},
        {&PopUpRealizadaView::mesClickHandler, "mesSeleccionado", "12", 11},
    };
    for (const Caso& caso : casos) {
        DatosView::getInstance()->guardarSeleccion(QLatin1String(caso.campo), caso.valor);
        PopUpCombosView* lista = abrir(caso.boton);
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->indiceActual(), caso.indice) << qPrintable(caso.valor);
        navegador.pop();
    }
}

// Any object with the four fields will do as a request: here a school list whose rows show
// the entries' names, and a request whose field is not one of the shared state.
class PopUpCombosViewPeticionTest : public PopUpCombosViewTest {
protected:
    PopUpCombosView* abrirCon(QObject* peticion) {
        navegador.push(QStringLiteral("PopUpCombosView"), peticion);
        return picker();
    }
};

TEST_F(PopUpCombosViewPeticionTest, RecordsShowTheLabelledFieldAndTheChosenOneIsStored) {
    auto escuelas = DatosCombo::escuelasDeBusqueda();
    PopUpCombosView* lista = abrirCon(escuelas.get());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->textos(), (QStringList{"Todas", "Peña Alta", "El Risco"}));
    EXPECT_EQ(lista->indiceActual(), -1);
    lista->listaClickHandler(2);
    EXPECT_EQ(navegador.topKind(), QStringLiteral("PopUpRealizadaView"));
    Escuela* risco = Guia::getInstance()->getEscuela(2);
    EXPECT_EQ(DatosView::getInstance()->escuelaSeleccionada().value<QObject*>(), risco);

    // Open again: the row of the school chosen is where the list stands.
    EXPECT_EQ(abrirCon(escuelas.get())->indiceActual(), 2);
    // A change of the request shows at once.
    escuelas->setTitulo(QStringLiteral("Otra escuela"));
    EXPECT_EQ(picker()->titulo(), QStringLiteral("Otra escuela"));
    navegador.pop();
    DatosView::getInstance()->setEscuelaSeleccionada(QVariant());
}

TEST_F(PopUpCombosViewPeticionTest, AFieldNotInTheSharedStateStoresNothingAndStillGoesBack) {
    QObject peticion;
    peticion.setProperty("listado", QVariantList{QStringLiteral("<b>uno</b>"), 2});
    peticion.setProperty("titulo", QStringLiteral("Elige"));
    const QString antes = fecha();
    // A shared field that is no selection, a field that does not exist, none at all.
    for (const char* tipo : {"textoError", "noExiste", ""}) {
        peticion.setProperty("tipo", QString::fromLatin1(tipo));
        PopUpCombosView* lista = abrirCon(&peticion);
        ASSERT_NE(lista, nullptr) << tipo;
        EXPECT_EQ(lista->titulo(), QStringLiteral("Elige"));
        EXPECT_EQ(lista->textos(), (QStringList{"<b>uno</b>", "2"})) << tipo;
        EXPECT_EQ(lista->indiceActual(), -1) << tipo;
        lista->listaClickHandler(0);
        EXPECT_EQ(navegador.topKind(), QStringLiteral("PopUpRealizadaView")) << tipo;
    }
    EXPECT_EQ(fecha(), antes);
    EXPECT_TRUE(DatosView::getInstance()->textoError().isEmpty());

    // An index off the list is no tap on an entry: the picker stays.
    for (int fuera : {-1, 2}) {
        PopUpCombosView* lista = abrirCon(&peticion);
        ASSERT_NE(lista, nullptr);
        lista->listaClickHandler(fuera);
        EXPECT_EQ(picker(), lista) << fuera;
        navegador.pop();
    }
}

} // namespace
