#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace db { class Connection; }

enum class SmsLogRange { Today = 0, ThisMonth = 1, All = 2 };

// The SMS log's condition: always the messages of one operator.
struct SmsLogFilter
{
    QString operatorName;
    SmsLogRange range = SmsLogRange::Today;
    QString keyword; // matched in billcode, content, mobile and linkman; empty for none
};

struct SmsLogRow
{
    QString stateText;
    QString createdate;
    QString opname;
    QString senddate;
    QString linkman;
    QString mobile;
    QString billcode;
    qint64 smsid = 0;
    QString content;
};

// "发送队列中", "发送成功", "发送失败", "接收短信" or empty.
QString SmsStateText(int billstate, int sendtimes);

// The messages that match, newest first; "today" and "this month" by the program's clock.
std::vector<SmsLogRow> LoadSmsLog(db::Connection& connection, const SmsLogFilter& filter);

// Deletes one message in its own transaction; false when it failed.
bool DeleteSmsMessage(qint64 smsid);
