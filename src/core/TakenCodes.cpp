#include "TakenCodes.h"

#include "platform/db/Query.h"

TakenCodes::TakenCodes(db::Connection& connection, const QString& table, const QString& column, int width, bool marks)
    : m_connection(connection), m_table(table), m_column(column), m_width(width), m_marks(marks)
{
}

bool TakenCodes::isTaken(const QString& prefix, qint64 number)
{
    return nextTry(prefix, number).has_value();
}

qint64 TakenCodes::firstFree(const QString& prefix, qint64 from)
{
    qint64 n = from;
    while (const std::optional<qint64> next = nextTry(prefix, n))
        n = *next;
    return n;
}

namespace {

// Whether the table holds the code (table and column put in as %1 and %2; the code bound).
const QString StoredClause = QStringLiteral("exists(select 1 from %1 where %2=? collate nocase)");
// Whether a mark of the head lies at or above the code (table, head and code bound): a mark
// stands for every code of its head up to it, in the order the database gives it.
const QString MarkedClause =
    QStringLiteral("exists(select 1 from xt_codemark where tablename=? and head=? and code>=?)");

} // namespace

std::optional<qint64> TakenCodes::nextTry(const QString& prefix, qint64 number)
{
    const QString code = CodeWithNumber(prefix, number, m_width);
    db::Query q(m_connection);
    if (!m_marks) {
        q.open(QStringLiteral("select %1 as stored").arg(StoredClause.arg(m_table, m_column)), {code});
        return q.asInt(QStringLiteral("stored")) ? std::optional<qint64>(number + 1) : std::nullopt;
    }
    const QString head = headOf(code);
    q.open(QStringLiteral("select %1 or exists(select 1 from xt_codemark where tablename=? and head=? collate nocase "
                          "and code=? collate nocase) as stored,%2 as marked")
               .arg(StoredClause.arg(m_table, m_column), MarkedClause),
           {code, m_table, head, code, m_table, head, code});
    if (q.asInt(QStringLiteral("marked")))
        return pastMark(prefix, number);
    if (q.asInt(QStringLiteral("stored")))
        return number + 1;
    return std::nullopt;
}

QString TakenCodes::headOf(const QString& code) const
{
    // The sequence is ASCII digits: the head ends m_width UTF-16 units before the end.
    return code.left(code.size() - m_width);
}

bool TakenCodes::marked(const QString& code)
{
    db::Query q(m_connection);
    q.open(QStringLiteral("select %1 as marked").arg(MarkedClause), {m_table, headOf(code), code});
    return q.asInt(QStringLiteral("marked")) != 0;
}

qint64 TakenCodes::pastMark(const QString& prefix, qint64 number)
{
    // The numbers that share a head run from a multiple of 10^width to just before the next;
    // their codes differ only in the last width digits, so they sort as the numbers do and
    // the first one above the mark is found by halving.
    qint64 last = number;
    if (m_width > 0 && m_width <= 18) {
        qint64 span = 1;
        for (int i = 0; i < m_width; ++i)
            span *= 10;
        last = (number / span + 1) * span - 1;
    }
    if (marked(CodeWithNumber(prefix, last, m_width)))
        return last + 1;
    qint64 low = number + 1;
    qint64 high = last;
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (marked(CodeWithNumber(prefix, middle, m_width)))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

QString CodeWithNumber(const QString& prefix, qint64 number, int width)
{
    const QString digits = QString::number(number);
    return digits.size() >= width ? prefix + digits : prefix + QString(width - digits.size(), QLatin1Char('0')) + digits;
}

QStringList TakenCodesSchema()
{
    return {QStringLiteral("create index if not exists ix_xt_codemark_head on xt_codemark(tablename,head collate nocase)")};
}
