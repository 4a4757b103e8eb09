#pragma once

#include "BoundCondition.h"
#include "LineListColumn.h"
#include "TextRow.h"

#include <QStringList>
#include <vector>

// 项目汇总, 学员汇总, 班级汇总, 主管汇总, 会计汇总, 收款人汇总, by index.
QStringList SummaryKindNames();
std::vector<LineListColumn> SummaryColumns(int kind);

// Quantity and amount of the lines meeting the condition (LineListCondition), grouped by
// the kind, closed by the totals row. Errors rise (db::DbError).
std::vector<TextRow> LoadSummaryRows(int kind, const BoundCondition& condition);
