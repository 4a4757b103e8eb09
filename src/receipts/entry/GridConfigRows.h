#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace db { class Connection; }

namespace receipts {

// One row of the column configuration dialog, every cell as typed.
struct GridConfigRow
{
    QString defaultCaption;
    QString caption;
    QString width;
    QString place;
};

// The entry grid's layout rows by colno, recid. Errors rise.
std::vector<GridConfigRow> LoadGridConfigRows(db::Connection& connection);

// The first refusal of the rows in order ("保存失败！列名(编号)的列宽必须为大于0的整数！", …).
std::optional<QString> CheckGridConfigRows(const std::vector<GridConfigRow>& rows);

// Writes every row in one transaction; false (nothing written) on any failure.
bool SaveGridConfigRows(db::Connection& connection, const std::vector<GridConfigRow>& rows);

// Every grid layout back to its built-in captions, widths and places. Errors rise.
void RestoreGridConfig(db::Connection& connection);

} // namespace receipts
