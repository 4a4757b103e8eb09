/*
 * Turns typed recipients and text into queue rows. ParseSmsRecipients and SmsRecipientLine build
 * the mobile and contact pairs, SmsMessageContent shapes the text, and QueueSmsMessages writes
 * them through InsertSmsQueueRow. SmsQueuedMessage words the result for the dialogs, and
 * LoadSmsPhrases lists the ready phrases.
 */
#include "SmsRecipients.h"

#include "SmsQueue.h"
#include "SmsTemplate.h"
#include "core/ProgramState.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

#include <QRegularExpression>

std::vector<SmsRecipient> ParseSmsRecipients(const QString& lines, QStringList* skipped)
{
    std::vector<SmsRecipient> recipients;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // CRLF, CR and LF all end a line, so pasted text splits the same way whatever its line breaks.
    // For example, "13912345678,a,b" gives mobile 13912345678 and contact "a,b".
    for (const QString& line : lines.split(lineBreak)) {
        if (line.isEmpty())
            continue;
        SmsRecipient r;
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            r.mobile = NormalizeMobile(line.left(comma));
            r.linkman = line.mid(comma + 1);
        } else {
            r.mobile = NormalizeMobile(line);
        }
        // A line whose number fails goes to skipped only when it holds more than whitespace, so a
        // line of spaces is dropped silently.
        if (!r.mobile.isEmpty())
            recipients.push_back(r);
        else if (skipped && !line.trimmed().isEmpty())
            *skipped << line;
    }
    return recipients;
}

QString SmsQueuedMessage(int queued, const QStringList& withoutMobile)
{
    QString text = QStringLiteral("加入发送队列成功！共 %1 条短信。").arg(queued);
    if (!withoutMobile.isEmpty())
        text += QStringLiteral("\r\n以下 %1 个接收人没有有效的手机号码，未加入发送队列：\r\n").arg(withoutMobile.size())
                + withoutMobile.join(QStringLiteral("\r\n"));
    return text;
}

QString SmsRecipientLine(const QString& phone, const QString& linkman)
{
    const QString mobile = NormalizeMobile(phone);
    if (mobile.isEmpty() || linkman.isEmpty())
        return mobile;
    return mobile + QLatin1Char(',') + linkman;
}

QString SmsMessageContent(const QString& typed, const QString& signature)
{
    // Trimming comes before the removal, so inner breaks are deleted rather than turned into
    // spaces: "Hi\r\nthere" becomes "Hithere".
    QString content = typed.trimmed();
    content.remove(QLatin1Char('\r'));
    content.remove(QLatin1Char('\n'));
    return content + signature;
}

int QueueSmsMessages(db::Connection& connection, const std::vector<SmsRecipient>& recipients, const QString& content,
                     int mode, qint64 saleid, const QString& billcode)
{
    if (recipients.empty())
        return 0;
    SmsQueueRow row;
    row.opname = State().CurOperatorName;
    row.createdate = text::dateTimeText(sys::now());
    row.content = content;
    row.billcode = billcode;
    // Any mode other than 1 is a free message: origin 5 with referbillid 0, which
    // InsertSmsQueueRow turns into the row's own key.
    row.referbilltype = mode == 1 ? 3 : 5;
    row.referbillid = mode == 1 ? saleid : 0;
    // One transaction surrounds all inserts. Each insert's own transaction nests inside it, and a
    // throw skips the commit, so no recipient is queued.
    db::Transaction tx(connection);
    for (const SmsRecipient& r : recipients) {
        row.mobile = r.mobile;
        row.linkman = r.linkman;
        InsertSmsQueueRow(connection, row);
    }
    tx.commit();
    return int(recipients.size());
}

QStringList LoadSmsPhrases(db::Connection& connection)
{
    QStringList names;
    db::Query q(connection);
    q.open(QStringLiteral("select name from aa_phrase order by name asc"));
    for (; !q.eof(); q.next())
        names << q.asString(QStringLiteral("name"));
    return names;
}
