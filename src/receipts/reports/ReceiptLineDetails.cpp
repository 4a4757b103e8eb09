#include "ReceiptLineDetails.h"

#include "LineTotals.h"
#include "core/ShareDM.h"
#include "platform/text/DateText.h"

std::vector<LineListColumn> LineDetailColumns()
{
    return {{QStringLiteral("单据编号"), 120}, {QStringLiteral("开单日期"), 85},  {QStringLiteral("开单人"), 80},
            {QStringLiteral("学员姓名"), 100}, {QStringLiteral("性别"), 50},      {QStringLiteral("学员班级"), 100},
            {QStringLiteral("联系人"), 80},    {QStringLiteral("联系电话"), 100}, {QStringLiteral("地址"), 100},
            {QStringLiteral("主管"), 80},      {QStringLiteral("会计"), 80},      {QStringLiteral("收款人"), 80},
            {QStringLiteral("收款方式"), 80},  {QStringLiteral("单据备注"), 120}, {QStringLiteral("项目编号"), 120},
            {QStringLiteral("名称"), 120},     {QStringLiteral("规格"), 120},     {QStringLiteral("单位"), 40},
            {QStringLiteral("数量"), 80, true, true}, {QStringLiteral("单价"), 80, true},
            {QStringLiteral("金额"), 80, true, true}, {QStringLiteral("明细备注"), 100}};
}

std::vector<TextRow> LoadLineDetailRows(const BoundCondition& condition)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    // The two tables share column names: every field is named on its own.
    q.open(QStringLiteral("select b.billcode,b.billdate,b.opname,b.companyname,b.sex,b.stuclassname,b.linkman,b.phone,"
                          "b.adr,b.zgname,b.kjname,b.skrname,b.skfsname,b.remark as header_remark,a.tablecode,a.name,"
                          "a.goodsmodal,a.unit_name,a.qty,a.price,a.amt,a.remark as line_remark,a.saleid as line_saleid "
                          "from ss_saledetail a left join ss_sale b on a.saleid=b.saleid where 1=1 ")
               + condition.sql + QStringLiteral(" order by b.billcode,a.tablecode"),
           condition.params);
    std::vector<TextRow> rows;
    rows.reserve(size_t(q.recordCount()));
    for (; !q.eof(); q.next()) {
        TextRow row;
        for (int f = 0; f < 22; ++f)
            row.cells << q.asString(q.fieldName(f));
        const QDate date = text::parseDate(row.cells[1].left(10));
        if (date.isValid())
            row.cells[1] = text::dateText(date);
        // The owner id, never empty, so a line of a vanished receipt is not taken for the totals row.
        row.hidden << QString::number(q.asInt(QStringLiteral("line_saleid")));
        rows.push_back(row);
    }
    q.close();
    return WithTotalsRow(std::move(rows), LineDetailColumns());
}
