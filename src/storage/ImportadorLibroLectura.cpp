// The import's reading of a file: every field checked before anything is written, so a file with
// one bad value is refused whole.
#include "storage/ExportadorLibro.h"
#include "storage/ImportadorLibro.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace importadorLibro {

namespace {

// Longer texts than these are no names, types or comments the app ever wrote.
constexpr qsizetype kLargoNombre = 1'000;
constexpr qsizetype kLargoTipo = 64;
constexpr qsizetype kLargoComentario = 100'000;

// Thrown by Lector at the first bad field and caught in leer(), which turns it into
// Rechazo::ValorMalo with this text as the detail.
struct Fallo {
    QString detalle;
};

// Typed access to the fields of one JSON object. Each reader returns a checked value or throws
// Fallo, so callers need no error path. `donde` must name the object being read before a reader is
// called, because it opens each message.
class Lector {
public:
    QString donde; // "ascents[3]", for the message

    QJsonObject objeto(const QJsonValue& v) const {
        if (!v.isObject())
            throw Fallo{donde + QStringLiteral(" is not an object")};
        return v.toObject();
    }

    // Only an absent key is refused here. A null comes back as a value, so each caller decides
    // whether null is allowed: instante() and the length take it, the other readers refuse it.
    QJsonValue campo(const QJsonObject& o, const char* nombre) const {
        const QJsonValue v = o.value(QLatin1String(nombre));
        if (v.isUndefined())
            throw Fallo{donde + QStringLiteral(" has no \"%1\"").arg(QLatin1String(nombre))};
        return v;
    }

    // Being noreturn, it lets the readers use the value straight after their check without an
    // else.
    [[noreturn]] void malo(const char* nombre, const char* que) const {
        throw Fallo{donde +
                    QStringLiteral(".%1 is not %2").arg(QLatin1String(nombre), QLatin1String(que))};
    }

    qint64 entero(const QJsonObject& o, const char* nombre) const {
        const QJsonValue v = campo(o, nombre);
        const double d = v.toDouble();
        // Past 2^53 a JSON number no longer holds every integer.
        if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 9007199254740992.0)
            malo(nombre, "an integer");
        return qint64(d);
    }

    // `largo` counts UTF-16 units, and a text of exactly that length passes. So does an empty one:
    // callers that need content check for it themselves.
    QString texto(const QJsonObject& o, const char* nombre, qsizetype largo) const {
        const QJsonValue v = campo(o, nombre);
        if (!v.isString() || v.toString().size() > largo)
            malo(nombre, "a text of the expected length");
        return v.toString();
    }

