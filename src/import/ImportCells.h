#pragma once

#include <QString>
#include <optional>

// How the imports read a cell's text: numbers and dates as people write them in a sheet.
// Pure. Typed input keeps the program's strict parser (platform/text/NumberText).

namespace dataimport {

// A number as written in a sheet: surrounding blanks (full-width ones too), full-width
// digits and signs, a leading ￥ or ¥ (before or after the sign), thousands separators in
// groups of three ("1,200.50"), or the program's plain form with an exponent. Nothing for
// an empty text or anything else.
std::optional<double> sheetNumber(const QString& text);

// A whole number written as above ("3", "３", "1,000"); nothing for anything else.
std::optional<int> wholeNumber(const QString& text);

// A date cell in the program's form: "yyyy-mm-dd" for a whole day, "yyyy-mm-dd hh:mm:ss"
// with a time of day, "hh:mm:ss" for a bare time text. Read are the sheet's own date texts,
// date serials in number cells (days since 1899-12-30, or 1904-01-01 where the workbook
// counts from 1904), "2023年9月3日", "2023.9.3", "2023/9/3" and "2023-9-3", each with or
// without a time "h:mm[:ss]". Empty when the text is no date (an empty text included).
QString dateCellText(const QString& text, bool date1904 = false);

} // namespace dataimport
