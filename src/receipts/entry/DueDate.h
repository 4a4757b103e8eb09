#pragma once

#include <QDate>
#include <QString>

namespace db { class Connection; }

// The due date one fee period of `kind` months after `base` (13 = 18, 14 = 24, 15 = 36
// months), on day `dayOfMonth` clamped to the month's length, written "y-m-d" without
// leading zeros ("2024-2-29"); "" when no valid date results.
QString NextDueDate(int kind, int dayOfMonth, const QDate& base);

namespace receipts {

// NextDueDate as a date (invalid when there is none).
QDate nextDueDate(int kind, int dayOfMonth, const QDate& base);

// cycledays as the whole number the period uses: nearest, an exact half to even.
int periodDays(double cycledays);

} // namespace receipts

// Moves the active student of that name, sex and class on by one fee period after a
// receipt of `receiptDate` (newdate := the receipt date, nextdate := the next due date),
// unless a later receipt of the student exists. A NULL sex or class matches the empty
// text. Runs inside the caller's transaction; database errors rise (db::DbError).
void MoveStudentDates(db::Connection& connection, const QDate& receiptDate, const QString& name,
                      const QString& sex, const QString& className);
