#pragma once

#include <QString>
#include <optional>

namespace text {

// The general number form: the shortest text with at most 15 significant digits
// (100 → "100", 0.1+0.2 → "0.3", -0 → "0"). Every number shown or stored as text uses it.
QString generalNumber(double value);

// The fixed-decimal form ("0", "0.00", …): the 15-significant-digit decimal text of the
// value rounded half away from zero (0.125 → "0.13", 2.675 → "2.68"), at least one digit
// before the point, no separators, "-" only when the result is not zero. Empty for a value
// that is not finite or a negative count of decimals.
QString fixedNumber(double value, int decimals);
// The value of that text (1.005 to 2 decimals → 1.01); a value that is not finite as it is.
double roundedNumber(double value, int decimals);

// The general number form padded with zeros to at least that many decimals, never rounded
// (12.345 → "12.345", 12.5 → "12.50", 1E-5 → "0.00001"). Empty for a value that is not finite.
QString numberWithAtLeastDecimals(double value, int decimals);

// Parses a number typed by a user: optional sign, digits with at most one decimal point,
// optional exponent; surrounding blanks are ignored. No "inf", "nan", hex or thousands
// separators. Returns nothing for anything else or for a result that is not finite.
std::optional<double> parseNumber(const QString& text);

// Integer conversion that gives the default for anything that is not a plain integer.
int toIntOr(const QString& text, int fallback);
qint64 toInt64Or(const QString& text, qint64 fallback);

} // namespace text
