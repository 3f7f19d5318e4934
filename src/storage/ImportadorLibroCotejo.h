#pragma once

#include "storage/ImportadorLibro.h"

#include <QHash>
#include <QMultiHash>

#include <optional>

namespace directa {
class Conexion;
}

namespace importadorLibro {

// Where an item of an export belongs in the installed guide.
struct Cotejo {
    std::optional<qint64> id; // none: kept aside as not in this guide
};

// The installed guide's names, folded, by id and by name.
class IndiceGuia {
public:
    // Empty, or what went wrong.
    QString leer(directa::Conexion& c);

    // The item's own id when the guide still gives it the item's names; else the one item the
    // names find; else none. An item without names cannot be checked, so it finds none.
    Cotejo cotejar(const Apunte& a) const;

private:
    struct Nombrado {
        qint64 idPadre = 0;
        QString nombre;
    };
    QHash<qint64, QString> escuelas_;
    QHash<qint64, Nombrado> sectores_;
    QHash<qint64, Nombrado> vias_;
    QMultiHash<QString, qint64> escuelasPorNombre_;
    QMultiHash<QString, qint64> sectoresPorNombre_; // school, sector
    QMultiHash<QString, qint64> viasPorNombre_;     // school, sector, route
};

} // namespace importadorLibro
