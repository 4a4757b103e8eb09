#pragma once

#include <QString>

namespace sheet {

// A spreadsheet date serial (days since 1899-12-30, or since 1904-01-01 in the 1904
// system) as "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" when it has a time of day, or
// "hh:mm:ss" for a bare time; the general number form when it is no date.
QString serialDateText(double serial, bool date1904 = false);

// True when a number format code shows a date or time (d, m, y, h or s outside quoted
// text, escapes and [colour] brackets; "[h]" elapsed hours count too).
bool isDateFormatCode(const QString& code);

// True for the built-in number formats that are dates or times.
bool isBuiltInDateFormat(int id);

} // namespace sheet
