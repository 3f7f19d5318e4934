#pragma once

#include <QString>

// The grade notation: a stored grade begins with its number "1" to "9", or "?" when unknown,
// and the rest of the text refines it and is kept as it is.
class Grado {
public:
    // Display form: 1 to 5 become the Roman numerals I to V followed by the rest of the text;
    // anything else, the empty text and no text at all stay as they are.
    static QString romano(const QString& nivel);
    // The grade's value in the search list: "I" to "V" exactly give 1 to 5; other text gives its
    // number truncated to an integer, and text that is not a number gives 0.
    static int valor(const QString& texto);
    // Whether the text names a grade of the scale: it begins with a number "1" to "9".
    static bool conocido(const QString& nivel);
    // Difficulty order of two grades of the scale: the number first, then the letter that may
    // follow it (none below "a", "a" below "b"), then a "-" after them below the plain grade and
    // a "+" above it; letters in either case. What is left of the texts only breaks a tie.
    // Negative when `a` is the easier, 0 when they are the same grade.
    static int comparar(const QString& a, const QString& b);
};
