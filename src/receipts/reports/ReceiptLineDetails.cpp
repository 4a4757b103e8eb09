#include "ReceiptLineDetails.h"

#include "LineTotals.h"
#include "core/ShareDM.h"
#include "platform/db/ResultRow.h"
#include "platform/text/ShownDates.h"

std::vector<LineListColumn> LineDetailColumns()
{
    return {{QStringLiteral("单据编号"), 120}, {QStringLiteral("开单日期"), 85},  {QStringLiteral("开单人"), 80},
            {QStringLiteral("学员姓名"), 100}, {QStringLiteral("性别"), 50},      {QStringLiteral("学员班级"), 100},
            {QStringLiteral("联系人"), 80},    {QStringLiteral("联系电话"), 100}, {QStringLiteral("地址"), 100},
            {QStringLiteral("主管"), 80},      {QStringLiteral("会计"), 80},      {QStringLiteral("收款人"), 80},
            {QStringLiteral("收款方式"), 80},  {QStringLiteral("单据备注"), 120}, {QStringLiteral("项目编号"), 120},
            {QStringLiteral("名称"), 120},     {QStringLiteral("规格"), 120},     {QStringLiteral("单位"), 40},
            {QStringLiteral("数量"), 80, true, true}, {QStringLiteral("单价"), 80, true},
            {QStringLiteral("金额"), 80, true, true, true}, {QStringLiteral("明细备注"), 100}};
}

text::TextTable LoadLineDetailRows(const BoundCondition& condition)
{
    const std::vector<LineListColumn> columns = LineDetailColumns();
    const int shown = int(columns.size());
    std::vector<ColumnSum> sums(columns.size());
    text::TextTable rows;
    QString scratch;
    // The two tables share column names: every field is named with its table.
    ShareDM1->ShareQuery1.scan(QStringLiteral("select b.billcode,b.billdate,b.opname,b.companyname,b.sex,b.stuclassname,b.linkman,b.phone,"
                          "b.adr,b.zgname,b.kjname,b.skrname,b.skfsname,b.remark,a.tablecode,a.name,"
                          "a.goodsmodal,a.unit_name,a.qty,a.price,a.amt,a.remark,a.saleid "
                          "from ss_saledetail a left join ss_sale b on a.saleid=b.saleid where 1=1 ")
               + condition.sql + QStringLiteral(" order by b.billcode,a.tablecode"),
           condition.params, [&](const db::ResultRow& r) {
               for (int f = 0; f < shown; ++f) {
                   if (f == 1)
                       rows.addField(text::shownDate(r.textView(f, scratch), scratch));
                   else
                       rows.addField(r.textView(f, scratch));
                   if (columns[size_t(f)].summed)
                       sums[size_t(f)].add(r.number(f));
               }
               // The owner id, never empty, so a line of a vanished receipt is not taken for the totals row.
               rows.addField(r.toInt64(shown));
               rows.endRow();
           });
    AppendTotalsRow(rows, columns, sums);
    return rows;
}
