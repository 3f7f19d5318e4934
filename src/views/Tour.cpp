/*
 * Drives the real application through its screens and writes a picture of each to a folder.
 * ejecutar() sets the order: splash, tabs, guide, maps, search results and then the tablet size.
 * Each stage pushes screens on a tab's navigator, waits through esperar() while events keep
 * running, and calls guardar(). Stages return true when the guide lacks the data they need and
 * false on a failure, which ends the tour; a slow load is only reported. Later stages rely on what
 * earlier ones leave behind, such as logged ascents and the search results.
 */
#include "views/Tour.h"

#include "model/Busqueda.h"
#include "model/Escalada.h"
#include "model/Escuela.h"
#include "model/Fotos.h"
#include "model/Guia.h"
#include "model/Sector.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "platform/ScreenController.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"
#include "storage/Semaforo.h"
#include "views/BuscarView.h"
#include "views/EscenaTourRA.h"
#include "views/EscuelaView.h"
#include "views/FilaRealizada.h"
#include "views/PestanaGuia.h"
#include "views/PopUpCombosView.h"
#include "views/PopUpComentarioView.h"
#include "views/PopUpRealizadaView.h"
#include "views/SectorView.h"
#include "views/SincronizacionComentarios.h"
#include "views/VentanaPrincipal.h"
#include "views/ViaView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QImage>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTextStream>
#include <QTimer>

#include <optional>

