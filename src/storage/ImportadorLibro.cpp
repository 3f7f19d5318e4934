/*
 * Merges an exported logbook into the active profile, as one transaction that is kept whole or
 * rolled back. The file is size-checked, read and parsed before a database is opened; then the
 * profile and an index of the guide are loaded. Each item is matched against that index: a match
 * is written under the guide's id and any kept-aside copy is dropped, while an item without a
 * match goes to the kept-aside table. The summary counts these outcomes or, on failure, carries
 * only the reason, and can be turned into one line of text.
 */
#include "storage/ImportadorLibro.h"

#include "storage/ImportadorLibroCotejo.h"
#include "storage/SentenciaDirecta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace importadorLibro {

namespace {

// No export of a logbook comes near this; a larger file is something else, and would be read
// whole into memory first.
constexpr qint64 kTamanoMaximo = 256 * 1024 * 1024;

// These words are stored in the clase column and compared literally by leerApartados in the
// export. Changing one here alone would leave rows that the export passes over and that recolocar
// no longer finds.
const char* nombreClase(Apunte::Clase c) {
    switch (c) {
    case Apunte::EscuelaFavorita:
        return "escuela";
    case Apunte::SectorFavorito:
        return "sector";
    case Apunte::ViaFavorita:
        return "viaFavorita";
    case Apunte::Escalada:
        return "escalada";
    case Apunte::Comentario:
        return "comentario";
    }
    return "";
}

using directa::Valor;

// An absent date has to be bound as NULL, because COALESCE in the inserts replaces only NULL, not
// an empty text, with the current time.
Valor textoONulo(const QString& t) {
    return t.isEmpty() ? Valor(nullptr) : Valor(t);
}

// The columns that tell one kept-aside item from another, as bound values ?3 to ?10.
QList<Valor> claveApartado(const Apunte& a, qint64 perfil) {
    // The order is shared by the insert in apartar and the delete in recolocar, so a change here
    // must reach both statements. Texts are passed without textoONulo, since the columns are NOT
    // NULL and NULL would never compare equal in the delete.
    return {perfil,   QString::fromLatin1(nombreClase(a.clase)),
            a.id,     a.escuela,
            a.sector, a.via,
            a.tipo,   a.fecha,
            a.texto};
}

// Does the writes of one import on a borrowed connection, which must outlive it. It neither begins
// nor ends the transaction; importar does both. Its methods report only whether something changed,
// so a failure has to be looked for on the connection.
class Fusion {
public:
    Fusion(directa::Conexion& c, qint64 perfil, QString autor)
        : c_(c), perfil_(perfil), autor_(std::move(autor)) {}

    // Writes one item matched to the guide's `id`; true when it was not there yet.
    bool anotar(const Apunte& a, qint64 id) {
        const Valor fecha = textoONulo(a.fecha);
        switch (a.clase) {
        case Apunte::EscuelaFavorita:
            return favorito("escuelas", "idEscuela", id, fecha);
        case Apunte::SectorFavorito:
            return favorito("sectores", "idSector", id, fecha);
        case Apunte::ViaFavorita:
            return favorito("viasFavoritas", "idVia", id, fecha);
        case Apunte::Escalada:
            // The ascent's date is stored as a Julian day number: '2024-05-01' becomes 2460431.5.
            // It is bound directly, without the fallback to the current time that favourites and
            // comments have.
            return cambia("INSERT INTO usuario.viasCompletadas "
                          "(idVia,idUsuario,completado,tipoEscalada,fecha) "
                          "VALUES (?1,?2,1,?3,julianday(?4))",
                          {id, perfil_, a.tipo, a.fecha});
        case Apunte::Comentario:
            // A comment the comment service has taken is kept among the shared ones; adding it
            // again as the profile's own would send it a second time.
            if (hay("SELECT 1 FROM usuario.comentariosGenerales WHERE idVia=?1 AND nombre=?2 "
                    "AND comentario=?3",
                    {id, autor_, a.texto}))
                return false;
            return cambia("INSERT INTO usuario.comentariosVias (idVia,idUsuario,comentario,fecha) "
                          "VALUES (?1,?2,?3,COALESCE(?4,CURRENT_TIMESTAMP))",
                          {id, perfil_, a.texto, fecha});
        }
        return false;
    }

    // Keeps the item aside; true when it was not kept aside yet.
    bool apartar(const Apunte& a) {
        QList<Valor> v = claveApartado(a, perfil_);
        // Grade and length follow the nine key values as ?10 and ?11. They are not part of the
        // key, so an item that differs only in these counts as already kept, and the first grade
        // and length stay.
        v << a.nivel << (a.longitud ? Valor(*a.longitud) : Valor(nullptr));
        return cambia("INSERT INTO usuario.fueraDeGuia (idUsuario,clase,idGuia,escuela,sector,via,"
                      "tipoEscalada,fecha,texto,nivel,longitud) "
                      "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)",
                      v);
    }

