// The favourites and completed tabs: their lists, and what their rows do when tapped. Screens
// are attached to navigators whose builder makes nothing visible, so a push shows as an entry.
#include "support/Espera.h"
#include "support/GuiaAbierta.h"

#include "PantallasDePrueba.h"

#include "app/AplicacionVertilo.h"
#include "app/DatosView.h"
#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "storage/ExportadorLibro.h"
#include "views/FavoritosView.h"
#include "views/FilaFavorito.h"
#include "views/FilaRealizada.h"
#include "views/RealizadasView.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using fixture::consultar;

// Positions in the application's tab list, where index 0 is the guide tab. Changing the order of
// the tabs means changing these.
constexpr int pestanaRealizadas = 1;
constexpr int pestanaFavoritos = 3;

// Turns an object into a text such as "sector:11", so that lists of mixed kinds compare and print
// easily. Null, or an object of another class, gives "?".
QString claseEId(QObject* o) {
    if (auto* e = qobject_cast<Escuela*>(o))
        return QStringLiteral("escuela:%1").arg(e->id());
    if (auto* s = qobject_cast<Sector*>(o))
        return QStringLiteral("sector:%1").arg(s->id());
    if (auto* v = qobject_cast<Via*>(o))
        return QStringLiteral("via:%1").arg(v->id());
    return QStringLiteral("?");
}

// Keeps the order of the list, so a comparison with the result checks the order as well as the
// contents.
QStringList claseEId(const ListaObjetos& lista) {
    QStringList textos;
    for (QObject* o : lista.objetos())
        textos << claseEId(o);
    return textos;
}

// The small guide started up, with the application's five tabs. The guide tab holds a school
// and a sector screen over its first screen, as after some browsing, and the tab of the screen
// under test is the one shown.
class PestanasLibroTest : public ::testing::Test {
protected:
    // The guide tab ends up three screens deep: its first screen, the school and the sector. Tests
    // that expect a length of 3, or a fall from 3 to 1, count on this. A failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(fixture::arrancarHastaReady());
        tabs->setSelectedIndex(0);
        guia->push(QStringLiteral("EscuelaView"));
        guia->push(QStringLiteral("SectorView"));
    }
    void TearDown() override {
        // The order matters. Queued continuations may still name the screen, so they run first;
        // then the shared pointer to the current screen is cleared, and the screen is deleted
        // last, leaving no dangling pointer in the singleton.
        EXPECT_TRUE(espera::hastaBarreraLibre());
        DatosView::getInstance()->viewActual = nullptr;
        vista.reset();
    }

    // The tab's first screen as its navigator would build it: attached, then created.
    template <class T> T* crear(int pestana) {
        // The tab is selected first, so the screen starts out on the visible tab. The fixture owns
        // the new screen and deletes the one before it, so a pointer returned earlier is invalid
        // after another call.
        tabs->setSelectedIndex(pestana);
        auto* creada = new T;
        vista.reset(creada);
        creada->attach(tabs->navigator(pestana), nullptr);
        // Starts the screen's reload, which is still under way when this returns; callers that
        // need the list wait for the barrier.
        creada->creationComplete();
        return creada;
    }

    // Creates the screen and waits for its reload. Null means that the wait failed, so callers
    // check the result before using it.
    FavoritosView* favoritosCargados() {
        auto* v = crear<FavoritosView>(pestanaFavoritos);
        return espera::hastaBarreraLibre() ? v : nullptr;
    }
    RealizadasView* realizadasCargadas() {
        auto* v = crear<RealizadasView>(pestanaRealizadas);
        return espera::hastaBarreraLibre() ? v : nullptr;
    }

    static Escuela* escuela(qint64 id) { return Guia::getInstance()->getEscuela(id); }
    static Usuario* usuario() { return Usuario::getInstance(); }
    // The lists belong to the user and not to a screen, so they can be read before a screen exists
    // and after it is gone. Their contents are settled once the barrier is free.
    static ListaObjetos* favoritos() { return usuario()->listaFavoritos(); }
    static ListaObjetos* completadas() { return usuario()->listaViasCompletadas(); }

    fixture::Carpetas carpetas{fixture::guiaPequena()};
    PantallasDePrueba registro;
    // The application gets the address of the test builder declared above it, and the two pointers
    // below are read from the application, so these members have to stay in this order.
    AplicacionVertilo aplicacion{&registro, 160};
    TabbedShell* tabs = aplicacion.tabs();
    ViewNavigator* guia = aplicacion.guia();
    // Declared last and therefore destroyed first, while the navigators it is attached to still
    // exist.
    std::unique_ptr<ScreenController> vista;
};

