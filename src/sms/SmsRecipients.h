#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db { class Connection; }

// One recipient line: a mobile number, optionally a comma and the contact's name.
struct SmsRecipient
{
    QString mobile;
    QString linkman;
};

// The valid recipients of the lines, in order. A line is split at its first comma only, so
// the contact keeps further commas; lines without a valid mobile number are left out (and
// listed in `skipped`, blank lines aside).
std::vector<SmsRecipient> ParseSmsRecipients(const QString& lines, QStringList* skipped = nullptr);

// What the SMS dialogs say once messages are queued: how many, and the recipients left out
// for want of a valid mobile number, one per line.
QString SmsQueuedMessage(int queued, const QStringList& withoutMobile);

// The recipient line of a number and a contact ("mobile" or "mobile,contact"); empty when
// the number is not a valid mobile number.
QString SmsRecipientLine(const QString& phone, const QString& linkman);

// The typed text as it is queued: trimmed, carriage returns and line feeds removed, the
// signature appended.
QString SmsMessageContent(const QString& typed, const QString& signature);

// Queues one message per recipient in one transaction, all with the same content and
// queue time. Mode 0 (free message): origin 5, each row refers to itself. Mode 1: origin 3
// about receipt saleid. Returns the number of rows queued; database errors rise with
// nothing queued.
int QueueSmsMessages(db::Connection& connection, const std::vector<SmsRecipient>& recipients, const QString& content,
                     int mode, qint64 saleid, const QString& billcode);

// The names of the ready phrases (aa_phrase), by name.
QStringList LoadSmsPhrases(db::Connection& connection);