    // A time as the stored text "2024-03-08 10:20:30" (UTC); null is an unknown time.
    QString instante(const QJsonObject& o, const char* nombre) const {
        const QJsonValue v = campo(o, nombre);
        if (v.isNull())
            return QString();
        const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (!v.isString() || !t.isValid())
            malo(nombre, "an ISO 8601 time");
        // A time with an offset is converted: "2024-03-08T11:20:30+01:00" is kept as "2024-03-08
        // 10:20:30". One without an offset is taken as local time first. Fractions of a second are
        // dropped.
        return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    QString dia(const QJsonObject& o, const char* nombre) const {
        static const QRegularExpression forma(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        // A value that is not a string becomes an empty text here and fails the pattern. The
        // calendar check catches what the pattern lets through, such as "2024-02-30".
        const QString t = campo(o, nombre).toString();
        // fromString alone takes "2024-3-7" and would store another text than the one read.
        if (!forma.match(t).hasMatch() || !QDate::fromString(t, Qt::ISODate).isValid())
            malo(nombre, "an ISO 8601 day");
        return t;
    }

    // Fills the fields that route favourites, ascents and comments share; the caller sets the kind
    // and the rest.
    void via(const QJsonObject& o, Apunte& a) const {
        a.id = entero(o, "routeId");
        a.escuela = texto(o, "school", kLargoNombre);
        a.sector = texto(o, "sector", kLargoNombre);
        a.via = texto(o, "route", kLargoNombre);
        a.nivel = texto(o, "grade", kLargoNombre);
        // The key must be there, but null is accepted and leaves `longitud` unset, which keeps an
        // unknown length apart from 0.
        const QJsonValue l = campo(o, "length");
        if (!l.isNull() && !l.isDouble())
            malo("length", "a number");
        if (l.isDouble())
            a.longitud = l.toDouble();
        // Checked for its type only and not kept: whether the item is in the installed guide is
        // decided later by matching it.
        if (!campo(o, "inGuide").isBool())
            malo("inGuide", "true or false");
    }

    // An empty array is fine; a missing or null one refuses the file.
    QJsonArray lista(const QJsonObject& o, const char* nombre) const {
        const QJsonValue v = campo(o, nombre);
        if (!v.isArray())
            malo(nombre, "an array");
        return v.toArray();
    }
};

// One array of items of a kind, each read by `leerUno` under its place in the file.
template <typename F>
void leerLista(Lector& l, const QJsonArray& a, const QString& nombre, F leerUno) {
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Set before objeto() runs, so an item that is no object is also reported by its place, as
        // in "ascents[3] is not an object".
        l.donde = QStringLiteral("%1[%2]").arg(nombre).arg(i);
        leerUno(l.objeto(a.at(i)));
    }
}

// Fetches all five arrays before reading an item, so a missing array is reported ahead of a bad
// value inside another. The result keeps the order of the calls below: schools, sectors, routes,
// ascents, comments.
QList<Apunte> leerApuntes(const QJsonObject& raiz) {
    Lector l;
    QList<Apunte> apuntes;
    l.donde = QStringLiteral("the file");
    const QJsonObject favoritos = l.objeto(l.campo(raiz, "favourites"));
    l.donde = QStringLiteral("favourites");
    const QJsonArray escuelas = l.lista(favoritos, "schools");
    const QJsonArray sectores = l.lista(favoritos, "sectors");
    const QJsonArray vias = l.lista(favoritos, "routes");
    // Back to the top level, since "ascents" and "comments" sit beside "favourites" and not inside
    // it.
    l.donde = QStringLiteral("the file");
    const QJsonArray escaladas = l.lista(raiz, "ascents");
    const QJsonArray comentarios = l.lista(raiz, "comments");

    leerLista(l, escuelas, QStringLiteral("favourites.schools"), [&](const QJsonObject& o) {
        Apunte a;
        a.clase = Apunte::EscuelaFavorita;
        a.id = l.entero(o, "schoolId");
        a.escuela = l.texto(o, "school", kLargoNombre);
        a.fecha = l.instante(o, "addedAt");
        apuntes << a;
    });
    leerLista(l, sectores, QStringLiteral("favourites.sectors"), [&](const QJsonObject& o) {
        Apunte a;
        a.clase = Apunte::SectorFavorito;
        a.id = l.entero(o, "sectorId");
        a.escuela = l.texto(o, "school", kLargoNombre);
        a.sector = l.texto(o, "sector", kLargoNombre);
        a.fecha = l.instante(o, "addedAt");
        apuntes << a;
    });
    leerLista(l, vias, QStringLiteral("favourites.routes"), [&](const QJsonObject& o) {
        Apunte a;
        a.clase = Apunte::ViaFavorita;
        l.via(o, a);
        a.fecha = l.instante(o, "addedAt");
        apuntes << a;
    });
    leerLista(l, escaladas, QStringLiteral("ascents"), [&](const QJsonObject& o) {
        Apunte a;
        a.clase = Apunte::Escalada;
        l.via(o, a);
        a.fecha = l.dia(o, "date");
        a.tipo = l.texto(o, "type", kLargoTipo);
        // Trimmed for the test alone; the type is kept with its spaces as read.
        if (a.tipo.trimmed().isEmpty())
            l.malo("type", "a climbing type");
        apuntes << a;
    });
    leerLista(l, comentarios, QStringLiteral("comments"), [&](const QJsonObject& o) {
        Apunte a;
        a.clase = Apunte::Comentario;
        l.via(o, a);
        a.texto = l.texto(o, "text", kLargoComentario);
        if (a.texto.isEmpty())
            l.malo("text", "a comment");
        a.fecha = l.instante(o, "writtenAt");
        apuntes << a;
    });
    return apuntes;
}

} // namespace

