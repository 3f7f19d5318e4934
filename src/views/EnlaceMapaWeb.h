#pragma once

#include "model/PuntoGPS.h"

#include <QString>
#include <QUrl>

// The address that opens a sector's parking in the external web map: the service's search page
// with the single query key q, the sector's name, "@", the parking's latitude, "," and its
// longitude. Shared by the sector screen and the sector map.
class EnlaceMapaWeb {
public:
    // `base` is the search page, ending in "/". Characters of the name that cannot stand in a
    // query value are percent-encoded; the numbers are the shortest decimal text.
    static QUrl construir(const QUrl& base, const QString& nombreSector, const PuntoGPS& parking);
};
