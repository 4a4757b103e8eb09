#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

// The last word on a code before a numbered save stores it, whatever the file's text
// encoding and whatever the lookups that proposed the code made of it. A code is taken when
// the rule's table or a mark (CodeMarks.h) holds it, compared as the code columns compare,
// without case; or when it lies at or below the mark of its head, in the order in which the
// marks are kept. Each code tried costs index seeks, no scan.
class TakenCodes
{
public:
    // table and column: plain identifiers, checked by the caller; width: the rule's sequence
    // width in characters; marks: the file keeps xt_codemark.
    TakenCodes(db::Connection& connection, const QString& table, const QString& column, int width, bool marks);

    bool isTaken(const QString& prefix, qint64 number);
    // The first number from `from` on whose code is not taken.
    qint64 firstFree(const QString& prefix, qint64 from);

private:
    // Nothing when the number's code is free, else the next number worth trying.
    std::optional<qint64> nextTry(const QString& prefix, qint64 number);
    QString headOf(const QString& code) const;
    // Whether the code is at or below the mark of its head.
    bool marked(const QString& code);
    // The first number after `number` (a marked one) whose code lies above the mark, among
    // the numbers whose codes share its head; past the last of them when none does.
    qint64 pastMark(const QString& prefix, qint64 number);

    db::Connection& m_connection;
    QString m_table;
    QString m_column;
    int m_width;
    bool m_marks;
};

// The code of a number: the prefix, then the number with leading zeros to the width (all
// its digits when it has more).
QString CodeWithNumber(const QString& prefix, qint64 number, int width);

// The index through which marks are found by their head without case (one schema step).
QStringList TakenCodesSchema();
