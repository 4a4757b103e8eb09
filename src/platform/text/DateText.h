#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace text {

// The one formatter for date texts: dates "yyyy-MM-dd", date-times "yyyy-MM-dd hh:mm:ss",
// always zero-padded. An invalid value gives the empty text (stored as NULL).
QString dateText(const QDate& date);
QString dateTimeText(const QDateTime& dateTime);
QString timeText(const QTime& time);

// Reads "yyyy-MM-dd", "yyyy-MM-dd hh:mm[:ss]", "yyyy-MM-ddThh:mm:ss" and "yyyy/M/d" texts;
// an invalid result for anything else.
QDateTime parseDateTime(const QString& text);
QDate parseDate(const QString& text);

// Formats by the date patterns of the SQL function format(): yyyy yy mm m dd d hh h nn n
// ss s; "mm" right after an hour means minutes. Other characters are copied; text in quotes
// is copied without them.
QString formatDatePattern(const QDateTime& value, const QString& pattern);

} // namespace text
