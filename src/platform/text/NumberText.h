#pragma once

#include <QString>
#include <optional>

namespace text {

// The general number form: the shortest text with at most 15 significant digits
// (100 → "100", 0.1+0.2 → "0.3", -0 → "0"). Every number shown or stored as text uses it.
QString generalNumber(double value);

// Parses a number typed by a user: optional sign, digits with at most one decimal point,
// optional exponent; surrounding blanks are ignored. No "inf", "nan", hex or thousands
// separators. Returns nothing for anything else or for a result that is not finite.
std::optional<double> parseNumber(const QString& text);

// Integer conversion that gives the default for anything that is not a plain integer.
int toIntOr(const QString& text, int fallback);

} // namespace text
