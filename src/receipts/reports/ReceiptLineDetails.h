#pragma once

#include "BoundCondition.h"
#include "LineListColumn.h"
#include "TextRow.h"

#include <vector>

// The 22 columns of the line detail list.
std::vector<LineListColumn> LineDetailColumns();

// Every line meeting the condition (LineListCondition) with its receipt's header, ordered
// by receipt number and item code, closed by the totals row. The hidden value of a line is
// the receipt id it belongs to. Errors rise (db::DbError).
std::vector<TextRow> LoadLineDetailRows(const BoundCondition& condition);