TEST_F(PestanasLibroTest, TheFavouritesScreenListsSchoolsSectorsAndRoutesEachWithItsKind) {
    // Added as route, sector and school, the reverse of the order expected below: the list is
    // grouped by kind and does not follow the order of the additions.
    usuario()->addViaFavorita(100);
    usuario()->addSectorFavorito(10);
    usuario()->addEscuelaFavorita(2);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    FavoritosView* v = crear<FavoritosView>(pestanaFavoritos);
    EXPECT_EQ(DatosView::getInstance()->viewActual, v);
    // Loading the list does not raise the busy flag; that the list has yet to come is told by
    // listaRecibida() alone.
    EXPECT_FALSE(v->busy());
    EXPECT_FALSE(v->listaRecibida()) << "the reload is still on its way";
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(v->listaRecibida());
    EXPECT_EQ(v->listaFavoritos(), favoritos());
    // An assertion, because the loop below reads positions 0 to 2 and expects the kinds in this
    // order.
    ASSERT_EQ(claseEId(*favoritos()), (QStringList{"escuela:2", "sector:10", "via:100"}));

    // One row helper given one item after another, as a recycled row is.
    FilaFavorito fila;
    const QString tipos[] = {QStringLiteral("escuela"), QStringLiteral("sector"),
                             QStringLiteral("via")};
    for (int i = 0; i < 3; ++i) {
        fila.setObjeto(favoritos()->at(i));
        EXPECT_EQ(fila.tipo(), tipos[i]) << i;
        // Read by property name, since the item may be a school, a sector or a route and is held
        // as a plain QObject.
        EXPECT_TRUE(favoritos()->at(i)->property("favorito").toBool()) << i;
    }
    // An object of a class the row does not accept. It must also clear the item left from the last
    // turn of the loop, or the tap below would open that route.
    Escalada otraCosa;
    fila.setObjeto(&otraCosa);
    EXPECT_EQ(fila.objeto(), nullptr);
    EXPECT_TRUE(fila.tipo().isEmpty());
    fila.favoritoItemRendererClickHandler(false);
    EXPECT_EQ(tabs->selectedIndex(), pestanaFavoritos) << "a row without an item opens nothing";
}

