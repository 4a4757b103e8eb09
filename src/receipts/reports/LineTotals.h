#pragma once

#include "LineListColumn.h"
#include "TextRow.h"
#include "platform/text/TextTable.h"

#include <cmath>
#include <vector>

// A sum of stored amounts as the lists show it: to the fen, so that adding up many lines
// leaves no floating-point residue ("7", not "7.00000000000001").
QString MoneySumText(double sum);

// Quantities are summed and shown to six decimals, the precision the amount formula works
// to (30 × 0.1 → "3", 100 × 0.07 → "7", not "7.00000000000001").
inline constexpr int QuantityDecimals = 6;
QString QuantitySumText(double sum);
// The SQL sum of a quantity column in whole millionths: whole numbers add up exactly in a
// double, however many lines a group holds (1,000,000 × 0.1 → 100000).
QString QuantitySumSql(const QString& column);

// A running sum of a list column, kept like QuantitySumSql in whole millionths.
class ColumnSum
{
public:
    void add(double value) { m_millionths += std::round(value * 1e6); }
    double value() const { return m_millionths / 1e6; }

private:
    double m_millionths = 0;
};

// The totals row that closes the line detail and summary lists: "-" under every column
// but the summed ones, which hold the sum of the rows; its hidden value is empty.
// No row for an empty list.
std::vector<TextRow> WithTotalsRow(std::vector<TextRow> rows, const std::vector<LineListColumn>& columns);
// The same row for rows held in a table, with the sums of the summed columns already added
// up (`sums` by column index).
void AppendTotalsRow(text::TextTable& rows, const std::vector<LineListColumn>& columns, const std::vector<ColumnSum>& sums);
