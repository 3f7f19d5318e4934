#pragma once

#include <QString>

// What the shared comment service takes of one uploaded comment. It counts as a QString does, in
// UTF-16 units, so a character outside the basic plane (an emoji) counts twice. It refuses a
// whole upload when one record breaks a limit, so the comment pop-up holds its fields to these
// and the upload keeps back an own comment that breaks them.
namespace limitesComentario {

inline constexpr qsizetype largoMaximoNombre = 200;
inline constexpr qsizetype largoMaximoComentario = 10'000;
// Records the service takes in one upload; the rest wait for the next one.
inline constexpr qsizetype comentariosMaximosPorSubida = 1'000;

// A text of 1 to largoMaximoComentario units under a name of at most largoMaximoNombre.
bool aceptado(const QString& nombre, const QString& comentario);

// The text cut to at most `largoMaximo` units, never between the two units of one character.
QString recortar(const QString& texto, qsizetype largoMaximo);

} // namespace limitesComentario