// Checks go from the outside in: JSON, format, version, then fields. The version comes before the
// fields so that an export with a newer layout is refused as VersionNueva and not as a bad value.
Lectura leer(const QByteArray& json) {
    Lectura r;
    QJsonParseError error;
    const QJsonDocument documento = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // A file cut short ends inside a value; anything else is not JSON of ours at all.
        const bool cortado = !json.trimmed().isEmpty() && json.trimmed().startsWith('{') &&
                             error.offset >= json.trimmed().size() - 1;
        // For a trimmed file of 500 bytes that opens with a brace, an error at offset 499 or later
        // means Cortado, and one at 120 means NoEsCopia. An empty file is NoEsCopia.
        r.rechazo = cortado ? Rechazo::Cortado : Rechazo::NoEsCopia;
        r.detalle = cortado ? QStringLiteral("the file ends before the export does")
                            : QStringLiteral("not JSON (%1 at byte %2)")
                                  .arg(error.errorString())
                                  .arg(error.offset);
        return r;
    }
    const QJsonObject raiz = documento.object();
    if (!documento.isObject() || raiz.value(QStringLiteral("format")).toString() !=
                                     QLatin1String(exportadorLibro::kFormato)) {
        r.rechazo = Rechazo::NoEsCopia;
        r.detalle = QStringLiteral("its \"format\" is not \"%1\"")
                        .arg(QLatin1String(exportadorLibro::kFormato));
        return r;
    }
    const QJsonValue version = raiz.value(QStringLiteral("schemaVersion"));
    const double v = version.toDouble();
    // Refuses 0, 1.5 and the text "1". Whole numbers from 1 up to kVersionEsquema all go through
    // the same reading below.
    if (!version.isDouble() || v != std::floor(v) || v < 1) {
        r.rechazo = Rechazo::ValorMalo;
        r.detalle = QStringLiteral("its \"schemaVersion\" is not a version number");
        return r;
    }
    if (v > exportadorLibro::kVersionEsquema) {
        r.rechazo = Rechazo::VersionNueva;
        r.detalle = QStringLiteral("schema version %1 is newer than %2, the newest this app reads")
                        .arg(v)
                        .arg(exportadorLibro::kVersionEsquema);
        return r;
    }
    try {
        // Assigned only once every item has passed, so a fault in the last comment leaves no items
        // at all.
        r.apuntes = leerApuntes(raiz);
    } catch (const Fallo& f) {
        r.rechazo = Rechazo::ValorMalo;
        r.detalle = f.detalle;
        r.apuntes.clear();
    }
    return r;
}

QString plegado(const QString& nombre) {
    QString sinMarcas;
    // Decomposing first splits "é" into "e" and a combining mark, which the loop then drops.
    // "Peñón  Sur" becomes "penon sur", so "ñ" and "n" compare equal. Compatibility forms are
    // unfolded as well: "3º" gives "3o".
    const QString descompuesto = nombre.normalized(QString::NormalizationForm_KD);
    sinMarcas.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        if (c.category() != QChar::Mark_NonSpacing)
            sinMarcas += c;
    }
    // simplified() also trims both ends, so a name made only of spaces folds to an empty one,
    // which the matching treats as no name.
    return sinMarcas.toCaseFolded().simplified();
}

} // namespace importadorLibro
