#pragma once

#include <QString>

namespace db { class Connection; }

// One sm_sms row as every writer queues it (billstate 0, sendtimes 0, billtype 0).
struct SmsQueueRow
{
    QString opname;
    QString createdate; // "yyyy-mm-dd hh:mm:ss"
    QString content;
    QString mobile;
    QString linkman;
    QString billcode;
    int referbilltype = 0;
    qint64 referbillid = 0;
};

// The one queue insert, with the key drawn from xt_tablekey inside the same transaction
// (a savepoint when the caller has one open). A free message (origin 5) refers to itself
// when referbillid is 0. Returns the new smsid; errors rise (db::DbError).
qint64 InsertSmsQueueRow(db::Connection& connection, const SmsQueueRow& row);

// Queues the notice about one receipt when SMS is on and an account and password are set;
// the origin code is SmsSendType. Reports nothing and never raises.
void QueueReceiptSms(qint64 saleid, const QString& billcode);
void QueueReceiptSms(db::Connection& connection, qint64 saleid, const QString& billcode);
