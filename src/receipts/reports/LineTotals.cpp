#include "LineTotals.h"

#include "platform/text/NumberText.h"

QString MoneySumText(double sum)
{
    return text::generalNumber(text::roundedNumber(sum, 2));
}

QString QuantitySumText(double sum)
{
    return text::generalNumber(text::roundedNumber(sum, QuantityDecimals));
}

QString QuantitySumSql(const QString& column)
{
    return QStringLiteral("sum(round(%1*1000000))/1000000.0").arg(column);
}

namespace {

QString totalText(const LineListColumn& column, const ColumnSum& sum)
{
    return column.money ? MoneySumText(sum.value()) : QuantitySumText(sum.value());
}

} // namespace

void AppendTotalsRow(text::TextTable& rows, const std::vector<LineListColumn>& columns, const std::vector<ColumnSum>& sums)
{
    if (rows.rowCount() == 0)
        return;
    for (size_t c = 0; c < columns.size(); ++c)
        rows.addField(columns[c].summed ? totalText(columns[c], c < sums.size() ? sums[c] : ColumnSum()) : QStringLiteral("-"));
    rows.addField(QString());
    rows.endRow();
}

std::vector<TextRow> WithTotalsRow(std::vector<TextRow> rows, const std::vector<LineListColumn>& columns)
{
    if (rows.empty())
        return rows;
    TextRow totals;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].summed) {
            totals.cells << QStringLiteral("-");
            continue;
        }
        ColumnSum sum;
        for (const TextRow& row : rows)
            sum.add(text::parseNumber(row.cells.value(int(c))).value_or(0));
        totals.cells << totalText(columns[c], sum);
    }
    totals.hidden << QString();
    rows.push_back(totals);
    return rows;
}
