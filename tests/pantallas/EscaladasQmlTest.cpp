// Ascents logged and deleted on a route screen opened from another tab, tapped in a real window.
// The route is then held as several records at once (the guide's, the tab's entry the screen
// shows, the completed entries); each of them shows what the logbook holds.
#include "VentanaDeGuia.h"
#include "support/GuiaAbierta.h"

#include "model/Busqueda.h"
#include "model/Escalada.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "views/BuscarView.h"
#include "views/PopUpRealizadaView.h"
#include "views/ViaView.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

constexpr int pestanaRealizadas = 1;
constexpr int pestanaFavoritos = 3;
constexpr int pestanaBuscar = 4;

class EscaladasQmlTest : public VentanaDeGuia {
protected:
    void SetUp() override {
        PopUpRealizadaView::setHoy([] { return QDate(2026, 3, 5); });
    }
    void TearDown() override {
        for (int i = 0; i < aplicacion.tabs()->length(); ++i)
            aplicacion.tabs()->navigator(i)->deactivate();
        VentanaDeGuia::TearDown();
        PopUpRealizadaView::setHoy({});
    }

    // Starts the app with the logbook prepared by `anotar` and the guide's sector of route 100
    // loaded, as a visit of it would have left it.
    void arrancar(const std::function<void(Usuario*)>& anotar) {
        ASSERT_NO_FATAL_FAILURE(sinServicioDeComentarios());
        ASSERT_TRUE(fixture::arrancarHastaReady());
        Usuario::getInstance()->setUsuarioNuevo(false);
        anotar(Usuario::getInstance());
        ASSERT_TRUE(espera::hastaBarreraLibre());
        deLaGuia = fixture::abrirVia(1, 10, 100);
        ASSERT_NE(deLaGuia, nullptr);
        ASSERT_NO_FATAL_FAILURE(abrirVentana());
        aplicacion.arrancar();
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }

    QQuickItem* paginaDe(int pestana) {
        return qobject_cast<QQuickItem*>(aplicacion.tabs()->navigator(pestana)->activeItem());
    }
    // Only a control that is shown and enabled can be tapped.
    void tocarControl(QQuickItem* raiz, const char* nombre) {
        QQuickItem* item = llamado(raiz, QString::fromLatin1(nombre));
        ASSERT_NE(item, nullptr) << nombre;
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << nombre;
        tocar(item);
    }

    // The route screen on the guide tab, once its loads have answered.
    ViaView* pantallaDeVia() {
        auto* vista = qobject_cast<ViaView*>(aplicacion.guia()->activeView());
        EXPECT_NE(vista, nullptr) << qPrintable(aplicacion.guia()->lastError());
        EXPECT_TRUE(espera::hastaBarreraLibre());
        return vista;
    }

    // The type and day of the ascent rows the route screen shows, once each of the route's
    // ascents has its row.
    QStringList escaladasEnPantalla(Via* via) {
        QStringList textos;
        const bool todas = espera::hasta(
            [&] {
                textos.clear();
                QQuickItem* lista = llamado(pagina(), QStringLiteral("listaEscaladas"));
                if (!lista)
                    return false;
                for (QObject* o : via->escaladas()->objetos()) {
                    QQuickItem* fila = filaDe(lista, o);
                    if (!fila)
                        return false;
                    textos << llamado(fila, QStringLiteral("tipoEscalada"))
                                      ->property("text")
                                      .toString() +
                                  u' ' +
                                  llamado(fila, QStringLiteral("fechaEscalada"))
                                      ->property("text")
                                      .toString();
                }
                return true;
            },
            5000);
        return todas ? textos : QStringList{QStringLiteral("a row not shown")};
    }

    // Whether the ascent pop-up of the route on screen offers onsight and flash; it is closed
    // again without storing anything.
    bool ofreceAVistaYFlash() {
        tocarControl(pagina(), "botonRealizada");
        EXPECT_NE(qobject_cast<PopUpRealizadaView*>(aplicacion.guia()->activeView()), nullptr);
        QQuickItem* vista = llamado(pagina(), QStringLiteral("vista"));
        QQuickItem* flash = llamado(pagina(), QStringLiteral("flashRadio"));
        if (!vista || !flash) {
            ADD_FAILURE() << "no climbing type choices";
            return false;
        }
        const bool ofrece = vista->isEnabled();
        EXPECT_EQ(flash->isEnabled(), ofrece);
        tocarControl(pagina(), "botonCancelar");
        pantallaDeVia();
        return ofrece;
    }

