#include "ReceiptCheck.h"

#include "ReceiptLineModel.h"
#include "platform/text/NumberText.h"

namespace receipts {

std::optional<ReceiptProblem> CheckReceipt(const ReceiptDraft& draft, bool allowNegative,
                                           const std::function<QString(const QString&)>& shownCaption)
{
    using Field = ReceiptProblem::Field;
    if (draft.isModification() && draft.header.billCode.isEmpty())
        return ReceiptProblem{Field::BillCode, QStringLiteral("单据编号不能为空！"), 0, {}};
    if (draft.header.companyName.isEmpty())
        return ReceiptProblem{Field::Company,
                              draft.isSimple() ? QStringLiteral("交款单位不能为空！") : QStringLiteral("学员姓名不能为空！"),
                              0, {}};
    if (draft.isSimple()) {
        if (draft.simpleItemName.isEmpty())
            return ReceiptProblem{Field::Goods, QStringLiteral("收费项目不能为空！"), 0, {}};
        return std::nullopt;
    }

    auto shown = [&](const QString& c) { return shownCaption ? shownCaption(c) : c; };
    auto lineProblem = [&](int line, const QString& c, const QString& what) {
        return ReceiptProblem{Field::LineCell,
                              QStringLiteral("第%1行，%2%3").arg(line).arg(shown(c), what), line, c};
    };
    bool any = false;
    for (size_t i = 0; i < draft.lines.size(); ++i) {
        const ReceiptLine& l = draft.lines[i];
        if (l.isBlank())
            continue;
        any = true;
        const int line = int(i) + 1;
        const std::pair<QString, const QString*> cells[] = {
            {caption::Qty, &l.qty}, {caption::Price, &l.price}, {caption::Amount, &l.amount}};
        for (const auto& [c, value] : cells)
            if (value->isEmpty())
                return lineProblem(line, c, QStringLiteral("不能为空！"));
        // Converted whether or not negatives are allowed: the save binds them as numbers.
        for (const auto& [c, value] : cells)
            if (!text::parseNumber(*value))
                return lineProblem(line, c, QStringLiteral("不是有效的数字！"));
        if (!allowNegative)
            for (const auto& [c, value] : cells)
                if (*text::parseNumber(*value) < 0)
                    return lineProblem(line, c, QStringLiteral("不能为负！"));
    }
    if (!any)
        return ReceiptProblem{Field::None, QStringLiteral("收费项目不能为空！"), 0, {}};
    return std::nullopt;
}

} // namespace receipts
