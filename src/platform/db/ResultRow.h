#pragma once

#include <QString>
#include <QStringView>

namespace text {
class TextTable;
}

struct sqlite3_stmt;

namespace db {

// The current row of a statement being stepped, read by column index with the same
// conversions as Query's getters. Valid only inside the call that hands it out.
class ResultRow
{
public:
    explicit ResultRow(sqlite3_stmt* stmt) : m_stmt(stmt) {}

    int count() const;
    bool isNull(int column) const;
    bool isNumber(int column) const; // stored as an integer or a real
    QString text(int column) const;
    // The column as text without an allocation where the value is stored as text; other
    // values are formatted into `scratch`. The view lasts until the next column read.
    QStringView textView(int column, QString& scratch) const;
    // The column as textView() gives it, added as the next field of `rows` (stored text is
    // decoded straight into the table).
    void addTextTo(text::TextTable& rows, int column, QString& scratch) const;
    qint64 toInt64(int column) const;
    // The column as a number the way the lists add up cells: NULL and unreadable text are 0.
    double number(int column) const;

private:
    sqlite3_stmt* m_stmt;
};

} // namespace db