    // The route, type and day of every completed row, sorted, once each entry has its row.
    QStringList filasRealizadas() {
        QStringList textos;
        const bool todas = espera::hasta(
            [&] {
                textos.clear();
                for (QObject* o : Usuario::getInstance()->listaViasCompletadas()->objetos()) {
                    QQuickItem* fila = filaDe(paginaDe(pestanaRealizadas), o);
                    if (!fila)
                        return false;
                    QStringList partes;
                    for (const char* nombre : {"nombre", "tipoEscalada", "fechaEscalada"})
                        partes << llamado(fila, QString::fromLatin1(nombre))
                                      ->property("text")
                                      .toString();
                    textos << partes.join(u' ');
                }
                return true;
            },
            5000);
        if (!todas)
            return {QStringLiteral("a row not shown")};
        textos.sort();
        return textos;
    }

    // The completed entry of that route and climbing type; the list is replaced by every reload.
    static Via* entradaDe(qint64 idVia, const QString& tipo) {
        for (QObject* o : Usuario::getInstance()->listaViasCompletadas()->objetos()) {
            auto* via = static_cast<Via*>(o);
            if (via->id() == idVia && via->escalada() && via->escalada()->tipoEscalada() == tipo)
                return via;
        }
        return nullptr;
    }

    QStringList guardadas() {
        return fixture::consultar(carpetas.rutaUsuario(),
                                  "SELECT idVia, tipoEscalada, date(fecha) FROM viasCompletadas "
                                  "ORDER BY id");
    }

    Via* deLaGuia = nullptr;
};

// Where the route screen is opened from: a tab whose list holds a record of route 100.
struct Origen {
    // The case's name in the test's.
    const char* caso;
    int pestana;
    std::function<void(Usuario*)> anotar;
    std::function<ListaObjetos*()> lista;
    // Whether the route has an ascent before the test logs one.
    bool completadaAntes;
    // The ascent rows of the route screen opened from that tab, before the test logs one.
    QStringList escaladasAntes;
};

void PrintTo(const Origen& origen, std::ostream* os) {
    *os << origen.caso;
}

const Origen origenes[] = {
    {"SearchResult",
     pestanaBuscar,
     [](Usuario*) {},
     [] { return Guia::getInstance()->busqueda()->resultadosBusqueda(); },
     false,
     {}},
    {"Favourites",
     pestanaFavoritos,
     [](Usuario* u) { u->addViaFavorita(100); },
     [] { return Usuario::getInstance()->listaFavoritos(); },
     false,
     {}},
    {"Completed",
     pestanaRealizadas,
     [](Usuario* u) {
         u->addViaCompletada(100, QStringLiteral("TR"), QStringLiteral("2026-03-01"));
     },
     [] { return Usuario::getInstance()->listaViasCompletadas(); },
     true,
     {"Top rope 01-03-2026"}},
};

class EscaladasDesdeOtraPestanaQmlTest : public EscaladasQmlTest,
                                         public ::testing::WithParamInterface<Origen> {
protected:
    // Shows the origin tab (searching first when the search form is shown) and taps the row of
    // route 100 off its star; the route screen opens on the guide tab.
    Via* abrirDesdeElOrigen() {
        const Origen& origen = GetParam();
        aplicacion.tabs()->setSelectedIndex(origen.pestana);
        EXPECT_TRUE(espera::hastaBarreraLibre());
        if (origen.pestana == pestanaBuscar &&
            qobject_cast<BuscarView*>(aplicacion.tabs()->navigator(pestanaBuscar)->activeView())) {
            tocarControl(paginaDe(pestanaBuscar), "grado6");
            tocarControl(paginaDe(pestanaBuscar), "botonBuscar");
        }
        QQuickItem* fila = nullptr;
        espera::hasta(
            [&] {
                for (QObject* o : origen.lista()->objetos()) {
                    auto* via = qobject_cast<Via*>(o);
                    if (via && via->id() == 100)
                        fila = filaDe(paginaDe(origen.pestana), via);
                }
                return fila != nullptr;
            },
            5000);
        EXPECT_TRUE(espera::hastaBarreraLibre());
        if (!fila) {
            ADD_FAILURE() << "no row of route 100";
            return nullptr;
        }
        tocar(fila, QPointF(60, fila->height() / 2));
        EXPECT_EQ(aplicacion.tabs()->selectedIndex(), 0);
        ViaView* vista = pantallaDeVia();
        return vista ? vista->via() : nullptr;
    }
};

