#pragma once

#include "ReceiptDraft.h"

#include <QString>
#include <QStringList>
#include <vector>

// The text itself when it reads as a number (the one strict parser), otherwise "0".
QString NumberOrZero(const QString& text);

namespace receipts {

// The default captions by which every line cell is addressed, whatever the user named
// the grid's columns.
namespace caption {
inline const QString Number = QStringLiteral("序");
inline const QString Code = QStringLiteral("编号");
inline const QString Name = QStringLiteral("名称");
inline const QString GoodsModal = QStringLiteral("规格");
inline const QString Unit = QStringLiteral("单位");
inline const QString Qty = QStringLiteral("数量");
inline const QString Price = QStringLiteral("单价");
inline const QString Amount = QStringLiteral("金额");
inline const QString Remark = QStringLiteral("备注");
} // namespace caption

// The lines of an itemised receipt (numbered from 1 like the grid's rows), with the line
// amount from AmountFormula and the totals under the grid. The grid window displays it
// and maps its columns to the default captions.
class ReceiptLineModel
{
public:
    // lineCount lines, all empty (GridRowCount - 1 in the entry frame).
    explicit ReceiptLineModel(int lineCount = 0);

    int lineCount() const { return int(m_lines.size()); }
    // Empties every line and sets their count (a new receipt).
    void reset(int lineCount);
    // Stored lines in order; the model grows beyond `minimumLines` so none is dropped.
    void load(const std::vector<ReceiptLine>& lines, int minimumLines);

    const ReceiptLine& line(int line) const;
    ReceiptLine& line(int line);
    // A cell by its default caption; an unknown caption or line reads "" and writes nothing.
    QString cell(int line, const QString& defaultCaption) const;
    void setCell(int line, const QString& defaultCaption, const QString& text);
    static QStringList lineCaptions(); // 编号 … 备注

    // Empties columns 1..8 of the line, then UpdateTotals.
    void clearLine(int line);
    // 数量 := "1" when AmountFormula contains 数量, else "0".
    void SetDefaultQuantity(int line);
    // Recomputes the amount of a coded line when the caption is 数量, 单价 or 金额 (a
    // formula error keeps the amount), then UpdateTotals.
    void RecalcLine(const QString& defaultCaption, int line);
    // Sums the amounts of the coded lines into totalText (general number form) and
    // capitalText (AmtToCN). False, with both texts unchanged, when a coded line's amount
    // does not read as a number.
    bool UpdateTotals();

    QString totalText() const { return m_total; }
    QString capitalText() const { return m_capital; }

    // Every non-blank line in order, for the save.
    std::vector<ReceiptLine> filledLines() const;

    // Formula and decimals: State().AmountFormula / AmountDecimals unless set here.
    void setFormula(const QString& formula) { m_formula = formula; m_ownFormula = true; }
    void setDecimals(int decimals) { m_decimals = decimals; m_ownDecimals = true; }

private:
    QString* cellPtr(int line, const QString& defaultCaption);
    QString formula() const;
    int decimals() const;

    std::vector<ReceiptLine> m_lines;
    QString m_total = QStringLiteral("0");
    QString m_capital;
    QString m_formula;
    int m_decimals = -1;
    bool m_ownFormula = false;
    bool m_ownDecimals = false;
};

} // namespace receipts
