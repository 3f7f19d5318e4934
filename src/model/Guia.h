#pragma once

#include "model/ListaObjetos.h"
#include "model/PuntoGPS.h"
#include "storage/FilaSQL.h"

#include <QObject>

#include <optional>

class Busqueda;
class Escuela;
class Sector;

// The in-memory guide: every school of the region, loaded once at startup, for the whole run.
class Guia : public QObject {
    Q_OBJECT
    Q_PROPERTY(ListaObjetos* escuelas READ escuelas CONSTANT)
    Q_PROPERTY(Busqueda* busqueda READ busqueda CONSTANT)

public:
    static Guia* getInstance();

    ListaObjetos* escuelas() const { return escuelas_; }

    // Asks for the schools only while the guide holds none.
    void addEscuelas();
    void addEscuelasAux(const FilasSQL& filas);
    Escuela* getEscuela(qint64 id) const;
    // The guide's own sector, when it holds that school and the school holds that sector.
    Sector* getSector(qint64 idEscuela, qint64 idSector) const;
    // Every school's distance from the device's current position, in list order.
    void calcularDistanciaEscuelas();

    // The guide's one route search and the operation that runs it.
    Busqueda* busqueda() const;
    void realizarBusqueda();

    // Draws every school with a parking on the current map screen, at its first parking.
    void mostrarEscuelasMapa();

    // Fits the current map screen to its graphics; graphics that all stand at one point are
    // fitted around the position of the object attached to the first one.
    static void ajustarMapa();
    // Where a drawn guide object stands: a school at its first parking, a sector, parking or
    // route at its own point; none for a school without parking and for other objects.
    static std::optional<PuntoGPS> posicionDe(QObject* objeto);

private:
    Guia();

    ListaObjetos* escuelas_;
};
