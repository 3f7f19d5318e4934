#pragma once

#include <QString>

#include <optional>

// Numbers shown or sent as text use the shortest decimal text that reads back to the same
// 64-bit value, without exponent for ordinary magnitudes: 680 gives "680", 100.0 / 6 gives
// "16.666666666666668".
namespace TextoNumero {
QString deDouble(double valor);

// A number as a person types it: digits with at most one decimal mark, a point or a comma,
// blanks around it allowed. Signs, exponents, "inf", "nan" and digits too many for a finite
// 64-bit value are no such number.
std::optional<double> leerDecimal(const QString& texto);
} // namespace TextoNumero
