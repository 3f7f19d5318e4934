#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <vector>

// A strict reader of the settings file. The file is UTF-8 text (a byte-order mark is allowed);
// every line is blank, a comment (";" or "#" as its first character), a section "[name]" or
// "key=value". Space around keys and values does not count; a value may be quoted ("..."), with
// \" and \\ inside, and an unquoted one ends at ";", which starts a comment. Keys of a section
// other than [General] are read as "section/key". Anything else is an error naming the file and
// the line: a line the reader cannot place would otherwise leave its setting at a default that
// nobody asked for.
//
// The values stay in the reader's one buffer, which is wiped when the reader goes, because one
// of them may be a password.
class LectorIni {
public:
    struct Entrada {
        QString clave;
        QByteArrayView valor; // UTF-8, into the reader's buffer
        int linea;
    };

    LectorIni() = default;
    LectorIni(const LectorIni&) = delete;
    LectorIni& operator=(const LectorIni&) = delete;
    ~LectorIni();

    // False when the file cannot be read or is not in the format; `error()` then says why, naming
    // the file but never quoting it.
    bool leer(const QString& ruta);
    const QString& error() const { return error_; }
    const QList<Entrada>& entradas() const { return entradas_; }

    // A settings file is a few lines; anything this large is not one.
    static constexpr qsizetype kTamanoMaximo = 1024 * 1024;

private:
    bool cargarBytes(const QString& ruta);
    bool esTexto() const;
    bool leerLinea(char* inicio, char* fin, int numero);

    std::vector<char> bytes_;
    QString seccion_;
    QList<Entrada> entradas_;
    QString ruta_;
    QString error_;
};
