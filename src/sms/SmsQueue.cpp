/*
 * Puts messages on the sm_sms queue. InsertSmsQueueRow draws the next key and inserts the row in
 * one transaction. QueueReceiptSms builds a receipt notice from the receipt's phone and the
 * default template through FillSmsTemplate, then hands it to that insert. The overload without a
 * connection uses the shared connection and does nothing when none exists.
 */
#include "SmsQueue.h"

#include "SmsTemplate.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

qint64 InsertSmsQueueRow(db::Connection& connection, const SmsQueueRow& row)
{
    db::Transaction tx(connection);
    const qint64 smsid = NextTableKey(connection, QStringLiteral("sm_sms"));
    // Origin 5 with no reference points the row at its own new key, so smsid 41 gives referbillid
    // 41. Every other row keeps the caller's referbillid, zero included.
    const qint64 referbillid = (row.referbilltype == 5 && row.referbillid == 0) ? smsid : row.referbillid;
    db::Query q(connection);
    q.execute(QStringLiteral("insert into sm_sms(opname,createdate,billstate,sendtimes,billtype,content,mobile,"
                             "linkman,billcode,referbilltype,referbillid,smsid)values(?,?,0,0,0,?,?,?,?,?,?,?)"),
              {row.opname, row.createdate, row.content, row.mobile, row.linkman, row.billcode, row.referbilltype,
               referbillid, smsid});
    tx.commit();
    return smsid;
}

void QueueReceiptSms(db::Connection& connection, qint64 saleid, const QString& billcode)
{
    const ProgramState& s = State();
    if (!s.SmsEnabled || s.SmsAccount.isEmpty() || s.SmsPassword.isEmpty())
        return;
    try {
        SmsQueueRow row;
        row.opname = s.CurOperatorName;
        row.createdate = text::dateTimeText(sys::now());
        // Kind 0 returns the receipt's normalized mobile, optionally followed by a comma and the
        // contact. It is split at the first comma so the contact may itself hold commas.
        const QString recipient = FillSmsTemplate(connection, 0, saleid, {});
        const qsizetype comma = recipient.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            row.mobile = NormalizeMobile(recipient.left(comma));
            row.linkman = recipient.mid(comma + 1);
        } else {
            row.mobile = NormalizeMobile(recipient);
        }
        if (row.mobile.isEmpty())
            return;
        // The signature is appended after filling, so it is never scanned for placeholders. The
        // content is empty only when both the filled template and the signature are empty.
        row.content = FillSmsTemplate(connection, 1, saleid, GetSmsTemplate(s.SmsDefaultTemplate)) + s.SmsSignature;
        if (row.content.isEmpty())
            return;
        row.billcode = billcode;
        row.referbilltype = s.SmsSendType;
        row.referbillid = saleid;
        InsertSmsQueueRow(connection, row);
    } catch (const std::exception&) {
        // A notice that cannot be queued never touches the receipt that was saved.
    }
}

void QueueReceiptSms(qint64 saleid, const QString& billcode)
{
    if (!ShareDM1)
        return;
    QueueReceiptSms(ShareDM1->ShareConn, saleid, billcode);
}
