#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>

class QTextStream;
class Escuela;
class Sector;

namespace guia {

class Comprobacion;

// The plain-text report on a guide the app has loaded: every school with its parkings, its
// route counts per grade and its sectors, then the warnings grouped by kind, then their number.
// Everything is read from the app's model objects, as the screens would show it.
class InformeGuia {
public:
    explicit InformeGuia(const Comprobacion& comprobacion);

    // Returns the number of warnings written.
    int escribir(QTextStream& salida);

private:
    enum class Tipo {
        EscuelaSinParking,
        RecorridoSinParking,
        SectorSinRecorrido,
        SectorSinFotos,
        HuecoEnFotos,
        FotoSinSector,
        GradoSinColocar,
        ViaSinGrado,
        PuntosQuitados,
        TextoLargo,
    };
    static QString titulo(Tipo tipo);

    void avisar(Tipo tipo, const QString& texto);
    void escribirEscuela(QTextStream& salida, const Escuela& escuela);
    QString recorrido(const Sector& sector, const Escuela& escuela, const QString& donde);
    QString fotos(const Sector& sector, const QString& donde);
    void revisarVias(const Sector& sector, const QString& donde);
    QString nombreSector(long long id) const;

    const Comprobacion& comprobacion_;
    QHash<long long, const Sector*> sectores_;
    // The sector at which each sector's own track ends, by track id.
    QHash<long long, const Sector*> sectorDelRecorrido_;
    // Photo numbers found in fotos/, by sector id.
    QMap<long long, QList<int>> fotosEnCarpeta_;
    std::map<Tipo, QStringList> avisos_;
};

} // namespace guia
