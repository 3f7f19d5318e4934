#pragma once

#include <QString>

// Guide texts shown on one line: names in rows, title bars, map and camera labels. The guide may
// hold a name of any length, and a label lays out the whole of its text, even the part it then
// elides, so a name is cut to a bounded length before it reaches one.
class TextoCorto {
public:
    // More than any row or title bar shows at once: the label elides what does not fit.
    static constexpr qsizetype kLinea = 500;
    // Labels drawn whole, with no eliding: the markers of the maps and of the camera view.
    static constexpr qsizetype kRotulo = 40;

    // `texto` itself when it has at most `maximo` characters; otherwise its beginning and "…",
    // `maximo` characters in all, never splitting a character outside the basic plane.
    static QString recortar(const QString& texto, qsizetype maximo = kLinea);
};
