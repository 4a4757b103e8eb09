/*
 * Records what became of a sent message. RecordSmsResult updates its sm_sms row. After a first
 * successful mark, it finds the row's origin through SmsOriginOf and has CountSmsSent bump that
 * origin's counter and write the log row. GiveUpSms closes a message whose outcome is unknown.
 */
#include "SmsRecorder.h"

#include "core/SharedSql.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

SmsOrigin SmsOriginOf(int referbilltype)
{
    // Codes 1 to 4 log in group 1, code 5 in group 2 and code 6 in group 3. Any other code gives
    // an empty text, which RecordSmsResult takes as "log nothing".
    switch (referbilltype) {
    case 1: return {QStringLiteral("【单据保存】后自动发送短信通知"), 1};
    case 2: return {QStringLiteral("【单据打印】后自动发送短信通知"), 1};
    case 3: return {QStringLiteral("【单条业务】手工发送短信通知"), 1};
    case 4: return {QStringLiteral("【批量业务】手工发送短信通知"), 1};
    case 5: return {QStringLiteral("【其它】手工发送短信通知"), 2};
    case 6: return {QStringLiteral("【批量交费提醒】手工发送短信通知"), 3};
    default: return {};
    }
}

void CountSmsSent(db::Connection& connection, int referbilltype, qint64 referbillid, const QString& billcode,
                  const QString& logText, int logGroup, const QString& operatorName)
{
    try {
        db::Transaction tx(connection);
        db::Query q(connection);
        // Codes 1 to 4 count on the ss_sale receipt, and code 6 on the aa_company row together
        // with today's date. Any other code writes only the log row.
        if (referbilltype >= 1 && referbilltype <= 4)
            q.execute(QStringLiteral("update ss_sale set smsqty=ifnull(smsqty,0)+1 where saleid=?"), {referbillid});
        else if (referbilltype == 6)
            q.execute(QStringLiteral("update aa_company set jf_smsqty=ifnull(jf_smsqty,0)+1,jf_smsdate=? "
                                     "where companyid=?"),
                      {text::dateText(sys::today()), referbillid});
        WriteOpLogAs(connection, operatorName, logText, billcode, referbillid, logGroup);
        tx.commit();
    } catch (const std::exception&) {
    }
}

void RecordSmsResult(db::Connection& connection, qint64 smsid, bool accepted)
{
    db::Transaction tx(connection);
    db::Query q(connection);
    if (!accepted) {
        // A refusal raises sendtimes by one but never past 4, the count at which SmsStateText
        // shows the message as failed. A row already marked sent is not touched.
        q.execute(QStringLiteral("update sm_sms set billstate=2,sendtimes=min(ifnull(sendtimes,0)+1,4) "
                                 "where smsid=? and billstate<>1"),
                  {smsid});
        tx.commit();
        return;
    }
    const int marked = q.execute(QStringLiteral("update sm_sms set senddate=?,billstate=1,"
                                                "sendtimes=ifnull(sendtimes,0)+1 where smsid=? and billstate<>1"),
                                 {text::dateTimeText(sys::now()), smsid});
    // Zero rows marked means the row was already sent or is gone, so a repeated accepted outcome
    // adds no second count or log row.
    if (marked > 0) {
        q.open(QStringLiteral("select referbilltype,referbillid,billcode,opname from sm_sms where smsid=?"), {smsid});
        const int referbilltype = q.asInt(QStringLiteral("referbilltype"));
        const SmsOrigin origin = SmsOriginOf(referbilltype);
        // CountSmsSent swallows its own errors inside a nested transaction, so a failed counter or
        // log row cannot undo the sent mark committed below.
        if (!origin.logText.isEmpty())
            CountSmsSent(connection, referbilltype, q.asInt64(QStringLiteral("referbillid")),
                         q.asString(QStringLiteral("billcode")), origin.logText, origin.logGroup,
                         q.asString(QStringLiteral("opname")));
    }
    tx.commit();
}

void GiveUpSms(db::Connection& connection, qint64 smsid)
{
    db::Query q(connection);
    q.execute(QStringLiteral("update sm_sms set billstate=2,sendtimes=4 where smsid=? and billstate<>1"), {smsid});
}
