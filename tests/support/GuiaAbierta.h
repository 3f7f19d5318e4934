#pragma once

#include <QtGlobal>

class Sector;
class Via;

namespace fixture {

// Opens the school and the sector in the guide, as the school and sector screens do, and waits
// until the sector's routes (and their comments) have arrived; null when one is missing.
Sector* abrirSector(qint64 idEscuela, qint64 idSector);

// A route of a sector that is already open; null when one of them is missing.
Via* viaDeLaGuia(qint64 idEscuela, qint64 idSector, qint64 idVia);

// Both in one: opens the sector and returns its route.
Via* abrirVia(qint64 idEscuela, qint64 idSector, qint64 idVia);

} // namespace fixture
