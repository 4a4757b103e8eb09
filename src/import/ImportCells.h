#pragma once

#include <QString>
#include <optional>

// How the imports read a cell's text. Pure.

namespace dataimport {

// A whole number ("3", " 3 "); nothing for anything else.
std::optional<int> wholeNumber(const QString& text);

// A number by the program's strict parser, or the fallback.
double numberOr(const QString& text, double fallback);

// A date cell in the program's form: "yyyy-mm-dd" for a whole day, "yyyy-mm-dd hh:mm:ss"
// with a time of day, "hh:mm:ss" for a bare time; empty when the text is no date.
QString dateCellText(const QString& text);

} // namespace dataimport