// Logged on the route screen, the ascent shows there and on the guide's route, and the pop-up
// then offers only redpoint and top rope; deleted from its row, it goes from both, the
// completed mark goes back to what the logbook holds, and so does the route screen opened again
// from the same tab.
TEST_P(EscaladasDesdeOtraPestanaQmlTest,
       AnAscentLoggedAndDeletedThereShowsOnEveryRecordOfTheRoute) {
    const Origen& origen = GetParam();
    ASSERT_NO_FATAL_FAILURE(arrancar(origen.anotar));
    const QStringList guardadasAntes = guardadas();
    const int escaladasDeLaGuia = deLaGuia->escaladas()->size();
    ASSERT_EQ(deLaGuia->completada(), origen.completadaAntes);

    Via* via = abrirDesdeElOrigen();
    ASSERT_NE(via, nullptr);
    ASSERT_NE(via, deLaGuia);
    ASSERT_EQ(via->id(), 100);
    // A completed entry stands for one ascent, yet the screen lists the route's.
    const QStringList antes = escaladasEnPantalla(via);
    EXPECT_EQ(antes, origen.escaladasAntes);
    EXPECT_EQ(via->completada(), origen.completadaAntes);
    EXPECT_EQ(ofreceAVistaYFlash(), !origen.completadaAntes);

    tocarControl(pagina(), "botonRealizada");
    tocarControl(pagina(), "puntoRojo");
    tocarControl(pagina(), "botonConfirmar");
    ASSERT_NE(pantallaDeVia(), nullptr);
    EXPECT_EQ(guardadas(), guardadasAntes + QStringList{"100|RP|2026-03-05"});
    EXPECT_EQ(escaladasEnPantalla(via), antes + QStringList{"Punto rojo 2026-03-05"});
    EXPECT_TRUE(via->completada());
    EXPECT_TRUE(deLaGuia->completada());
    EXPECT_EQ(deLaGuia->escaladas()->size(), escaladasDeLaGuia + 1);
    EXPECT_FALSE(ofreceAVistaYFlash());

    QQuickItem* lista = llamado(pagina(), QStringLiteral("listaEscaladas"));
    ASSERT_NE(lista, nullptr);
    QQuickItem* fila = nullptr;
    for (QObject* o : via->escaladas()->objetos())
        if (static_cast<Escalada*>(o)->fechaEscalada() == QStringLiteral("2026-03-05"))
            fila = filaDe(lista, o);
    ASSERT_NE(fila, nullptr);
    tocarControl(fila, "botonEliminar");
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(guardadas(), guardadasAntes);
    EXPECT_EQ(escaladasEnPantalla(via), antes);
    EXPECT_EQ(via->completada(), origen.completadaAntes);
    EXPECT_EQ(deLaGuia->completada(), origen.completadaAntes);
    EXPECT_EQ(deLaGuia->escaladas()->size(), escaladasDeLaGuia);
    EXPECT_EQ(ofreceAVistaYFlash(), !origen.completadaAntes);

    // Back at the tab and opened again: the search result is the same record, the logbook's
    // lists were read again.
    aplicacion.tabs()->setSelectedIndex(pestanaRealizadas);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(filasRealizadas(),
              origen.completadaAntes ? QStringList{"Fisura Top rope 01-03-2026"} : QStringList{});
    Via* otraVez = abrirDesdeElOrigen();
    ASSERT_NE(otraVez, nullptr);
    EXPECT_EQ(escaladasEnPantalla(otraVez), antes);
    EXPECT_EQ(otraVez->completada(), origen.completadaAntes);
    EXPECT_EQ(ofreceAVistaYFlash(), !origen.completadaAntes);
}

INSTANTIATE_TEST_SUITE_P(Desde, EscaladasDesdeOtraPestanaQmlTest, ::testing::ValuesIn(origenes),
                         [](const ::testing::TestParamInfo<Origen>& info) {
                             return std::string(info.param.caso);
                         });