TEST_F(PestanasLibroTest, TheFavouriteMarkRemovesEachKindUntilTheListIsEmpty) {
    usuario()->addEscuelaFavorita(1);
    usuario()->addSectorFavorito(11);
    usuario()->addViaFavorita(102);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_TRUE(favoritosCargados());
    ASSERT_EQ(favoritos()->size(), 3);
    // The guide tab's depth before any tap, compared after each one to show that the mark pushes
    // no screen.
    const int pilaGuia = guia->length();

    // One removal: the item to take off, what the list must then hold, and a query that counts the
    // rows of that kind in the user's database.
    struct Caso {
        QString quitado;
        QStringList quedan;
        const char* consulta;
    };
    // The cases build on each other. The list starts as school, sector, route; the first case
    // takes out the middle one, and the last one empties it. Each table held a single row, so each
    // count falls to 0.
    const Caso casos[] = {
        {"sector:11", {"escuela:1", "via:102"}, "SELECT count(*) FROM sectores"},
        {"via:102", {"escuela:1"}, "SELECT count(*) FROM viasFavoritas"},
        {"escuela:1", {}, "SELECT count(*) FROM escuelas"},
    };
    for (const Caso& caso : casos) {
        // Looked up by text on each turn, since the positions shift after a removal: route 102 is
        // third at first and second once the sector is gone.
        QObject* item = nullptr;
        for (QObject* o : favoritos()->objetos())
            if (claseEId(o) == caso.quitado)
                item = o;
        ASSERT_NE(item, nullptr) << qPrintable(caso.quitado);
        FilaFavorito fila;
        fila.setObjeto(item);
        // True means that the tap hit the mark, which toggles the favourite; false means the rest
        // of the row, which opens the item.
        fila.favoritoItemRendererClickHandler(true);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(claseEId(*favoritos()), caso.quedan) << qPrintable(caso.quitado);
        // Reads the database file itself, so a removal made just in memory would not pass.
        EXPECT_EQ(consultar(carpetas.rutaUsuario(), QString::fromLatin1(caso.consulta)),
                  QStringList{"0"})
            << qPrintable(caso.quitado);
        EXPECT_EQ(tabs->selectedIndex(), pestanaFavoritos) << "the mark opens nothing";
        EXPECT_EQ(guia->length(), pilaGuia);
    }
    EXPECT_TRUE(favoritos()->isEmpty());
    // The mark was removed through the favourites list, while this is the school object held by
    // the guide; both have to agree.
    EXPECT_FALSE(escuela(1)->favorito()) << "the guide's school loses its mark too";
}

