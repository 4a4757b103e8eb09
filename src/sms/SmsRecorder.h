#pragma once

#include <QString>

namespace db { class Connection; }

// The log text and group written after a message of an origin code (sm_sms.referbilltype)
// went out; an empty text for a code outside 1 to 6.
struct SmsOrigin
{
    QString logText;
    int logGroup = 0;
};
SmsOrigin SmsOriginOf(int referbilltype);

// Writes the outcome of one send on its sm_sms row. Accepted: sent mark (billstate 1,
// senddate, one more attempt), then the counter and log row of its origin; a failure of
// the counter or log loses them but not the sent mark. Refused: one more failed attempt
// (billstate 2, at most 4). A row already marked sent or deleted is left alone, so a
// recorded outcome that is recorded again changes nothing. Errors of the mark rise
// (db::DbError): nothing is then written.
void RecordSmsResult(db::Connection& connection, qint64 smsid, bool accepted);

// The counter and log row after a message went out, in one transaction (a savepoint
// inside the caller's). The log row names the operator who queued the message: the sender
// thread must not read the current operator. Never raises.
void CountSmsSent(db::Connection& connection, int referbilltype, qint64 referbillid, const QString& billcode,
                  const QString& logText, int logGroup, const QString& operatorName);

// A message whose outcome is unknown (the program ended while it was at the gateway): its
// attempts are used up so it is never sent again by itself; the SMS log shows it failed.
void GiveUpSms(db::Connection& connection, qint64 smsid);