namespace {

// Progress and left-out screens go to standard output, failures and slow loads to standard error,
// so the two can be read apart. Each stream is built on first use and lives until the program
// ends.
QTextStream& salida() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& errores() {
    static QTextStream s(stderr);
    return s;
}

// One short turn of the event loop, so that statements complete, timers fire and items polish.
void girar(int milisegundos) {
    // The nested loop holds the caller here while the rest of the application goes on handling
    // events. The timer has the loop as its context, so it ends this loop and no other.
    QEventLoop bucle;
    QTimer::singleShot(milisegundos, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// No statement in flight, and none issued for a short while: the start-up has settled. Calls
// may still be queued (one waiting for a release that nothing will bring), which is no reason
// to wait longer.
class BarreraQuieta {
public:
    // Meant to be polled: a statement in flight clears the timer, the first quiet call starts it,
    // and later calls return true once 250 ms have passed. If a statement shows up after 200 ms of
    // quiet, the count starts again from zero. The state belongs to one wait, so each call of
    // esperar() is given a new object.
    bool operator()() {
        if (Semaforo::getInstance()->enVuelo() > 0) {
            desde_.reset();
            return false;
        }
        if (!desde_)
            desde_.emplace().start();
        return desde_->hasExpired(250);
    }

private:
    std::optional<QElapsedTimer> desde_;
};

} // namespace

// The limit for the whole tour starts counting here, at construction, and not when ejecutar() is
// called.
Tour::Tour(VentanaPrincipal& ventana, QString carpeta)
    : ventana_(ventana), carpeta_(std::move(carpeta)), limite_(kLimiteTotalMs) {}

// The condition is tested before the deadlines, so one that already holds succeeds at once, even
// when the tour's time is up. Otherwise it is polled about every 10 ms until its own limit or the
// tour's expires, whichever comes first. False means only that time ran out; the caller decides
// whether that is a failure.
bool Tour::esperar(const std::function<bool()>& condicion, int milisegundos) {
    QDeadlineTimer propio(milisegundos);
    while (!condicion()) {
        if (propio.hasExpired() || limite_.hasExpired())
            return false;
        girar(10);
    }
    return true;
}

// Always returns false, so that a stage can report its reason and give up in a single return
// statement.
bool Tour::fallar(const QString& motivo) {
    errores() << "tour failed: " << motivo << Qt::endl;
    return false;
}

bool Tour::guardar(const QString& nombre) {
    // Let bindings, layouts and the tab bar's highlight animation settle, so the picture shows
    // the finished screen.
    girar(400);
    const QImage imagen = ventana_.ventana()->grabWindow();
    if (imagen.isNull())
        return fallar(QStringLiteral("the window could not be rendered for %1").arg(nombre));
    const QString ruta = QDir(carpeta_).filePath(nombre);
    if (!imagen.save(ruta, "PNG"))
        return fallar(QStringLiteral("cannot write %1").arg(ruta));
    // The count and the observer come after the save, so both know only of pictures that reached
    // the disk.
    ++escritas_;
    salida() << "  " << ruta << Qt::endl;
    if (observador_)
        observador_(nombre, imagen);
    return true;
}

// Takes pictures 07 to 09, then hands the sector to the route and logbook stages. A missing
// school, sector or photo is noted and does not count as a failure, so the tour also runs with
// another guide.
bool Tour::recorrerGuia() {
    // The demo guide's first school and its sector with photos.
    constexpr qint64 idEscuela = 1;
    constexpr qint64 idSector = 101;
    Escuela* escuela = Guia::getInstance()->getEscuela(idEscuela);
    if (!escuela) {
        salida() << "tour: the guide has no school " << idEscuela << "; its screens are left out"
                 << Qt::endl;
        return true;
    }
    TabbedShell* tabs = ventana_.aplicacion().tabs();
    ViewNavigator* guia = ventana_.aplicacion().guia();
    tabs->setSelectedIndex(0);
    guia->push(QStringLiteral("EscuelaView"), escuela);
    // Whether a push worked is judged by the type of the view now on top; lastError() supplies the
    // reason for the message.
    if (!qobject_cast<EscuelaView*>(guia->activeView()))
        return fallar(QStringLiteral("school screen: %1").arg(guia->lastError()));
    // Running out of time here is reported but does not stop the tour: the picture then shows the
    // screen as far as it has loaded.
    if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
        errores() << "tour: the school screen was still loading" << Qt::endl;
    if (!guardar(QStringLiteral("07-escuela.png")))
        return false;

    Sector* sector = escuela->getSector(idSector);
    if (!sector) {
        salida() << "tour: the school has no sector " << idSector
                 << "; the sector screens are left out" << Qt::endl;
        return true;
    }
    guia->push(QStringLiteral("SectorView"), sector);
    auto* vista = qobject_cast<SectorView*>(guia->activeView());
    if (!vista)
        return fallar(QStringLiteral("sector screen: %1").arg(guia->lastError()));
    if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
        errores() << "tour: the sector screen was still loading" << Qt::endl;
    if (!guardar(QStringLiteral("08-sector.png")))
        return false;

    // Enlarging index 0 needs at least one photo, so an empty or absent list skips this step and
    // the tour goes on.
    if (!vista->fotos() || vista->fotos()->listadoFotos().isEmpty()) {
        salida() << "tour: the sector has no photos; the enlarged photo is left out" << Qt::endl;
    } else {
        vista->ampliarFotoHandler(0);
        // The rotation is decided once the picture has loaded; a portrait photo keeps 0.
        esperar([vista] { return vista->rotacionAmpliada() != 0; }, 3000);
        if (!guardar(QStringLiteral("09-foto-ampliada.png")))
            return false;
        // The enlarged photo is closed again before the next stages push their screens over this
        // one.
        vista->reducirFotoHandler();
    }
    // The route stage goes first and logs an ascent of its own, which is therefore in the logbook
    // when the completed tab is pictured. If it fails, no season is logged.
    return recorrerVia(*sector) && recorrerRealizadas(*sector);
}

// Shared by the phone and the tablet part, which differ only in the file name. The tab is found by
// its name in the table of tabs, so its position may change, and the loop stays within both the
// table and the tabs that were built.
bool Tour::guardarRealizadas(const QString& nombre) {
    TabbedShell* tabs = ventana_.aplicacion().tabs();
    const auto& pestanas = AplicacionVertilo::pestanas();
    for (int i = 0; i < pestanas.size() && i < tabs->length(); ++i) {
        if (qstrcmp(pestanas[i].nombre, "realizadas") != 0)
            continue;
        tabs->setSelectedIndex(i);
        // Selecting the tab is expected to have put a view on its stack; without one there is
        // nothing to picture, and the navigator holds the reason.
        if (!tabs->navigator(i)->activeView())
            return fallar(QStringLiteral("completed tab: %1").arg(tabs->navigator(i)->lastError()));
        if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
            errores() << "tour: the completed tab was still loading" << Qt::endl;
        return guardar(nombre);
    }
    salida() << "tour: there is no completed tab; its picture is left out" << Qt::endl;
    return true;
}

bool Tour::recorrerRealizadas(Sector& sector) {
    // A climber's season on the sector: grade, type and how many days before the tour's day.
    // Each ascent goes to the next route of its grade in turn.
    const struct {
        const char* grado;
        const QString& tipo;
        int diasAntes;
    } temporada[] = {
        {"6c", Escalada::kPuntoRojo, 7},    {"6b+", Escalada::kPuntoRojo, 28},
        {"6b+", Escalada::kFlash, 70},      {"6b", Escalada::kVista, 42},
        {"6b", Escalada::kPuntoRojo, 182},  {"6b", Escalada::kTopRope, 98},
        {"6a+", Escalada::kVista, 56},      {"6a+", Escalada::kFlash, 217},
        {"6a+", Escalada::kPuntoRojo, 119}, {"6a+", Escalada::kVista, 259},
        {"6a", Escalada::kVista, 161},      {"6a", Escalada::kFlash, 14},
        {"6a", Escalada::kTopRope, 308},    {"6a", Escalada::kVista, 35},
        {"5+", Escalada::kVista, 329},      {"5+", Escalada::kVista, 84},
        {"5+", Escalada::kTopRope, 287},    {"5+", Escalada::kFlash, 49},
        {"5+", Escalada::kVista, 203},      {"5", Escalada::kVista, 595},
        {"5", Escalada::kTopRope, 21},      {"5", Escalada::kVista, 245},
        {"4+", Escalada::kTopRope, 343},    {"4+", Escalada::kVista, 133},
    };
    // Counts the ascents given to each grade so far; a grade not seen yet starts at 0.
    QHash<QString, int> usadas;
    const QList<QObject*> vias = sector.vias()->objetos();
    for (const auto& a : temporada) {
        const QString grado = QString::fromLatin1(a.grado);
        // Candidates are compared by the stored grade, not the one shown on screen, so the table
        // above must use the stored spelling, such as "6b+".
        QList<Via*> delGrado;
        for (QObject* o : vias)
            if (auto* via = qobject_cast<Via*>(o); via && via->nivelGuardado() == grado)
                delGrado << via;
        // A grade without routes in this sector is passed over; this also keeps the remainder
        // below from dividing by zero.
        if (delGrado.isEmpty())
            continue;
        // The remainder wraps round the routes of the grade: with two routes of 6b, its three
        // ascents go to the first, the second and the first again.
        Via* via = delGrado.at(usadas[grado]++ % delGrado.size());
        // Dates count back from the tour's fixed day, so the logbook holds the same days on every
        // run. The first row, with 7, is dated one week before kHoy.
        Usuario::getInstance()->addViaCompletada(via->id(), a.tipo,
                                                 kHoy.addDays(-a.diasAntes).toString(Qt::ISODate));
    }
    if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
        errores() << "tour: the season's ascents were still being logged" << Qt::endl;
    return guardarRealizadas(QStringLiteral("19-realizadas.png"));
}

// Looks up the route screen afresh on the guide's stack instead of taking it from the caller,
// because after a pop-up it may be another object. Null means that a different screen is on top,
// and the failure has already been reported; a slow exchange or load still returns the screen.
ViaView* Tour::esperarVia(const QString& que) {
    ViewNavigator* guia = ventana_.aplicacion().guia();
    auto* vista = qobject_cast<ViaView*>(guia->activeView());
    if (!vista) {
        fallar(QStringLiteral("route screen %1: %2").arg(que, guia->lastError()));
        return nullptr;
    }
    // The comment exchange ends with an answer or a fault; without a service that is quick.
    bool intercambioTerminado = !vista->sincronizacion();
    QObject mientrasEspera; // cuts the connection if the exchange outlasts the wait
    // The handler writes to a local variable by reference, so it must not run after this function
    // returns. Its context object is declared after that variable and so is destroyed before it,
    // which removes the connection in time.
    if (SincronizacionComentarios* s = vista->sincronizacion())
        QObject::connect(s, &SincronizacionComentarios::terminada, &mientrasEspera,
                         [&intercambioTerminado] { intercambioTerminado = true; });
    if (!esperar([&intercambioTerminado] { return intercambioTerminado; }, kLimiteBarreraMs))
        errores() << "tour: the route's comment exchange had not ended " << que << Qt::endl;
    // The end of the comment exchange says nothing about other reads, so the wait for a quiet
    // database follows it.
    if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
        errores() << "tour: the route screen was still loading " << que << Qt::endl;
    return vista;
}

// Opens the sector's first route, enters an ascent and comments on it, then takes pictures 10 to
// 13. A sector without routes is left out and counts as success.
bool Tour::recorrerVia(Sector& sector) {
    if (sector.vias()->isEmpty()) {
        salida() << "tour: the sector has no routes; the route screen is left out" << Qt::endl;
        return true;
    }
    ViewNavigator* guia = ventana_.aplicacion().guia();
    guia->push(QStringLiteral("ViaView"), sector.vias()->at(0));
    ViaView* vista = esperarVia(QStringLiteral("at first"));
    if (!vista)
        return false;
    // The route is kept rather than its screen: the pop-ups that follow take the route as their
    // data, and the screen is looked up again after each one.
    Via* via = vista->via();

    // An ascent and a comment, entered as a climber would, so the route shows both lists. The
    // tour's logbook is its own, and its comment service answers nobody.
    guia->push(QStringLiteral("PopUpRealizadaView"), via);
    auto* realizada = qobject_cast<PopUpRealizadaView*>(guia->activeView());
    if (!realizada)
        return fallar(QStringLiteral("ascent pop-up: %1").arg(guia->lastError()));
    realizada->setTipoEscalada(PopUpRealizadaView::kPuntoRojo);
    // Confirming must lead back to the route screen. If the pop-up stayed on top, the cast in
    // esperarVia() would fail and end the tour here.
    realizada->botonConfirmarClickHandler();
    if (!esperarVia(QStringLiteral("after the ascent")))
        return false;
    guia->push(QStringLiteral("PopUpComentarioView"), via);
    auto* comentario = qobject_cast<PopUpComentarioView*>(guia->activeView());
    if (!comentario)
        return fallar(QStringLiteral("comment pop-up: %1").arg(guia->lastError()));
    comentario->setNombre(QStringLiteral("Marta"));
    comentario->setComentario(
        QStringLiteral("Primer seguro algo alto; llevad un friend mediano para la fisura."));
    // The handler is called just as the button would call it, so this comment passes through the
    // pop-up's own path, while the long one after it is handed to the user object directly.
    comentario->botonComentarioClickHandler();
    // An own comment longer than the comment service takes, as the pop-up let through before it
    // held its limits: it stays on the device, and its row says it is not shared.
    Usuario::getInstance()->addComentario(
        via->id(), QStringLiteral("Reseña larga a largo: reunión en el pino, travesía a la "
                                  "derecha por la laja y salida por la chimenea. ")
                       .repeated(120));
    if (!esperarVia(QStringLiteral("after the comment")))
        return false;
    if (!guardar(QStringLiteral("10-via.png")))
        return false;

    // Each pop-up is pushed over the one before, so the route screen is not rebuilt between
    // them and no second comment exchange starts while the tour ends.
    guia->push(QStringLiteral("PopUpComentarioView"), via);
    if (!qobject_cast<PopUpComentarioView*>(guia->activeView()))
        return fallar(QStringLiteral("comment pop-up: %1").arg(guia->lastError()));
    if (!guardar(QStringLiteral("11-comentario.png")))
        return false;
    guia->push(QStringLiteral("PopUpRealizadaView"), via);
    auto* otraRealizada = qobject_cast<PopUpRealizadaView*>(guia->activeView());
    if (!otraRealizada)
        return fallar(QStringLiteral("ascent pop-up: %1").arg(guia->lastError()));
    if (!guardar(QStringLiteral("12-realizada.png")))
        return false;
    // The day picker, opened as the user opens it: from the ascent pop-up's day button.
    otraRealizada->botonDiaClickHandler();
    if (!qobject_cast<PopUpCombosView*>(guia->activeView()))
        return fallar(QStringLiteral("day picker: %1").arg(guia->lastError()));
    return guardar(QStringLiteral("13-combo.png"));
}

// Takes pictures 14 to 16 on the guide tab, from the widest map to the narrowest. It needs both
// the school and the sector, so without either one all three are left out.
bool Tour::recorrerMapas() {
    Escuela* escuela = Guia::getInstance()->getEscuela(1);
    Sector* sector = escuela ? escuela->getSector(101) : nullptr;
    if (!sector)
        return true;
    ViewNavigator* guia = ventana_.aplicacion().guia();
    // The pushes below go to the guide's navigator, so its tab has to be the selected one for the
    // window to show them.
    ventana_.aplicacion().tabs()->setSelectedIndex(0);
    // The map of all schools takes no data; the other two take the object they show.
    const struct {
        const char* kind;
        QObject* data;
        const char* archivo;
    } mapas[] = {{"EscuelasMapaView", nullptr, "14-mapa-escuelas.png"},
                 {"EscuelaMapaView", escuela, "15-mapa-escuela.png"},
                 {"SectorMapaView", sector, "16-mapa-sector.png"}};
    for (const auto& m : mapas) {
        guia->push(QString::fromLatin1(m.kind), m.data);
        if (!guia->activeView())
            return fallar(
                QStringLiteral("%1: %2").arg(QString::fromLatin1(m.kind), guia->lastError()));
        if (!guardar(QString::fromLatin1(m.archivo)))
            return false;
    }
    return true;
}

// Runs a search and pictures its list and its map. An empty listado skips the list's picture but
// not the search, which is how the tablet part asks for the map alone.
bool Tour::recorrerResultados(const QString& listado, const QString& mapa) {
    // Like the guide's screens, a search needs the demo guide; another guide leaves it out.
    if (!Guia::getInstance()->getEscuela(1))
        return true;
    TabbedShell* tabs = ventana_.aplicacion().tabs();
    const auto& pestanas = AplicacionVertilo::pestanas();
    // The search tab is recognised by its first view; if no tab starts with that view, this stage
    // is left out without an error.
    int buscar = -1;
    for (int i = 0; i < tabs->length(); ++i)
        if (qstrcmp(pestanas[i].primeraVista, "BuscarView") == 0)
            buscar = i;
    if (buscar < 0)
        return true;
    tabs->setSelectedIndex(buscar);
    ViewNavigator* navegador = tabs->navigator(buscar);
    // Pops until the navigator refuses, which brings back the form at the bottom of the stack. On
    // the second run this removes the results and the map left by the first.
    while (navegador->pop()) {
    }
    auto* formulario = qobject_cast<BuscarView*>(navegador->activeView());
    if (!formulario)
        return fallar(QStringLiteral("search form: %1").arg(navegador->lastError()));
    // Grade 6 is switched on through the form's own handler, so the search starts from the same
    // state as after a tap.
    formulario->gradoChangeHandler(QStringLiteral("6"), true);
    formulario->botonBuscarClickHandler();
    if (!navegador->activeView())
        return fallar(QStringLiteral("search results: %1").arg(navegador->lastError()));
    if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
        errores() << "tour: the search had not answered" << Qt::endl;
    if (!listado.isEmpty() && !guardar(listado))
        return false;
    // The map is pushed only after the search has gone quiet, because it asks for the sectors of
    // the results found so far.
    navegador->push(QStringLiteral("ResultadosMapaView"));
    if (!navegador->activeView())
        return fallar(QStringLiteral("results map: %1").arg(navegador->lastError()));
    if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
        errores() << "tour: the results map was still loading" << Qt::endl;
    return guardar(mapa);
}

// Repeats the main screens in a window of 800 by 1280. The sector and at least one route must
// exist, since the screens below open both.
bool Tour::recorrerTableta() {
    Escuela* escuela = Guia::getInstance()->getEscuela(1);
    Sector* sector = escuela ? escuela->getSector(101) : nullptr;
    if (!sector || sector->vias()->isEmpty())
        return true;
    ventana_.ventana()->resize(800, 1280);
    ViewNavigator* guia = ventana_.aplicacion().guia();
    ventana_.aplicacion().tabs()->setSelectedIndex(0);
    // The guide's stack is emptied after the resize, so that the screens pictured next are built
    // anew at the tablet size and not reused from the phone part.
    guia->popAll();
    // The route is taken once the sector screen has read its routes again.
    const struct {
        const char* kind;
        std::function<QObject*()> data;
        const char* archivo;
    } pantallas[] = {
        {"EscuelasView", [] { return static_cast<QObject*>(nullptr); }, "tableta-1-guia.png"},
        {"EscuelaView", [escuela] { return escuela; }, "tableta-2-escuela.png"},
        {"SectorView", [sector] { return sector; }, "tableta-3-sector.png"},
        {"ViaView", [sector] { return sector->vias()->at(0); }, "tableta-4-via.png"},
        {"EscuelaMapaView", [escuela] { return escuela; }, "tableta-5-mapa-escuela.png"},
        {"EscuelasMapaView", [] { return static_cast<QObject*>(nullptr); },
         "tableta-6-mapa-escuelas.png"},
        {"SectorMapaView", [sector] { return sector; }, "tableta-7-mapa-sector.png"}};
    for (const auto& p : pantallas) {
        // data() is called at the moment of the push. Creating the sector screen empties the
        // sector's route list and fills it again, so a route pointer taken before the loop could
        // be out of date by the time the route screen opens.
        guia->push(QString::fromLatin1(p.kind), p.data());
        if (!guia->activeView())
            return fallar(QStringLiteral("%1 on a tablet: %2")
                              .arg(QString::fromLatin1(p.kind), guia->lastError()));
        // Only the route screen has a comment exchange to wait for; the others need just the quiet
        // database.
        if (qobject_cast<ViaView*>(guia->activeView()) &&
            !esperarVia(QStringLiteral("on a tablet")))
            return false;
        if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
            errores() << "tour: " << p.kind << " was still loading on a tablet" << Qt::endl;
        if (!guardar(QString::fromLatin1(p.archivo)))
            return false;
    }
    // The order matters: the search run here leaves the results from which recorrerListasTableta()
    // opens a route. The empty name leaves out the list's picture, and the first failure stops the
    // chain.
    if (!recorrerResultados(QString(), QStringLiteral("tableta-8-mapa-resultados.png")) ||
        !guardarRealizadas(QStringLiteral("tableta-9-realizadas.png")) || !recorrerListasTableta())
        return false;
    // The tour ends where it began, on the guide tab: the app's pictures provider goes before the
    // screens' items at the exit, and the completed rows' pictures would look for it then.
    ventana_.aplicacion().tabs()->setSelectedIndex(0);
    return true;
}

// Opens one route from each of three lists and takes pictures 10 to 12 of the tablet set. The
// favourite is the sector's second route, at index 1, hence the need for at least two.
bool Tour::recorrerListasTableta() {
    Escuela* escuela = Guia::getInstance()->getEscuela(1);
    Sector* sector = escuela ? escuela->getSector(101) : nullptr;
    if (!sector || sector->vias()->size() < 2)
        return true;
    Via* favorita = qobject_cast<Via*>(sector->vias()->at(1));
    // Added only when it is not a favourite yet, so that the favourites tab has a row to show.
    if (favorita && !favorita->favorito())
        Usuario::getInstance()->addViaFavorita(favorita->id());
    TabbedShell* tabs = ventana_.aplicacion().tabs();
    const auto& pestanas = AplicacionVertilo::pestanas();
    // Each list opens a route as its row does; the list stays beside it.
    const struct {
        const char* primeraVista;
        std::function<QObject*()> via;
        const char* archivo;
        // As the list's row opens it.
        std::function<void(QObject*)> abrir = [](QObject* via) {
            PestanaGuia::abrir(QStringLiteral("ViaView"), via);
        };
    } listas[] = {{"BuscarView", [] { return Busqueda::deLaGuia()->resultadosBusqueda()->at(0); },
                   "tableta-10-resultados-via.png"},
                  {"RealizadasView",
                   [] { return Usuario::getInstance()->listaViasCompletadas()->at(0); },
                   "tableta-11-realizadas-via.png",
                   [](QObject* via) { FilaRealizada::abrirEnLaGuia(qobject_cast<Via*>(via)); }},
                  {"FavoritosView", [favorita] { return static_cast<QObject*>(favorita); },
                   "tableta-12-favoritos-via.png"}};
    // A list whose tab does not exist is passed over in silence, while an empty list is reported;
    // neither one ends the tour.
    for (const auto& l : listas) {
        int indice = -1;
        for (int i = 0; i < tabs->length(); ++i)
            if (qstrcmp(pestanas[i].primeraVista, l.primeraVista) == 0)
                indice = i;
        if (indice < 0)
            continue;
        tabs->setSelectedIndex(indice);
        ViewNavigator* navegador = tabs->navigator(indice);
        // The search tab shows its results map last: back to the results list.
        if (navegador->topKind() == QLatin1String("ResultadosMapaView"))
            navegador->pop();
        if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
            errores() << "tour: " << l.primeraVista << " was still loading on a tablet" << Qt::endl;
        // The route is asked for only after the tab has settled, since the list may still be
        // filling when its tab is selected.
        QObject* via = l.via();
        if (!via) {
            salida() << "tour: " << l.primeraVista << " lists no route; " << l.archivo
                     << " is left out" << Qt::endl;
            continue;
        }
        l.abrir(via);
        // The list sits on its own tab, but the route opens on the guide's, and that is the
        // navigator esperarVia() looks at. The picture is taken only if the route screen is really
        // there.
        if (!esperarVia(QStringLiteral("beside a list")) ||
            !guardar(QString::fromLatin1(l.archivo)))
            return false;
    }
    return true;
}

// Returns 0 when the tour reached its end and 1 on the first failure, whose reason has by then
// been written to standard error. Pictures written before a failure stay in the folder.
int Tour::ejecutar() {
    // The pop-up's day is fixed to kHoy, the day from which the season's ascents are also counted,
    // so the pictures do not depend on when the tour runs.
    PopUpRealizadaView::setHoy([] { return kHoy; });
    // Back to the clock whichever way the tour ends.
    const auto relojDeNuevo = qScopeGuard([] { PopUpRealizadaView::setHoy({}); });
    if (!QDir().mkpath(carpeta_)) {
        fallar(QStringLiteral("cannot create the folder %1").arg(carpeta_));
        return 1;
    }
    QQuickWindow* ventana = ventana_.ventana();
    ventana->resize(360, 640);
    ventana->show();
    // Nothing is pictured until the window system reports the window as exposed; without that
    // there may be nothing to render.
    if (!esperar([ventana] { return ventana->isExposed(); }, 5000)) {
        fallar(QStringLiteral("the window was never shown"));
        return 1;
    }

    // Taken before the wait below, which ends only when the splash has gone.
    if (!guardar(QStringLiteral("01-splash.png")))
        return 1;
    if (!esperar([this] { return ventana_.splashTerminado(); }, 10000)) {
        fallar(QStringLiteral("the splash screen did not close"));
        return 1;
    }

    TabbedShell* tabs = ventana_.aplicacion().tabs();
    const auto& pestanas = AplicacionVertilo::pestanas();
    for (int i = 0; i < tabs->length(); ++i) {
        const bool realidadAumentada = qstrcmp(pestanas[i].primeraVista, "ARView") == 0;
        // The position is set before the tab is selected, because selecting it builds the screen
        // and its nearby search needs a place to start from.
        if (realidadAumentada)
            EscenaTourRA::situarDispositivo();
        tabs->setSelectedIndex(i);
        ViewNavigator* navegador = tabs->navigator(i);
        if (!navegador->activeView()) {
            fallar(QStringLiteral("tab %1: %2").arg(i).arg(navegador->lastError()));
            return 1;
        }
        if (realidadAumentada) {
            // The markers come with the nearby search; the readings then place them.
            if (!esperar(BarreraQuieta(), kLimiteBarreraMs))
                errores() << "tour: the nearby routes had not arrived" << Qt::endl;
            // The orientation comes last, once the markers it has to place have arrived.
            EscenaTourRA::orientarDispositivo();
        }
        if (i == 0 && !esperar(BarreraQuieta(), kLimiteBarreraMs)) {
            // The picture is still worth having: it shows where the start-up stopped.
            errores() << "tour: the start-up was still busy after " << kLimiteBarreraMs << " ms ("
                      << Semaforo::getInstance()->enVuelo() << " statements in flight, "
                      << Semaforo::getInstance()->enCola()
                      << " calls queued); the guide tab is rendered as it is" << Qt::endl;
        }
        // Numbers follow the splash picture, 01: tab 0 becomes "02" and tab 4 "06", padded to two
        // digits. The guide's pictures start at 07, which leaves room for five tabs.
        const QString nombre = QStringLiteral("%1-tab-%2.png")
                                   .arg(i + 2, 2, 10, QLatin1Char('0'))
                                   .arg(QString::fromLatin1(pestanas[i].nombre));
        if (!guardar(nombre))
            return 1;
        // The tour's limit is a failure only here, after each tab. In the later stages an expired
        // limit just makes the waits end at once, and each is reported as still loading.
        if (limite_.hasExpired()) {
            fallar(QStringLiteral("the tour took longer than %1 ms").arg(kLimiteTotalMs));
            return 1;
        }
    }
    // Each stage runs only if the one before succeeded. File numbers do not follow the order of
    // writing: picture 19 belongs to the guide stage, so it is written before 14.
    if (!recorrerGuia() || !recorrerMapas() ||
        !recorrerResultados(QStringLiteral("17-resultados.png"),
                            QStringLiteral("18-mapa-resultados.png")) ||
        !recorrerTableta())
        return 1;
    salida() << "tour: " << escritas_ << " pictures written to " << QDir(carpeta_).absolutePath()
             << Qt::endl;
    return 0;
}
