#pragma once

#include "ReceiptDraft.h"

#include <QString>
#include <functional>
#include <optional>

namespace receipts {

// Why a receipt cannot be saved, with the field the window puts the focus in.
struct ReceiptProblem
{
    enum class Field { None, BillCode, Company, Goods, LineCell };
    Field field = Field::None;
    QString message;     // "学员姓名不能为空！", "第3行，数量不能为空！", …
    int line = 0;        // LineCell: the line (1 = first grid line)
    QString caption;     // LineCell: the default caption of the refused cell
};

// The checks before a save, in the entry's order. Itemised lines are numbered by their
// place in draft.lines, so the window passes every grid line, blank ones included.
// shownCaption maps a default caption to the grid's configured one (default: itself).
std::optional<ReceiptProblem> CheckReceipt(const ReceiptDraft& draft, bool allowNegative,
                                           const std::function<QString(const QString&)>& shownCaption = {});

} // namespace receipts
