#include "SmsBatch.h"

#include "SmsQueue.h"
#include "SmsTemplate.h"
#include "core/ProgramState.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

namespace {
const int ReceiptBatch = 4;
const int ReminderTemplate = 4;
} // namespace

QString SmsBatchTemplate(int referBillType)
{
    return GetSmsTemplate(referBillType == ReceiptBatch ? State().SmsDefaultTemplate : ReminderTemplate);
}

std::optional<SmsBatchRow> PrepareSmsBatchRow(db::Connection& connection, int referBillType, qint64 id,
                                              const QString& templateText, QString* noMobile)
{
    const bool receipt = referBillType == ReceiptBatch;
    db::Query q(connection);
    if (receipt)
        q.open(QStringLiteral("select smsqty,companyname,sex,stuclassname,linkman,phone,billcode,saleid "
                              "from ss_sale where saleid=?"),
               {id});
    else
        q.open(QStringLiteral("select jf_smsqty,name,sex,stuclass_name,linkman,phone,tablecode,companyid "
                              "from aa_company where companyid=?"),
               {id});
    if (q.eof())
        return std::nullopt;
    SmsBatchRow row;
    row.mobile = NormalizeMobile(q.asString(QStringLiteral("phone")));
    row.code = q.asString(receipt ? QStringLiteral("billcode") : QStringLiteral("tablecode"));
    row.name = q.asString(receipt ? QStringLiteral("companyname") : QStringLiteral("name"));
    if (row.mobile.isEmpty()) {
        if (noMobile)
            *noMobile = row.code + QLatin1Char(' ') + row.name;
        return std::nullopt;
    }
    row.sentCount = q.asString(receipt ? QStringLiteral("smsqty") : QStringLiteral("jf_smsqty"));
    row.sex = q.asString(QStringLiteral("sex"));
    row.className = q.asString(receipt ? QStringLiteral("stuclassname") : QStringLiteral("stuclass_name"));
    row.linkman = q.asString(QStringLiteral("linkman"));
    row.id = id;
    row.content = FillSmsTemplate(connection, receipt ? 1 : 6, id, templateText) + State().SmsSignature;
    if (row.content.isEmpty())
        return std::nullopt;
    return row;
}

void QueueSmsBatch(db::Connection& connection, const std::vector<SmsBatchRow>& rows, int referBillType,
                   const std::function<void()>& step)
{
    SmsQueueRow queued;
    queued.opname = State().CurOperatorName;
    queued.createdate = text::dateTimeText(sys::now());
    queued.referbilltype = referBillType;
    db::Transaction tx(connection);
    for (const SmsBatchRow& r : rows) {
        queued.content = r.content;
        queued.mobile = r.mobile;
        queued.linkman = r.linkman;
        queued.billcode = r.code;
        queued.referbillid = r.id;
        InsertSmsQueueRow(connection, queued);
        if (step)
            step();
    }
    tx.commit();
}