TEST_F(PestanasLibroTest, ARouteLoggedTwiceHasTwoRowsAndDeletingOneLeavesTheOther) {
    // The same route twice, with different types and dates. Ascents are told apart by their own
    // id, not by the route's.
    usuario()->addViaCompletada(100, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
    usuario()->addViaCompletada(100, QStringLiteral("AV"), QStringLiteral("2026-03-05"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    RealizadasView* v = crear<RealizadasView>(pestanaRealizadas);
    EXPECT_EQ(DatosView::getInstance()->viewActual, v);
    EXPECT_FALSE(v->busy());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(v->listaRecibida());
    EXPECT_EQ(v->listaViasCompletadas(), completadas());
    ASSERT_EQ(completadas()->size(), 2);
    QStringList ascensiones;
    for (int i = 0; i < 2; ++i) {
        const Via* entrada = completadas()->en<Via>(i);
        ASSERT_EQ(entrada->id(), 100);
        ASSERT_NE(entrada->escalada(), nullptr);
        ascensiones << entrada->escalada()->tipoEscalada() + u' ' +
                           entrada->escalada()->fechaEscalada();
    }
    // Sorted because the order of the two rows is not part of the check. The dates come back with
    // the day first: 2026-03-05 reads as 05-03-2026.
    ascensiones.sort();
    EXPECT_EQ(ascensiones, (QStringList{"AV 05-03-2026", "RP 01-03-2026"}));

    const Via* borrada = completadas()->en<Via>(0);
    // The id is copied out before the deletion, as the records in the list may be replaced by it.
    // The pointer above is used afterwards just as an address to compare, and is not dereferenced.
    const qint64 idQueda = completadas()->en<Via>(1)->escalada()->id();
    FilaRealizada fila;
    fila.setVia(completadas()->at(0));
    fila.botonEliminarClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(completadas()->size(), 1);
    EXPECT_EQ(completadas()->en<Via>(0)->escalada()->id(), idQueda);
    EXPECT_NE(completadas()->at(0), borrada);
    EXPECT_EQ(consultar(carpetas.rutaUsuario(), "SELECT id FROM viasCompletadas"),
              QStringList{QString::number(idQueda)});
    EXPECT_EQ(tabs->selectedIndex(), pestanaRealizadas) << "deleting opens nothing";

    // The row still refers to the deleted entry, so it is given the remaining one before its
    // button is used again.
    fila.setVia(completadas()->at(0));
    fila.botonEliminarClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(completadas()->isEmpty());
}

// The completed tab's export lands in the documents folder with its path on the screen; importing
// it back after the ascent was deleted brings the ascent back to the list and to the guide's own
// route, and an item the guide does not have is listed as not in this guide.
TEST_F(PestanasLibroTest,
       TheCompletedTabExportsToDocumentsAndImportsBackKeepingAsideWhatIsNotInTheGuide) {
    QTemporaryDir documentos;
    ASSERT_TRUE(documentos.isValid());
    // The folder is set on the class and not on one screen, so it is set before the screen is made
    // and handed back at the end of the test.
    RealizadasView::setCarpetaDocumentos(documentos.path());
    // Loads school 1 and sector 10 far enough to have the guide's own object for route 100. It is
    // a different object from the record in the completed list, and the test follows both.
    Via* laDeLaGuia = fixture::abrirVia(1, 10, 100);
    ASSERT_NE(laDeLaGuia, nullptr);
    usuario()->addViaCompletada(100, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    RealizadasView* v = realizadasCargadas();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->listaFueraDeGuia().isEmpty());

    v->botonExportarClickHandler();
    // Export finishes within the click, so the folder is read without waiting for the barrier.
    const QStringList copias = QDir(documentos.path()).entryList({QStringLiteral("*.json")});
    ASSERT_EQ(copias.size(), 1) << qPrintable(v->mensaje());
    const QString ruta = QDir(documentos.path()).filePath(copias.first());
    EXPECT_TRUE(v->mensaje().contains(ruta)) << qPrintable(v->mensaje());
    // The CSV file is written next to the JSON copy, and its path is derived from the JSON path.
    EXPECT_TRUE(QFileInfo::exists(exportadorLibro::rutaCsv(ruta)));

    // The same file with one more ascent, of a route no guide of ours has.
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
    QJsonObject libro = QJsonDocument::fromJson(archivo.readAll()).object();
    QJsonArray escaladas = libro.value(QStringLiteral("ascents")).toArray();
    // A copy of the real ascent with another route name and id. Date, type, school and sector stay
    // the same, which is why the item set aside later shows "Peña Alta · La Proa" and 01-03-2026.
    QJsonObject otra = escaladas.first().toObject();
    otra[QStringLiteral("route")] = QStringLiteral("La Perdida");
    otra[QStringLiteral("routeId")] = 4242;
    escaladas.append(otra);
    // JSON arrays and objects are values, so the longer array has to be stored back in the book
    // before it is written.
    libro[QStringLiteral("ascents")] = escaladas;
    // Reading left the position at the end of the file. Cutting the file to zero moves it back to
    // the start and leaves nothing of the old text behind the new.
    archivo.resize(0);
    archivo.write(QJsonDocument(libro).toJson());
    archivo.close();

    FilaRealizada fila;
    fila.setVia(completadas()->at(0));
    // Deletes the ascent the file still holds, so that importing counts it as new and not as one
    // already present.
    fila.botonEliminarClickHandler();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_TRUE(completadas()->isEmpty());
    // Deleting the row must clear the mark on the guide's own route too; otherwise the check after
    // the import would prove nothing.
    ASSERT_FALSE(laDeLaGuia->completada());

    // The button only offers the files found in the documents folder; nothing is read into the
    // book until importar() is given one of them.
    v->botonImportarClickHandler();
    ASSERT_EQ(v->archivosImportables(), QStringList{QFileInfo(ruta).absoluteFilePath()});
    v->importar(v->archivosImportables().first());
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // Two ascents in the file: route 100 was deleted and is new again, none was present, and route
    // 4242 is not in the guide.
    EXPECT_EQ(v->mensaje(),
              QStringLiteral("Importado: 1 nuevos, 0 ya estaban, 1 no están en esta guía."));
    ASSERT_EQ(completadas()->size(), 1);
    EXPECT_EQ(completadas()->en<Via>(0)->id(), 100);
    EXPECT_TRUE(laDeLaGuia->completada());
    // Exactly one, so the import has not left a second ascent on the route beside the one that was
    // deleted.
    ASSERT_EQ(laDeLaGuia->escaladas()->size(), 1);
    ASSERT_EQ(v->listaFueraDeGuia().size(), 1);
    const QVariantMap apartada = v->listaFueraDeGuia().first().toMap();
    EXPECT_EQ(apartada.value(QStringLiteral("titulo")).toString(), QStringLiteral("La Perdida"));
    EXPECT_EQ(apartada.value(QStringLiteral("detalle")).toString(),
              QStringLiteral("Punto rojo, 01-03-2026 · Peña Alta · La Proa"));

    QFile::remove(ruta);
    QFile mala(ruta);
    ASSERT_TRUE(mala.open(QIODevice::WriteOnly));
    // Well-formed JSON with a different format value, so what gets refused is the kind of file and
    // not its syntax. The message from the import before must be replaced.
    mala.write("{\"format\": \"otra\"}");
    mala.close();
    v->importar(ruta);
    EXPECT_EQ(v->mensaje(), QStringLiteral("No se ha importado nada: el archivo no es una copia "
                                           "del libro de vertilo_norvaria."));
    RealizadasView::setCarpetaDocumentos(QString());
}

// Each row of a route logged twice is a record of its own: a star toggled on one row shows on
// both, and the next tap on either toggles it back.
TEST_F(PestanasLibroTest, TheStarOfACompletedRowTogglesTheRouteForEveryRowOfIt) {
    usuario()->addViaCompletada(102, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
    usuario()->addViaCompletada(102, QStringLiteral("AV"), QStringLiteral("2026-03-05"));
    usuario()->addViaCompletada(100, QStringLiteral("RP"), QStringLiteral("2026-03-02"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_TRUE(realizadasCargadas());
    ASSERT_EQ(completadas()->size(), 3);
    // The two records of route 102, in list order, apart from the single record of route 100,
    // which serves as the one that must stay unmarked.
    QList<Via*> deDuda;
    Via* fisura = nullptr;
    for (QObject* o : completadas()->objetos()) {
        // The completed list holds routes alone, so the cast needs no check at run time.
        auto* via = static_cast<Via*>(o);
        if (via->id() == 102)
            deDuda << via;
        else
            fisura = via;
    }
    ASSERT_EQ(deDuda.size(), 2);
    ASSERT_NE(fisura, nullptr);
    // Asks the database file on each call, so each step compares what was stored and not what the
    // records show.
    const auto guardadas = [this] {
        return consultar(carpetas.rutaUsuario(), "SELECT idVia FROM viasFavoritas");
    };

    struct Paso {
        int fila;
        bool favorita;
        QStringList enBase;
    };
    // Row 0 turns the star on, row 1 turns it off, row 0 turns it on again. The middle step works
    // only if row 1 took over the mark set through row 0; otherwise it would add a second
    // favourite instead of removing it.
    const Paso pasos[] = {{0, true, {"102"}}, {1, false, {}}, {0, true, {"102"}}};
    for (const Paso& paso : pasos) {
        FilaRealizada fila;
        // The steps use the record pointers gathered above, so they rely on a toggle leaving the
        // records of the completed list in place.
        fila.setVia(deDuda[paso.fila]);
        fila.realizadoItemRendererClickHandler(true);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(deDuda[0]->favorito(), paso.favorita) << paso.fila;
        EXPECT_EQ(deDuda[1]->favorito(), paso.favorita) << paso.fila;
        EXPECT_FALSE(fisura->favorito());
        EXPECT_EQ(guardadas(), paso.enBase) << paso.fila;
        EXPECT_EQ(completadas()->size(), 3) << "the star deletes no ascent";
        EXPECT_EQ(tabs->selectedIndex(), pestanaRealizadas) << "the star opens nothing";
    }
}

// A tap elsewhere on a row: the guide tab's stack gives way to the item's screen and the guide
// tab is shown.
TEST_F(PestanasLibroTest, ARowOpensItsItemAloneOnTheGuideTab) {
    // One kind of row: how to fill the list, how to tap the row, the screen that must open, and a
    // check on the object that screen is given. The flag tells which of the two list screens to
    // create.
    struct Caso {
        const char* nombre;
        bool enFavoritos;
        std::function<void()> preparar;
        std::function<void()> tocar;
        QString kind;
        std::function<void(QObject*)> comprobar;
    };
    // Finds the row by its text, because favourites from earlier cases stay in the list: in the
    // second case school 1 is still there beside route 101. It returns right after the tap, as the
    // tap may change the list being walked.
    const auto tocarFavorito = [this](const QString& item) {
        for (QObject* o : favoritos()->objetos()) {
            if (claseEId(o) == item) {
                FilaFavorito fila;
                fila.setObjeto(o);
                fila.favoritoItemRendererClickHandler(false);
                return;
            }
        }
        ADD_FAILURE() << "no favourite " << qPrintable(item);
    };
    const Caso casos[] = {
        {"favourite school", true, [this] { usuario()->addEscuelaFavorita(1); },
         [&] { tocarFavorito(QStringLiteral("escuela:1")); }, QStringLiteral("EscuelaView"),
         [](QObject* data) {
             // The guide's own school, with what the school screen shows of it.
             EXPECT_EQ(data, escuela(1));
             EXPECT_EQ(escuela(1)->descripcion(), QStringLiteral("Caliza gris"));
             EXPECT_EQ(escuela(1)->numVias(), 3);
             EXPECT_EQ(escuela(1)->listaViasDeCadaNivel().value(6).toInt(), 1);
         }},
        {"favourite route", true, [this] { usuario()->addViaFavorita(101); },
         [&] { tocarFavorito(QStringLiteral("via:101")); }, QStringLiteral("ViaView"),
         [](QObject* data) { EXPECT_EQ(claseEId(data), QStringLiteral("via:101")); }},
        {"completed route", false,
         [this] {
             usuario()->addViaCompletada(102, QStringLiteral("RP"), QStringLiteral("2026-03-01"));
         },
         [this] {
             FilaRealizada fila;
             fila.setVia(completadas()->at(0));
             fila.realizadoItemRendererClickHandler(false);
         },
         QStringLiteral("ViaView"),
         [](QObject* data) {
             // The opened route must carry its ascent, so that the route screen can show how and
             // when it was climbed.
             auto* via = qobject_cast<Via*>(data);
             ASSERT_NE(via, nullptr);
             EXPECT_EQ(via->id(), 102);
             EXPECT_EQ(via->nombre(), QStringLiteral("Duda"));
             ASSERT_NE(via->escalada(), nullptr);
             EXPECT_EQ(via->escalada()->tipoEscalada(), QStringLiteral("RP"));
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.preparar();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        // The cast gives both branches one common type; the two screen classes do not convert to
        // each other.
        ScreenController* lista = caso.enFavoritos
                                      ? static_cast<ScreenController*>(favoritosCargados())
                                      : realizadasCargadas();
        ASSERT_NE(lista, nullptr);
        // Drops the entries made while the list was set up, so that those counted below come from
        // the tap.
        registro.eventos.clear();

        caso.tocar();
        EXPECT_EQ(tabs->selectedIndex(), 0);
        // The opened screen replaces the first screen as well, and is not put on top of it.
        EXPECT_EQ(guia->length(), 1) << "the stack held three screens";
        EXPECT_EQ(guia->topKind(), caso.kind);
        // Exactly one creation is recorded, so the screen is not built twice while the stack is
        // replaced. The pattern is anchored so that it matches creations and no other kind of
        // entry.
        EXPECT_EQ(registro.eventos.filter(QRegularExpression(QStringLiteral("^crear ") + caso.kind))
                      .size(),
                  1)
            << qPrintable(registro.eventos.join(u'\n'));
        // A guarded pointer, since the reloads below could delete the object and a plain pointer
        // would not show it.
        QPointer<QObject> data = guia->topData();
        caso.comprobar(data);

        // The route screen sets off reloads of the very lists its record came from; the
        // record it shows outlives them.
        usuario()->getFavoritos();
        usuario()->getViasCompletadas();
        ASSERT_TRUE(espera::hastaBarreraLibre());
        // Records replaced by the reloads may be waiting for deferred deletion. Delivering those
        // events now makes the next check mean that the record was really kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(data.isNull());
        EXPECT_EQ(guia->topData(), data.data());

        // Back to the browsing the next case starts from.
        DatosView::getInstance()->viewActual = nullptr;
        vista.reset();
        // The tap left one screen on the guide tab, so these two pushes bring it back to the three
        // that the next case expects.
        tabs->setSelectedIndex(0);
        guia->push(QStringLiteral("EscuelaView"));
        guia->push(QStringLiteral("SectorView"));
    }
}

TEST_F(PestanasLibroTest, AFavouriteSectorOpensOnceItsSchoolsSectorsHaveArrived) {
    usuario()->addSectorFavorito(11);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    // The condition this test needs: with the sectors already loaded, the tap would open the
    // screen at once and there would be no wait to observe.
    ASSERT_TRUE(escuela(1)->sectores()->isEmpty()) << "the school has not been opened";
    FavoritosView* v = favoritosCargados();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(claseEId(*favoritos()), QStringList{"sector:11"});

    FilaFavorito fila;
    fila.setObjeto(favoritos()->at(0));
    fila.favoritoItemRendererClickHandler(false);
    // The tap has started loading the school's sectors and returned. Until they arrive the
    // favourites tab stays in front, busy, and the guide tab is left alone.
    EXPECT_TRUE(v->busy()) << "the favourites wait for the sector";
    EXPECT_EQ(tabs->selectedIndex(), pestanaFavoritos);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(escuela(1)->sectores()->size(), 2);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(guia->length(), 1);
    EXPECT_EQ(guia->topKind(), QStringLiteral("SectorView"));
    // The favourites record was just the way in; the screen gets the object held by the school,
    // whose two sectors are now loaded.
    EXPECT_EQ(guia->topData(), escuela(1)->getSector(11)) << "the guide's own sector";

    // With the sectors loaded the sector opens at once, from a fresh favourites screen.
    v = favoritosCargados();
    ASSERT_NE(v, nullptr);
    // Makes the stack two deep, so that the length of 1 below shows a replacement and not simply
    // the state left by the first tap.
    guia->push(QStringLiteral("ViaView"));
    // The new favourites screen has reloaded the list, so the row takes its item from the list
    // again.
    fila.setObjeto(favoritos()->at(0));
    fila.favoritoItemRendererClickHandler(false);
    // Checked with no wait in between: with the sectors in memory the tap opens the screen before
    // it returns.
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(guia->length(), 1);
    EXPECT_EQ(guia->topData(), escuela(1)->getSector(11));
}

// A favourite whose school or sector the guide does not hold leaves the favourites screen as it
// was, its busy indicator off again.
TEST_F(PestanasLibroTest, AFavouriteSectorTheGuideLacksOpensNothing) {
    ASSERT_TRUE(favoritosCargados());
    // Two ways to miss: school 1 exists but has no sector 99, and sector 11 exists but is looked
    // for under school 7, which the guide does not have.
    const struct {
        qint64 idEscuela;
        qint64 idSector;
    } casos[] = {{1, 99}, {7, 11}};
    for (const auto& caso : casos) {
        auto* v = static_cast<FavoritosView*>(vista.get());
        // Lives on the stack and is in no list. It is declared before the row, so it outlives it,
        // and the wait below ends while it still exists.
        Sector huerfano(caso.idSector, caso.idEscuela, QStringLiteral("Perdido"));
        FilaFavorito fila;
        fila.setObjeto(&huerfano);
        fila.favoritoItemRendererClickHandler(false);
        ASSERT_TRUE(espera::hastaBarreraLibre());
        // Read after the wait, when a load started by the tap has finished: a sector that is not
        // found must clear the flag just as one that is found does.
        EXPECT_FALSE(v->busy()) << caso.idEscuela << "/" << caso.idSector;
        EXPECT_EQ(tabs->selectedIndex(), pestanaFavoritos);
        // The three screens pushed during set-up are still there, so a failed search has not
        // emptied the stack.
        EXPECT_EQ(guia->length(), 3);
    }
}

} // namespace
