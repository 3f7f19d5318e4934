/*
 * Loads a settings file into one buffer and cuts it, line by line, into entries of key, value and
 * line number. Reading goes in stages, and a failure in one stops it with a message in error_:
 * first the raw bytes, then the check that they are plain UTF-8 text, then the lines in order. A
 * section header changes seccion_, which prefixes the keys of the lines after it. Values are views
 * into bytes_, so they hold only while the reader lives and its buffer stays put.
 */
#include "app/LectorIni.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <algorithm>

namespace {

bool esEspacio(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

void recortar(char*& inicio, char*& fin) {
    while (inicio < fin && esEspacio(*inicio))
        ++inicio;
    while (fin > inicio && esEspacio(fin[-1]))
        --fin;
}

// An empty range counts as a comment, so a blank line and an absent tail after "]" or a closing
// quote pass the same test. It is tested first because *inicio must not be read then.
bool esComentario(const char* inicio, const char* fin) {
    return inicio == fin || *inicio == ';' || *inicio == '#';
}

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool esUtf8(const unsigned char* p, const unsigned char* fin) {
    while (p < fin) {
        char32_t c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int siguen;
        char32_t minimo;
        // The lead byte gives the count of bytes that follow, its own payload bits and the
        // smallest value that needs this length. For C3 B1, siguen is 1 and c starts as 3; the
        // loop makes it 3 * 64 + 0x31 = 0xF1, above the minimum 0x80. C0 80 would give 0 and is
        // refused as overlong.
        if ((c & 0xE0) == 0xC0) {
            siguen = 1, c &= 0x1F, minimo = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            siguen = 2, c &= 0x0F, minimo = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            siguen = 3, c &= 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        if (fin - p <= siguen)
            return false;
        for (int i = 1; i <= siguen; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        p += siguen + 1;
    }
    return true;
}

} // namespace

LectorIni::~LectorIni() {
    // A plain memset just before the memory is freed may be optimised away; sodium_memzero is not.
    sodium_memzero(bytes_.data(), bytes_.size());
}

bool LectorIni::leer(const QString& ruta) {
    ruta_ = ruta;
    if (!cargarBytes(ruta))
        return false;
    if (!esTexto()) {
        error_ = QStringLiteral("settings file %1 is not UTF-8 text").arg(ruta_);
        return false;
    }
    char* inicio = bytes_.data();
    char* const fin = bytes_.data() + bytes_.size();
    if (fin - inicio >= 3 && std::equal(inicio, inicio + 3, "\xEF\xBB\xBF"))
        inicio += 3;
    for (int numero = 1; inicio < fin; ++numero) {
        char* finDeLinea = std::find(inicio, fin, '\n');
        if (!leerLinea(inicio, finDeLinea, numero))
            return false;
        // A last line without a newline ends at fin, where there is no byte to step over.
        inicio = finDeLinea + (finDeLinea < fin ? 1 : 0);
    }
    return true;
}

bool LectorIni::cargarBytes(const QString& ruta) {
    if (QFileInfo(ruta).isDir()) {
        error_ = QStringLiteral("settings file %1 is a folder").arg(ruta);
        return false;
    }
    // Unbuffered, so the bytes go from the file straight into the one buffer that is wiped.
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error_ =
            QStringLiteral("settings file %1 cannot be read (%2)").arg(ruta, archivo.errorString());
        return false;
    }
    // Sized once: a buffer that grew would leave its old copies behind in freed memory.
    bytes_.assign(static_cast<size_t>(kTamanoMaximo) + 1, '\0');
    qsizetype leidos = 0;
    while (leidos < qsizetype(bytes_.size())) {
        const qint64 n = archivo.read(bytes_.data() + leidos, qsizetype(bytes_.size()) - leidos);
        if (n < 0) {
            error_ = QStringLiteral("settings file %1 cannot be read (%2)")
                         .arg(ruta, archivo.errorString());
            return false;
        }
        if (n == 0)
            break;
        leidos += n;
    }
    // The buffer holds one byte more than the limit: 1048576 bytes are accepted, and a 1048577th
    // proves the file too large without reading the rest.
    if (leidos > kTamanoMaximo) {
        error_ = QStringLiteral("settings file %1 is larger than %2 bytes: not a settings file")
                     .arg(ruta)
                     .arg(kTamanoMaximo);
        return false;
    }
    bytes_.resize(static_cast<size_t>(leidos)); // shrinking keeps the storage: nothing is copied
    return true;
}

bool LectorIni::esTexto() const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data());
    const auto* fin = p + bytes_.size();
    for (const auto* c = p; c < fin; ++c) {
        if ((*c < 0x20 && *c != '\t' && *c != '\n' && *c != '\r') || *c == 0x7F)
            return false;
    }
    return esUtf8(p, fin);
}

bool LectorIni::leerLinea(char* inicio, char* fin, int numero) {
    recortar(inicio, fin);
    if (esComentario(inicio, fin))
        return true;
    // Returns false so that a bad line is reported and left in one statement.
    auto mal = [&](const QString& que) {
        error_ = QStringLiteral("settings file %1, line %2: %3").arg(ruta_).arg(numero).arg(que);
        return false;
    };
    const QString esperado = QStringLiteral("expected a comment, a [section] or key=value");

    if (*inicio == '[') {
        char* cierre = std::find(inicio, fin, ']');
        if (cierre == fin)
            return mal(esperado);
        char* resto = cierre + 1;
        char* finResto = fin;
        recortar(resto, finResto);
        char* nombre = inicio + 1;
        char* finNombre = cierre;
        recortar(nombre, finNombre);
        // Only a comment may follow the bracket: "[red] ; x" is a section, while "[red] x" and "[
        // ]" are errors.
        if (nombre == finNombre || !esComentario(resto, finResto))
            return mal(esperado);
        seccion_ = QString::fromUtf8(nombre, finNombre - nombre);
        // Where QSettings put the keys outside any section: files it wrote keep working.
        if (seccion_.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
            seccion_.clear();
        return true;
    }

    // The first "=" splits the line, so "a=b=c" is key a with value "b=c".
    char* igual = std::find(inicio, fin, '=');
    char* finClave = igual;
    recortar(inicio, finClave);
    if (igual == fin || inicio == finClave)
        return mal(esperado);
    char* valor = igual + 1;
    char* finValor = fin;
    recortar(valor, finValor);
    if (valor < finValor && *valor == '"') {
        // Unquoted in place: the text only gets shorter, and no second copy is made.
        char* escrito = valor;
        char* leido = valor + 1;
        while (leido < finValor && *leido != '"') {
            if (*leido == '\\' && leido + 1 < finValor && (leido[1] == '"' || leido[1] == '\\'))
                ++leido;
            *escrito++ = *leido++;
        }
        char* resto = leido + 1;
        char* finResto = fin;
        if (leido == finValor)
            return mal(QStringLiteral("a quoted value must end with \""));
        recortar(resto, finResto);
        if (!esComentario(resto, finResto))
            return mal(QStringLiteral("only a comment may follow a quoted value"));
        finValor = escrito;
    } else {
        // A "#" does not end the value: "c=#fff ; x" gives "#fff". "c=" gives an empty value, not
        // an error.
        finValor = std::find(valor, finValor, ';');
        recortar(valor, finValor);
    }
    QString clave = QString::fromUtf8(inicio, finClave - inicio);
    if (!seccion_.isEmpty())
        clave = seccion_ + QLatin1Char('/') + clave;
    // A repeated key is appended again, so entries stay in file order.
    entradas_.append({clave, QByteArrayView(valor, finValor - valor), numero});
    return true;
}
