/*
 * Builds the five tabs from one static table and answers QML's questions about tabs and pictures.
 * The table's order matters, because the constructor takes navigator 0 as the guide's stack.
 * Picture addresses and scales follow from the density fixed at construction. No tab is selected
 * here until arrancar runs.
 */
#include "app/AplicacionVertilo.h"

#include "geo/MapaUtilidades.h"
#include "platform/EmbeddedFont.h"
#include "platform/Pictures.h"
#include "platform/TabbedShell.h"
#include "platform/ViewNavigator.h"

namespace {
AplicacionVertilo* enMarcha = nullptr;
}

const QList<AplicacionVertilo::Pestana>& AplicacionVertilo::pestanas() {
    static const QList<Pestana> lista = {
        {"EscuelasView", "bot_menu_montanas", "guia", "Guía"},
        {"RealizadasView", "bot_menu_check", "realizadas", "Realizadas"},
        {"ARView", "bot_menu_brujula", "ar", "RA"},
        {"FavoritosView", "bot_menu_estrella", "favoritos", "Favoritos"},
        {"BuscarView", "bot_menu_lupa", "buscar", "Buscar"},
    };
    return lista;
}

AplicacionVertilo::AplicacionVertilo(ScreenBuilder* builder, int densidad, QObject* parent)
    : QObject(parent), tabs_(new TabbedShell(this)), densidad_(densidad) {
    for (const Pestana& p : pestanas()) {
        ViewNavigator* tab = tabs_->addTab(QString::fromLatin1(p.primeraVista), builder);
        // The camera picture is no list to keep beside the route it opened: the camera goes
        // when the screen is left.
        tab->setLendsTop(qstrcmp(p.primeraVista, "ARView") != 0);
    }
    guia_ = tabs_->navigator(0);
    // Map labels ask for their font by the family name of the guide's original artwork.
    EmbeddedFont::install(QStringLiteral("OpenSans-ExtraBold.ttf"),
                          QString(MapaUtilidades::fuenteEtiqueta));
    // Set last, so that actual() does not hand out this object while its tabs are still being
    // built.
    enMarcha = this;
}

AplicacionVertilo::~AplicacionVertilo() {
    // A newer instance may have taken the pointer over; it must stay reachable when an older one
    // goes.
    if (enMarcha == this)
        enMarcha = nullptr;
}

AplicacionVertilo* AplicacionVertilo::actual() {
    return enMarcha;
}

void AplicacionVertilo::arrancar() {
    tabs_->setSelectedIndex(0);
}

double AplicacionVertilo::escalaImagenes() const {
    return Pictures::scale(densidad_);
}

QUrl AplicacionVertilo::splash() const {
    return Pictures::url(QStringLiteral("splash_"), densidad_, QStringLiteral("jpg"));
}

QVariantList AplicacionVertilo::pestanasQml() const {
    QVariantList lista;
    for (const Pestana& p : pestanas()) {
        // The label is decoded as UTF-8 because it may hold accents: read as Latin-1, the two
        // bytes of the "í" in "Guía" would become two characters.
        lista.append(QVariantMap{{QStringLiteral("icono"), QString::fromLatin1(p.icono)},
                                 {QStringLiteral("nombre"), QString::fromLatin1(p.nombre)},
                                 {QStringLiteral("etiqueta"), QString::fromUtf8(p.etiqueta)}});
    }
    return lista;
}

QUrl AplicacionVertilo::imagen(const QString& nombre) const {
    return Pictures::url(nombre, densidad_);
}

double AplicacionVertilo::escalaImagen(const QString& nombre) const {
    return Pictures::scale(nombre, densidad_);
}