    // A kept-aside item that has now found its place leaves the table.
    void recolocar(const Apunte& a) {
        // Most items were never kept aside, and a delete that matches no row is a normal result,
        // so the outcome is ignored here.
        cambia("DELETE FROM usuario.fueraDeGuia WHERE idUsuario=?1 AND clase=?2 AND idGuia=?3 "
               "AND escuela=?4 AND sector=?5 AND via=?6 AND tipoEscalada=?7 AND fecha=?8 "
               "AND texto=?9",
               claveApartado(a, perfil_));
    }

private:
    bool favorito(const char* tabla, const char* columna, qint64 id, const Valor& fecha) {
        // Table and column names cannot be bound as parameters, so they are joined into the SQL.
        // They must remain literals, as in anotar, and never come from the imported file.
        const QByteArray t(tabla), c(columna);
        const bool nuevo = cambia("INSERT INTO usuario." + t + " (" + c +
                                      ",idUsuario,favorito,fecha) "
                                      "VALUES (?1,?2,1,COALESCE(?3,CURRENT_TIMESTAMP))",
                                  {id, perfil_, fecha});
        // A row the unique key kept that is not marked is not a favourite yet.
        const bool marcado = cambia("UPDATE usuario." + t + " SET favorito=1 WHERE " + c +
                                        "=?1 AND idUsuario=?2 AND favorito<>1",
                                    {id, perfil_});
        // With no row, the insert counts and the update finds nothing to do. With an unmarked row,
        // only the update counts, and the row keeps its old date. With a marked row neither does,
        // and the item is reported as already there.
        return nuevo || marcado;
    }

    bool cambia(const QByteArray& sql, const QList<Valor>& valores) {
        // A negative result means failure and so reads as unchanged here; importar therefore
        // checks the connection after each item before trusting the counts.
        return c_.ejecutar(sql, valores) > 0;
    }

    bool hay(const QByteArray& sql, const QList<Valor>& valores) {
        bool alguna = false;
        c_.filas(sql, valores, [&](sqlite3_stmt*) { alguna = true; });
        return alguna;
    }

    directa::Conexion& c_;
    qint64 perfil_;
    QString autor_;
};

// Takes the id matched in this guide, not the one in the file, since the two can differ. Comments
// leave no id in the summary.
void anotarIdTocado(Resumen& r, const Apunte& a, qint64 id) {
    switch (a.clase) {
    case Apunte::EscuelaFavorita:
        r.escuelas << id;
        break;
    case Apunte::SectorFavorito:
        r.sectores << id;
        break;
    case Apunte::ViaFavorita:
        r.viasFavoritas << id;
        break;
    case Apunte::Escalada:
        // A route can be climbed many times, so two new ascents of route 12 list it once.
        if (!r.viasEscaladas.contains(id))
            r.viasEscaladas << id;
        break;
    case Apunte::Comentario:
        break;
    }
}

Resumen rechazo(Rechazo por, const QString& detalle) {
    Resumen r;
    r.rechazo = por;
    r.detalle = detalle;
    return r;
}

} // namespace

// The statement runs at each import and changes nothing where the table exists, so a column added
// here would not reach logbooks that already have it. IGNORE makes a repeated item change no row,
// which is how apartar can tell it was kept before.
const QString& sentenciaTablaFueraDeGuia() {
    // Every column of the key is NOT NULL: the unique key treats NULLs as all different, and an
    // item imported twice would then be kept aside twice.
    static const QString sentencia = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS usuario.fueraDeGuia (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "idUsuario INTEGER NOT NULL, clase TEXT NOT NULL, idGuia INTEGER NOT NULL, "
        "escuela TEXT NOT NULL, sector TEXT NOT NULL, via TEXT NOT NULL, "
        "tipoEscalada TEXT NOT NULL, fecha TEXT NOT NULL, texto TEXT NOT NULL, "
        "nivel TEXT NOT NULL DEFAULT '', longitud REAL, "
        "fechaApartado DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, "
        "UNIQUE (idUsuario,clase,idGuia,escuela,sector,via,tipoEscalada,fecha,texto) "
        "ON CONFLICT IGNORE)");
    return sentencia;
}

