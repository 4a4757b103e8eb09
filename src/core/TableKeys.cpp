#include "TableKeys.h"

#include "platform/db/Query.h"
#include "platform/db/SqlPieces.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <vector>

namespace {

// The tables whose integer keys are drawn from xt_tablekey.
const QStringList KeyedTables = {
    QStringLiteral("aa_chargetype"), QStringLiteral("aa_company"), QStringLiteral("aa_goods"),
    QStringLiteral("aa_goodstype"),  QStringLiteral("aa_remark"),  QStringLiteral("aa_staff"),
    QStringLiteral("aa_stuclass"),   QStringLiteral("aa_unit"),    QStringLiteral("sm_sms"),
    QStringLiteral("ss_sale"),       QStringLiteral("ss_saledetail"), QStringLiteral("xt_log")};

// The table's one integer primary-key column; empty when it has none (or a missing table).
// A program table's key column never changes, and every save asks for keys: each thread
// looks a table up once (a missing table is asked again, an upgrade may create it).
QString keyColumn(db::Connection& connection, const QString& table)
{
    // One cache per thread, keyed by the lower-cased name so every spelling of a table shares one
    // entry; only found columns are stored.
    thread_local QHash<QString, QString> known;
    const QString name = table.toLower();
    if (const auto it = known.constFind(name); it != known.cend())
        return *it;
    db::Query q(connection);
    q.open(QStringLiteral("select name,type from pragma_table_info(?) where pk>0"), {table});
    // A composite key (two pk rows), no key, or a non-integer key returns empty without caching,
    // so the lookup is repeated on the next call.
    if (q.recordCount() != 1 || q.asString(QStringLiteral("type")).compare(QLatin1String("integer"), Qt::CaseInsensitive) != 0)
        return {};
    const QString column = q.asString(QStringLiteral("name"));
    known.insert(name, column);
    return column;
}

} // namespace

qint64 KeyCounterValue(const QVariant& maxkey)
{
    switch (maxkey.typeId()) {
    case QMetaType::LongLong:
        return maxkey.toLongLong();
    case QMetaType::Double: {
        const double d = maxkey.toDouble();
        // A real such as 41.6 gives 42; NaN, infinity or a magnitude of 9e18 or more gives 0,
        // which keeps llround inside the qint64 range.
        return std::isfinite(d) && std::fabs(d) < 9.0e18 ? qint64(std::llround(d)) : 0;
    }
    case QMetaType::QString: {
        bool ok = false;
        // " 17 " reads as 17; "12a" or "" fails the parse and reads as 0.
        const qint64 n = maxkey.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    default:
        // NULL, a blob and any other type read as 0, so they are repaired like a missing counter.
        return 0;
    }
}

qint64 HighestTableKey(db::Connection& connection, const QString& table)
{
    const QString column = keyColumn(connection, table);
    if (column.isEmpty())
        return 0;
    db::Query q(connection);
    // ifnull turns the NULL max of an empty table into 0; both names are quoted because they are
    // spliced into the SQL.
    q.open(QStringLiteral("select ifnull(max(%1),0) as k from %2").arg(db::quotedName(column), db::quotedName(table)));
    return q.asInt64(QStringLiteral("k"));
}

void RaiseKeyCounters(db::Connection& connection)
{
    struct Behind { QString table; qint64 highest; bool counted; };
    std::vector<Behind> behind;
    db::Query q(connection);
    for (const QString& table : KeyedTables) {
        const qint64 highest = HighestTableKey(connection, table);
        // Tables that are empty, missing or without an integer key get no counter row created or
        // changed.
        if (highest <= 0)
            continue;
        q.open(QStringLiteral("select maxkey from xt_tablekey where tablename=?"), {table});
        const bool counted = !q.eof();
        if (!counted || KeyCounterValue(q.value(QStringLiteral("maxkey"))) < highest)
            behind.push_back({table, highest, counted});
    }
    if (behind.empty())
        return;
    // The reads above run outside the transaction, so a database whose counters are all in step
    // gets no write.
    db::Transaction tx(connection);
    for (const Behind& b : behind) {
        // The guard leaves an integer counter that is already at or past the highest key
        // untouched; a text or real counter is replaced by the integer.
        if (b.counted)
            q.execute(QStringLiteral("update xt_tablekey set maxkey=? where tablename=? "
                                     "and not (typeof(maxkey)='integer' and maxkey>=?)"),
                      {b.highest, b.table, b.highest});
        else
            q.execute(QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,?)"), {b.table, b.highest});
    }
    tx.commit();
}
