/*
 * Runs the shared SQL through ShareDM1 or a given connection. Reads open ShareQuery1. Writes go
 * through ShareUpdate1, each in its own db::Transaction, so a failure undoes only that statement
 * and comes back as false or 0. Keys come from the xt_tablekey counter, which NextTableKey checks
 * against the table's highest key before raising it. The insert and log routines draw their key in
 * the same transaction as their row, so a failed row gives its key back.
 */
#include "SharedSql.h"

#include "ProgramState.h"
#include "ShareDM.h"
#include "TableKeys.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

#include <limits>

namespace {

TShareDM1& dm()
{
    // Every routine here reaches ShareDM1 through this, so a missing connection becomes a
    // db::DbError, which runOwnStatement and InsertWithNewKey turn into false or 0.
    if (!ShareDM1)
        throw db::DbError(QStringLiteral("数据库未连接"));
    return *ShareDM1;
}

bool runOwnStatement(const QString& sql, const db::Params& params)
{
    try {
        TShareDM1& m = dm();
        db::Transaction tx(m.ShareConn);
        m.ShareUpdate1.execute(sql, params);
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

QString QuoteSqlText(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool SelectRows(const QString& table, const QString& fields, const QString& order, const QString& condition)
{
    // The condition is appended after "where 1=1" as given, so it must be empty or begin with
    // "and"; the order text must not be empty.
    dm().ShareQuery1.open(QStringLiteral("select ") + fields + QStringLiteral(" from ") + table
                          + QStringLiteral(" where 1=1 ") + condition + QStringLiteral(" order by ") + order);
    return true;
}

bool DeleteRows(const QString& table, const QString& condition, const db::Params& params)
{
    // An empty condition deletes every row of the table.
    const QString sql = condition.isEmpty()
        ? QStringLiteral("delete from ") + table
        : QStringLiteral("delete from ") + table + QStringLiteral(" where ") + condition;
    return runOwnStatement(sql, params);
}

bool UpdateRows(const QString& table, const QString& assignments, const QString& condition,
                const db::Params& params)
{
    return runOwnStatement(QStringLiteral("update ") + table + QStringLiteral(" set ") + assignments
                               + QStringLiteral(" where ") + condition,
                           params);
}

qint64 NextTableKey(db::Connection& connection, const QString& table)
{
    db::Query q(connection);
    q.open(QStringLiteral("select maxkey from xt_tablekey where tablename=?"), {table});
    const bool counted = !q.eof();
    const qint64 counter = counted ? KeyCounterValue(q.value(QStringLiteral("maxkey"))) : 0;
    // A counter missing, behind its table or no number (an older or hand-edited file) would
    // hand out a key in use: continue past the table's highest key and set the counter there.
    const qint64 last = std::max(counter, HighestTableKey(connection, table));
    // Adding one to the last 64-bit value would overflow, so a used-up key space raises instead.
    if (last == std::numeric_limits<qint64>::max())
        throw db::DbError(QStringLiteral("%1 的主键已用尽").arg(table));
    // For example, a counter of 7 in a table whose highest key is 12 gives key 13, and the counter
    // is set to 13.
    const qint64 key = last + 1;
    if (counted)
        q.execute(QStringLiteral("update xt_tablekey set maxkey=? where tablename=?"), {key, table});
    else
        q.execute(QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,?)"), {table, key});
    return key;
}

qint64 NextTableKey(const QString& table)
{
    return NextTableKey(dm().ShareConn, table);
}

qint64 InsertWithNewKey(const QString& table, const QString& fields, const QString& values, const db::Params& params)
{
    try {
        TShareDM1& m = dm();
        db::Transaction tx(m.ShareConn);
        const qint64 key = NextTableKey(m.ShareConn, table);
        db::Params all = params;
        // The key is bound last, matching the trailing ? after the caller's values, so fields must
        // name the key column last.
        all << key;
        m.ShareUpdate1.execute(QStringLiteral("insert into ") + table + QLatin1Char('(') + fields
                                   + QStringLiteral(")values(") + values + QStringLiteral(",?)"),
                               all);
        tx.commit();
        return key;
    } catch (const std::exception&) {
        // The uncommitted transaction is undone, so xt_tablekey keeps its old counter.
        return 0;
    }
}

void WriteOpLogAs(db::Connection& connection, const QString& operatorName, const QString& opcontent,
                  const QString& billcode, qint64 billid, int logflag)
{
    // A savepoint even inside the caller's transaction: a failed log row then takes its
    // key back with it and leaves the caller's statements as they were.
    try {
        db::Transaction tx(connection);
        const qint64 key = NextTableKey(connection, QStringLiteral("xt_log"));
        db::Query q(connection);
        q.execute(QStringLiteral("insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)"
                                 "values(?,?,?,?,?,?,?)"),
                  {operatorName, text::dateTimeText(sys::now()), opcontent, billcode, billid, logflag, key});
        tx.commit();
    } catch (const std::exception&) {
    }
}

// Runs in a savepoint either way, so the flag changes nothing; it stays for the callers'
// sake, which say whether they hold a transaction.
void WriteOpLog(db::Connection& connection, bool /*ownTransaction*/, const QString& opcontent,
                const QString& billcode, qint64 billid, int logflag)
{
    WriteOpLogAs(connection, State().CurOperatorName, opcontent, billcode, billid, logflag);
}

void WriteOpLog(bool ownTransaction, const QString& opcontent, const QString& billcode, qint64 billid, int logflag)
{
    // Without a connection, nothing is logged and nothing raises, unlike the routines that go
    // through dm().
    if (!ShareDM1)
        return;
    WriteOpLog(ShareDM1->ShareConn, ownTransaction, opcontent, billcode, billid, logflag);
}
