#pragma once

#include "platform/db/Query.h"
#include "platform/text/TextTable.h"

#include <QDate>
#include <QString>

namespace db { class Connection; }

// The ranges of the system log window, in the order of its list.
enum class SysLogRange { Today = 0, ThisMonth = 1, All = 2 };

// A where-condition with its bound values.
struct SysLogCondition
{
    QString text;
    db::Params params;
};

SysLogCondition SysLogRangeCondition(SysLogRange range, const QDate& today);
// The keyword (taken as typed, not trimmed) in operator, time, receipt number or event, and
// the range; an empty keyword gives the range alone.
SysLogCondition SysLogSearchCondition(const QString& keyword, SysLogRange range, const QDate& today);

// The xt_log rows of the condition, newest first, as the system log list holds them: 操作员,
// 操作时间, 单据编号, 事件, then the hidden logid and billcode. Errors rise (db::DbError).
text::TextTable LoadSysLogTable(db::Connection& connection, const SysLogCondition& condition);

// Deletes one log row in its own transaction; false on failure.
bool DeleteSysLogRow(qint64 logid);
