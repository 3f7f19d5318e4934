/*
 * Loads a sector's routes, track and photos when the screen is created, then waits for two
 * separate signals. The semaphore callback only clears the busy state, while obtenerParking() also
 * looks up the parking and shows its button. The parking found is kept in parking_, from which
 * urlMapaWeb() builds the link that the parking button opens.
 */
#include "views/SectorView.h"

#include "app/Ajustes.h"
#include "app/DatosView.h"
#include "model/Escuela.h"
#include "model/Grado.h"
#include "model/Guia.h"
#include "model/Parking.h"
#include "model/Recorrido.h"
#include "model/Sector.h"
#include "platform/Browser.h"
#include "platform/ViewNavigator.h"
#include "storage/Semaforo.h"
#include "views/EnlaceMapaWeb.h"

SectorView::SectorView(QObject* parent) : PantallaConFotos(parent) {}

Sector* SectorView::sector() const {
    return qobject_cast<Sector*>(data());
}

void SectorView::sectorViewCreationCompleteHandler() {
    setBotonParking(false);
    DatosView::getInstance()->viewActual = this;
    Sector* s = sector();
    if (!s) {
        setBusy(false);
        return;
    }
    // The list belongs to the sector, not to this screen, so it can still hold the routes of an
    // earlier visit; it is emptied before they are read again.
    if (!s->vias()->isEmpty())
        s->vias()->clear();
    s->addVias();
    s->addRecorridos();
    cargarFotos(s->id());
    // A sector whose track never reaches a parking gets no call of obtenerParking(): the busy
    // indicator goes once the routes and the track have answered.
    Semaforo::getInstance()->addCoche(this, &SectorView::sectorViewCreationCompleteHandlerAux);
}

void SectorView::sectorViewCreationCompleteHandlerAux() {
    setBusy(false);
}

// May run more than once: parkingChanged goes out only for a different object, and a lookup that
// finds nothing leaves an earlier parking and its button as they were.
void SectorView::obtenerParking() {
    Sector* s = sector();
    Recorrido* recorrido = s ? s->recorrido() : nullptr;
    Escuela* escuela = s ? Guia::getInstance()->getEscuela(s->idEscuela()) : nullptr;
    Parking* encontrado =
        (escuela && recorrido) ? escuela->getParking(recorrido->idParking) : nullptr;
    // Without the parking's coordinates there is no link worth offering.
    if (encontrado) {
        if (parking_ != encontrado) {
            parking_ = encontrado;
            emit parkingChanged();
        }
        setBotonParking(true);
    }
    setBusy(false);
}

QUrl SectorView::urlMapaWeb() const {
    const Sector* s = sector();
    if (!parking_ || !s)
        return {};
    return EnlaceMapaWeb::construir(Ajustes::actuales().mapaWeb, s->nombre(), parking_->puntoGPS);
}

void SectorView::botonParkingClickHandler() {
    const QUrl url = urlMapaWeb();
    if (url.isValid() && !url.isEmpty())
        Browser::open(url);
}

void SectorView::botonSubirNivelClickHandler() {
    Sector* s = sector();
    setBusy(true);
    navigator()->push(QStringLiteral("EscuelaView"),
                      s ? Guia::getInstance()->getEscuela(s->idEscuela()) : nullptr);
}

void SectorView::botonMapaClickHandler() {
    setBusy(true);
    navigator()->push(QStringLiteral("SectorMapaView"), sector());
}

// "IV+" matches the second entry and gives 4, where trying "I" first would give 1. "6b+" matches
// no numeral and gives 6 by its first digit; an empty text or "?" ends in slot 10.
int SectorView::ranuraDeNivel(const QString& nivelMostrado) {
    // Shown grades 1 to 5 are Roman numerals; the longer numeral is tried first.
    static const std::pair<const char*, int> romanos[] = {
        {"III", 3}, {"IV", 4}, {"II", 2}, {"V", 5}, {"I", 1}};
    for (const auto& [romano, ranura] : romanos)
        if (nivelMostrado.startsWith(QLatin1String(romano)))
            return ranura;
    // The default QChar is the null character, which lies below '1', so an empty text needs no
    // branch of its own.
    const QChar primera = nivelMostrado.isEmpty() ? QChar() : nivelMostrado.front();
    if (primera >= u'1' && primera <= u'9')
        return primera.digitValue();
    return 10;
}

// Goes the other way from ranuraDeNivel(): slots 1 to 9 get their numeral from Grado, and slot 10
// or any number out of range shows as "?".
QString SectorView::nombreDeRanura(int ranura) {
    return ranura >= 1 && ranura <= 9 ? Grado::romano(QString::number(ranura))
                                      : QStringLiteral("?");
}

void SectorView::setBotonParking(bool visible) {
    if (botonParking_ == visible)
        return;
    botonParking_ = visible;
    emit botonParkingChanged();
}
