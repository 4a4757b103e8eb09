#include "ResultRow.h"

#include "Query.h"
#include "platform/text/NumberText.h"
#include "platform/text/TextTable.h"

#include <QStringDecoder>
#include <sqlite3.h>

namespace db {

int ResultRow::count() const
{
    return sqlite3_column_count(m_stmt);
}

bool ResultRow::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool ResultRow::isNumber(int column) const
{
    const int type = sqlite3_column_type(m_stmt, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString ResultRow::text(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QString::number(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return text::generalNumber(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    default:
        return QString();
    }
}

QStringView ResultRow::textView(int column, QString& scratch) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT) {
        scratch = text(column);
        return scratch;
    }
    // Decoded into the reused scratch buffer: no allocation per value, and no conversion of
    // the stored UTF-8 inside SQLite.
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    static thread_local QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    if (scratch.size() < bytes)
        scratch.resize(bytes); // UTF-16 never needs more units than UTF-8 has bytes
    QChar* begin = scratch.data();
    const QChar* end = decoder.appendToBuffer(begin, QByteArrayView(utf8, bytes));
    return QStringView(begin, end - begin);
}

void ResultRow::addTextTo(text::TextTable& rows, int column, QString& scratch) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT) {
        rows.addField(textView(column, scratch));
        return;
    }
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    rows.addUtf8Field(utf8, sqlite3_column_bytes(m_stmt, column));
}

qint64 ResultRow::toInt64(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, column);
    case SQLITE_NULL:
        return 0;
    default:
        return Query::toInt64(QVariant(text(column)));
    }
}

double ResultRow::number(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_NULL:
        return 0;
    default:
        return text::parseNumber(text(column)).value_or(0);
    }
}

} // namespace db
