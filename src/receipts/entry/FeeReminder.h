#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db { class Connection; }

namespace receipts {

// One student of the fee-reminder list: the sixteen visible cells (应交费日期 … 备注) and
// the hidden values.
struct FeeReminderRow
{
    QStringList cells;
    qint64 companyId = 0;
    QString code;
    bool left = false; // useflag
};

inline constexpr int FeeReminderDaysColumn = 13; // 天数/日期, the one numeric column

// Students still attending whose next due date is set and lies from today up to
// daysAhead days on, or is past, earliest first. Errors rise.
std::vector<FeeReminderRow> LoadFeeReminderRows(db::Connection& connection, int daysAhead);

// The numeric order of 天数/日期: a cell that is no number counts as 0; differences under
// 0.0001 are equal. -1, 0 or 1.
int CompareReminderNumbers(const QString& a, const QString& b);

} // namespace receipts
