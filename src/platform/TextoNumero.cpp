#include "platform/TextoNumero.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

QString TextoNumero::deDouble(double valor) {
    if (std::isnan(valor))
        return QStringLiteral("NaN");
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char texto[64];
    // Fixed notation keeps coordinates and metres free of exponents; the general form takes over
    // only where fixed would be long (tiny or huge magnitudes).
    const double magnitud = std::fabs(valor);
    const auto formato = (magnitud != 0 && (magnitud < 1e-6 || magnitud >= 1e21))
                             ? std::chars_format::general
                             : std::chars_format::fixed;
    const auto r = std::to_chars(texto, texto + sizeof texto, valor, formato);
    return QString::fromLatin1(texto, static_cast<int>(r.ptr - texto));
}

std::optional<double> TextoNumero::leerDecimal(const QString& texto) {
    // ASCII digits only: a number of another script would read as something else elsewhere.
    static const QRegularExpression forma(QStringLiteral("^(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)$"));
    const QString limpio = texto.trimmed();
    if (!forma.match(limpio).hasMatch())
        return std::nullopt;
    const QByteArray ascii = limpio.toLatin1().replace(',', '.');
    double valor = 0;
    const auto r = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), valor,
                                   std::chars_format::fixed);
    // Too many digits for a 64-bit value is out of range, not infinity.
    if (r.ec != std::errc() || r.ptr != ascii.constData() + ascii.size() || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}