Resumen importar(const QString& rutaGuia, const QString& rutaUsuario, const QByteArray& json) {
    // Parsing comes first, so a file that is refused never causes a database to be opened.
    Lectura lectura = leer(json);
    if (lectura.rechazo != Rechazo::Ninguno)
        return rechazo(lectura.rechazo, lectura.detalle);

    directa::Conexion c;
    if (const QString error = c.abrir(rutaGuia, rutaUsuario, true); !error.isEmpty())
        return rechazo(Rechazo::SinLibro, error);

    // Zero stands for no profile found. If several are marked active, the one with the lowest id
    // receives the import.
    qint64 perfil = 0;
    QString autor;
    c.filas("SELECT id, usuario FROM usuario.usuarios WHERE activo=1 ORDER BY id LIMIT 1", {},
            [&](sqlite3_stmt* s) {
                perfil = sqlite3_column_int64(s, 0);
                autor = directa::texto(s, 1);
            });
    if (perfil == 0)
        return rechazo(Rechazo::SinLibro,
                       QStringLiteral("%1 has no active profile to import into").arg(rutaUsuario));

    // The guide is indexed before the transaction begins, so the write lock is not held during
    // that reading.
    IndiceGuia guia;
    if (const QString error = guia.leer(c); !error.isEmpty())
        return rechazo(Rechazo::SinLibro, error);

    Resumen r;
    // Immediate: the write lock is taken before the first read, so the app cannot write
    // between the checks for what is already there and the inserts.
    if (c.ejecutar("BEGIN IMMEDIATE") < 0 || c.ejecutar(sentenciaTablaFueraDeGuia().toUtf8()) < 0)
        return rechazo(Rechazo::SinLibro,
                       QStringLiteral("cannot write the logbook: %1").arg(c.primerError));
    // The kept-aside table was created inside the transaction, so a rollback also removes it if
    // this import was the first to need it.
    Fusion fusion(c, perfil, autor);
    for (const Apunte& a : lectura.apuntes) {
        const Cotejo cotejo = guia.cotejar(a);
        if (!cotejo.id) {
            (fusion.apartar(a) ? r.apartados : r.yaEstaban)++;
        } else if (fusion.anotar(a, *cotejo.id)) {
            ++r.anadidos;
            // Matched again by name means the guide's id differs from the file's. These items are
            // a subset of those added, not a further group.
            if (*cotejo.id != a.id)
                ++r.reasignados;
            anotarIdTocado(r, a, *cotejo.id);
            fusion.recolocar(a);
        } else {
            ++r.yaEstaban;
            // An item already in the logbook can still have a kept-aside row from an earlier
            // import, which would otherwise leave with the next export as a second copy.
            fusion.recolocar(a);
        }
        // The first failure ends the loop, since the whole import will be rolled back anyway.
        if (c.fallo())
            break;
    }
    if (c.fallo() || c.ejecutar("COMMIT") < 0) {
        // The message is copied before the rollback, which runs on the same connection. The
        // rejection is built afresh, so counts gathered before the failure are not reported for
        // writes that were undone.
        const QString error = c.primerError;
        c.ejecutar("ROLLBACK");
        return rechazo(Rechazo::SinLibro,
                       QStringLiteral("cannot write the logbook: %1").arg(error));
    }
    return r;
}

Resumen importarArchivo(const QString& carpetaGuia, const QString& carpetaDatos,
                        const QString& rutaArchivo) {
    QFile archivo(rutaArchivo);
    if (!archivo.open(QIODevice::ReadOnly))
        return rechazo(
            Rechazo::NoSeLee,
            QStringLiteral("cannot read %1: %2").arg(rutaArchivo, archivo.errorString()));
    // The size is tested before readAll so that an oversized file never enters memory; exactly
    // 268435456 bytes still pass.
    if (archivo.size() > kTamanoMaximo)
        return rechazo(Rechazo::NoEsCopia,
                       QStringLiteral("%1 is far larger than any logbook export").arg(rutaArchivo));
    const QByteArray json = archivo.readAll();
    // readAll returns whatever it got before a failure, so the error state is what tells a broken
    // read from a short file.
    if (archivo.error() != QFileDevice::NoError)
        return rechazo(
            Rechazo::NoSeLee,
            QStringLiteral("cannot read %1: %2").arg(rutaArchivo, archivo.errorString()));
    return importar(QDir(carpetaGuia).filePath(QStringLiteral("bdEscalada.db")),
                    QDir(carpetaDatos).filePath(QStringLiteral("bdUsuario.db")), json);
}

QString lineaResumen(const Resumen& r, const QString& rutaArchivo) {
    // A rejected import has no meaningful counts, so only its reason is shown.
    if (r.rechazo != Rechazo::Ninguno)
        return QStringLiteral("nothing imported from %1: %2").arg(rutaArchivo, r.detalle);
    return QStringLiteral("imported %1: %2 added (%3 matched again by name), %4 already there, "
                          "%5 kept aside as not in this guide")
        .arg(rutaArchivo)
        .arg(r.anadidos)
        .arg(r.reasignados)
        .arg(r.yaEstaban)
        .arg(r.apartados);
}

} // namespace importadorLibro