// Each completed row is one ascent: its delete button removes that ascent alone, and the route
// screen opened from one of the route's rows, still on the guide tab, loses the completed mark
// only with the route's last ascent.
TEST_F(EscaladasQmlTest, EachCompletedRowDeletesItsOwnAscentAndTheLastOneReachesTheRouteScreen) {
    ASSERT_NO_FATAL_FAILURE(arrancar([](Usuario* u) {
        u->addViaCompletada(100, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
        u->addViaCompletada(101, QStringLiteral("OS"), QStringLiteral("2026-03-01"));
        u->addViaCompletada(100, QStringLiteral("FL"), QStringLiteral("2026-03-02"));
    }));
    aplicacion.tabs()->setSelectedIndex(pestanaRealizadas);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(filasRealizadas(),
              (QStringList{"Fisura Flash 02-03-2026", "Fisura Punto rojo 01-03-2026",
                           "Sin grado A vista 01-03-2026"}));

    // The route screen of the first ascent of route 100 waits on the guide tab.
    Via* abierta = entradaDe(100, QStringLiteral("RP"));
    ASSERT_NE(abierta, nullptr);
    QQuickItem* fila = filaDe(paginaDe(pestanaRealizadas), abierta);
    ASSERT_NE(fila, nullptr);
    tocar(fila, QPointF(60, fila->height() / 2));
    ASSERT_NE(pantallaDeVia(), nullptr);
    ASSERT_EQ(pantallaDeVia()->via(), abierta);
    EXPECT_FALSE(ofreceAVistaYFlash());

    struct Paso {
        const char* tipo;
        QStringList filasDespues;
        bool completadaDespues;
    };
    const Paso pasos[] = {
        {"FL", {"Fisura Punto rojo 01-03-2026", "Sin grado A vista 01-03-2026"}, true},
        {"RP", {"Sin grado A vista 01-03-2026"}, false},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.tipo);
        aplicacion.tabs()->setSelectedIndex(pestanaRealizadas);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        Via* entrada = entradaDe(100, QString::fromLatin1(p.tipo));
        ASSERT_NE(entrada, nullptr);
        ASSERT_TRUE(espera::hasta(
            [&] { return filaDe(paginaDe(pestanaRealizadas), entrada) != nullptr; }, 5000));
        tocarControl(filaDe(paginaDe(pestanaRealizadas), entrada), "botonEliminar");
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(filasRealizadas(), p.filasDespues);
        EXPECT_EQ(deLaGuia->completada(), p.completadaDespues);
        EXPECT_EQ(fixture::viaDeLaGuia(1, 10, 101)->completada(), true);

        aplicacion.tabs()->setSelectedIndex(0);
        ViaView* vista = pantallaDeVia();
        ASSERT_NE(vista, nullptr);
        ASSERT_EQ(vista->via(), abierta);
        EXPECT_EQ(abierta->completada(), p.completadaDespues);
        EXPECT_EQ(ofreceAVistaYFlash(), !p.completadaDespues);
    }
    EXPECT_EQ(guardadas(), QStringList{"101|OS|2026-03-01"});
}

// Whichever of a route's ascents its completed row stands for, the row opens the route screen
// listing every ascent of the route, as the guide's route does, with the route's favourite mark;
// opening it writes nothing, and a row opened again lists each ascent once.
TEST_F(EscaladasQmlTest, EveryCompletedRowOpensTheRouteWithAllOfItsAscents) {
    ASSERT_NO_FATAL_FAILURE(arrancar([](Usuario* u) {
        u->addViaCompletada(100, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
        u->addViaCompletada(101, QStringLiteral("OS"), QStringLiteral("2026-03-01"));
        u->addViaCompletada(100, QStringLiteral("FL"), QStringLiteral("2026-03-02"));
        u->addViaCompletada(100, QStringLiteral("TR"), QStringLiteral("2026-03-04"));
        u->addViaFavorita(100);
    }));
    const QStringList guardadasAntes = guardadas();
    const QStringList deLaRuta{"Flash 02-03-2026", "Punto rojo 01-03-2026", "Top rope 04-03-2026"};
    QStringList enLaGuia;
    for (QObject* o : deLaGuia->escaladas()->objetos()) {
        const auto* e = static_cast<Escalada*>(o);
        enLaGuia << e->nombreTipoEscalada() + u' ' + e->fechaEscalada();
    }
    enLaGuia.sort();
    ASSERT_EQ(enLaGuia, deLaRuta);

    const struct {
        qint64 idVia;
        const char* tipo;
        QStringList escaladas;
        bool favorita;
    } casos[] = {
        {100, "RP", deLaRuta, true}, {100, "FL", deLaRuta, true},
        {100, "TR", deLaRuta, true}, {101, "OS", {"A vista 01-03-2026"}, false},
        {100, "RP", deLaRuta, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.idVia).arg(QLatin1String(c.tipo)).toStdString());
        aplicacion.tabs()->setSelectedIndex(pestanaRealizadas);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        Via* entrada = entradaDe(c.idVia, QString::fromLatin1(c.tipo));
        ASSERT_NE(entrada, nullptr);
        QQuickItem* fila = nullptr;
        ASSERT_TRUE(espera::hasta(
            [&] { return (fila = filaDe(paginaDe(pestanaRealizadas), entrada)) != nullptr; },
            5000));
        tocar(fila, QPointF(60, fila->height() / 2));
        ASSERT_EQ(aplicacion.tabs()->selectedIndex(), 0);
        ViaView* vista = pantallaDeVia();
        ASSERT_NE(vista, nullptr);
        ASSERT_EQ(vista->via(), entrada);
        QStringList enPantalla = escaladasEnPantalla(entrada);
        enPantalla.sort();
        EXPECT_EQ(enPantalla, c.escaladas);
        QQuickItem* estrella = llamado(pagina(), QStringLiteral("iconoFavorita"));
        ASSERT_NE(estrella, nullptr);
        EXPECT_EQ(estrella->property("checked").toBool(), c.favorita);
    }
    EXPECT_EQ(guardadas(), guardadasAntes);
}

} // namespace
