#include "SysLogQueries.h"

#include "core/SharedSql.h"
#include "platform/db/SqlPieces.h"
#include "platform/db/ResultRow.h"
#include "platform/text/ShownDates.h"

SysLogCondition SysLogRangeCondition(SysLogRange range, const QDate& today)
{
    switch (range) {
    case SysLogRange::Today:
        return {db::dayRangeSql(QStringLiteral("opdate")), db::dayRangeParams(today, today)};
    case SysLogRange::ThisMonth:
        return {db::dayRangeSql(QStringLiteral("opdate")), db::monthRangeParams(today)};
    case SysLogRange::All:
        break;
    }
    return {QStringLiteral("logid>0"), {}};
}

SysLogCondition SysLogSearchCondition(const QString& keyword, SysLogRange range, const QDate& today)
{
    SysLogCondition c;
    if (keyword.isEmpty()) {
        c.text = QStringLiteral("1=1");
    } else {
        c.text = QStringLiteral("(%1 or %2 or %3 or %4)")
                     .arg(db::likeParam(QStringLiteral("billcode")), db::likeParam(QStringLiteral("opdate")),
                          db::likeParam(QStringLiteral("opcontent")), db::likeParam(QStringLiteral("opname")));
        const QString pattern = db::containsPattern(keyword);
        c.params = {pattern, pattern, pattern, pattern};
    }
    const SysLogCondition r = SysLogRangeCondition(range, today);
    c.text += QStringLiteral(" and ") + r.text;
    c.params += r.params;
    return c;
}

text::TextTable LoadSysLogTable(db::Connection& connection, const SysLogCondition& condition)
{
    text::TextTable rows;
    QString scratch;
    db::Query q(connection);
    q.scan(QStringLiteral("select opname,opdate,billcode,opcontent,logid from xt_log where 1=1 and ") + condition.text
               + QStringLiteral(" order by logid desc"),
           condition.params, [&](const db::ResultRow& r) {
               r.addTextTo(rows, 0, scratch);
               rows.addField(text::shownDateTime(r.textView(1, scratch), scratch));
               r.addTextTo(rows, 2, scratch);
               r.addTextTo(rows, 3, scratch);
               rows.addField(r.toInt64(4));
               rows.repeatField(2);
               rows.endRow();
           });
    return rows;
}

bool DeleteSysLogRow(qint64 logid)
{
    return DeleteRows(QStringLiteral("xt_log"), QStringLiteral("logid=?"), {logid});
}
