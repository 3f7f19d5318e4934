#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Merges an export of the logbook (docs/logbook-format.md) into the active profile. Ids of
// another guide edition are never trusted alone: an item keeps its id only when the installed
// guide still gives that id the same name, is matched again by its names otherwise, and is kept
// aside as "not in this guide" when neither finds exactly one item. Nothing is ever dropped, and
// a file that cannot be read whole changes nothing.
namespace importadorLibro {

// One favourite, ascent or comment as the file gives it.
struct Apunte {
    enum Clase { EscuelaFavorita, SectorFavorito, ViaFavorita, Escalada, Comentario };
    Clase clase = Escalada;
    qint64 id = 0; // the item's own id in the guide it was exported from
    QString escuela, sector, via, nivel;
    std::optional<double> longitud;
    QString tipo;  // ascents: the stored climbing type
    QString fecha; // ascents: the day, "2024-03-07"; others: "2024-03-08 10:20:30" or empty
    QString texto; // comments
};

// Why a file was refused: the app words each in its own language.
enum class Rechazo { Ninguno, NoSeLee, NoEsCopia, Cortado, VersionNueva, ValorMalo, SinLibro };

struct Lectura {
    QList<Apunte> apuntes;
    Rechazo rechazo = Rechazo::Ninguno;
    QString detalle; // where and what, in English, for the command line
};

// Reads and checks a whole export; any fault refuses it all.
Lectura leer(const QByteArray& json);

struct Resumen {
    Rechazo rechazo = Rechazo::Ninguno;
    QString detalle;
    int anadidos = 0;    // new in the logbook, those matched again by name included
    int reasignados = 0; // of them, matched by name because the id no longer named the item
    int yaEstaban = 0;   // already in the logbook, or already kept aside
    int apartados = 0;   // newly kept aside as not in this guide
    // The guide's ids of what was added, so that the app can flag the objects it holds.
    QList<qint64> escuelas, sectores, viasFavoritas, viasEscaladas;
};

// Merges the export into the user database in one transaction, matching against the guide.
Resumen importar(const QString& rutaGuia, const QString& rutaUsuario, const QByteArray& json);

// The same with the file of an export and the app's folders.
Resumen importarArchivo(const QString& carpetaGuia, const QString& carpetaDatos,
                        const QString& rutaArchivo);

// The one line the command line prints: the counts, or the refusal.
QString lineaResumen(const Resumen& r, const QString& rutaArchivo);

// The table of the items kept aside; created by the first import that needs it, so that a user
// database from before keeps working.
const QString& sentenciaTablaFueraDeGuia();

// What a name is compared as: accents and case folded, runs of spaces as one.
QString plegado(const QString& nombre);

} // namespace importadorLibro
