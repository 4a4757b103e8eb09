/*
 * Builds the SMS log of one operator and deletes single messages. LoadSmsLog composes a
 * parameterised select on sm_sms with optional keyword and date conditions, and maps each row to a
 * SmsLogRow. SmsStateText turns each row's billstate and sendtimes into its display text.
 * DeleteSmsMessage removes one row through the shared delete helper.
 */
#include "SmsLogQueries.h"

#include "core/SharedSql.h"
#include "platform/db/Query.h"
#include "platform/db/SqlPieces.h"
#include "platform/db/ResultRow.h"
#include "platform/sys/Clock.h"

QString SmsStateText(int billstate, int sendtimes)
{
    // billstate 2 still counts as queued until the fourth attempt. With sendtimes 3 it reads as
    // queued, and with exactly 4 as failed. Any other pair, such as an unknown billstate, gives
    // the empty text.
    if (billstate == 0 || (billstate == 2 && sendtimes < 4))
        return QStringLiteral("发送队列中");
    if (billstate == 1)
        return QStringLiteral("发送成功");
    if (billstate == 2 && sendtimes == 4)
        return QStringLiteral("发送失败");
    if (billstate == 3)
        return QStringLiteral("接收短信");
    return {};
}

std::vector<SmsLogRow> LoadSmsLog(db::Connection& connection, const SmsLogFilter& filter)
{
    QString sql = QStringLiteral("select smsid,billstate,sendtimes,createdate,opname,senddate,linkman,mobile,billcode,"
                                 "content from sm_sms where opname=?");
    db::Params params{filter.operatorName};
    // The keyword adds one parenthesised OR group, so it narrows the operator condition instead of
    // widening it. The same contains-pattern is bound once for each of the four columns, in the
    // order the placeholders appear.
    if (!filter.keyword.isEmpty()) {
        sql += QStringLiteral(" and (%1 or %2 or %3 or %4)")
                   .arg(db::likeParam(QStringLiteral("billcode")), db::likeParam(QStringLiteral("content")),
                        db::likeParam(QStringLiteral("mobile")), db::likeParam(QStringLiteral("linkman")));
        const QString pattern = db::containsPattern(filter.keyword);
        params << pattern << pattern << pattern << pattern;
    }
    const QDate today = sys::now().date();
    if (filter.range == SmsLogRange::Today) {
        sql += QStringLiteral(" and ") + db::dayRangeSql(QStringLiteral("createdate"));
        params << db::dayRangeParams(today, today);
    } else if (filter.range == SmsLogRange::ThisMonth) {
        // This month reuses the day-range condition on createdate but binds the month's bounds
        // around today, instead of today twice.
        sql += QStringLiteral(" and ") + db::dayRangeSql(QStringLiteral("createdate"));
        params << db::monthRangeParams(today);
    }
    sql += QStringLiteral(" order by smsid desc");

    db::Query q(connection);
    std::vector<SmsLogRow> rows;
    q.scan(sql, params, [&rows](const db::ResultRow& f) {
        SmsLogRow r;
        r.smsid = f.toInt64(0);
        r.stateText = SmsStateText(int(f.toInt64(1)), int(f.toInt64(2)));
        r.createdate = f.text(3);
        r.opname = f.text(4);
        r.senddate = f.text(5);
        r.linkman = f.text(6);
        r.mobile = f.text(7);
        r.billcode = f.text(8);
        r.content = f.text(9);
        rows.push_back(std::move(r));
    });
    return rows;
}

bool DeleteSmsMessage(qint64 smsid)
{
    return DeleteRows(QStringLiteral("sm_sms"), QStringLiteral("smsid=?"), {smsid});
}
