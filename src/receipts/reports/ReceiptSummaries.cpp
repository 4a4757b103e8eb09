#include "ReceiptSummaries.h"

#include "LineTotals.h"
#include "core/ShareDM.h"

namespace {

struct HeaderKind
{
    const char* caption;
    const char* column;
};

const HeaderKind HeaderKinds[] = {{"学员姓名", "companyname"}, {"学员班级", "stuclassname"}, {"主管", "zgname"},
                                  {"会计", "kjname"},           {"收款人", "skrname"}};

int clampKind(int kind)
{
    return kind >= 0 && kind <= 5 ? kind : 0;
}

} // namespace

QStringList SummaryKindNames()
{
    return {QStringLiteral("项目汇总"), QStringLiteral("学员汇总"), QStringLiteral("班级汇总"),
            QStringLiteral("主管汇总"), QStringLiteral("会计汇总"), QStringLiteral("收款人汇总")};
}

std::vector<LineListColumn> SummaryColumns(int kind)
{
    kind = clampKind(kind);
    const LineListColumn qty{QStringLiteral("数量"), 80, true, true}, amt{QStringLiteral("金额"), 80, true, true, true};
    if (kind == 0)
        return {{QStringLiteral("项目编号"), 100}, {QStringLiteral("名称"), 120}, {QStringLiteral("规格"), 120},
                {QStringLiteral("单位"), 60}, qty, amt};
    return {{QString::fromUtf8(HeaderKinds[kind - 1].caption), 120}, qty, amt};
}

std::vector<TextRow> LoadSummaryRows(int kind, const BoundCondition& condition)
{
    kind = clampKind(kind);
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    const QString lines = QStringLiteral(" from ss_saledetail a left join ss_sale b on a.saleid=b.saleid where 1=1 ")
        + condition.sql;
    const QString quantitySum = QuantitySumSql(QStringLiteral("qty")) + QStringLiteral(" as qty");
    QStringList keys; // the group's columns; its sums follow them
    if (kind == 0) {
        // One catalogue entry per code, so a code listed twice in aa_goods cannot count its lines twice.
        q.open(QStringLiteral("select iif(a.qty is null,0,a.qty) as by_qty,iif(a.amt is null,0,a.amt) as by_amt,"
                              "a.tablecode,b.name,b.goodsmodal,b.unit_name from (select a.tablecode,")
                   + quantitySum + QStringLiteral(",sum(amt) as amt") + lines
                   + QStringLiteral(" group by a.tablecode) a left join aa_goods b on b.goodsid=(select min(g.goodsid) "
                                    "from aa_goods g where g.tablecode=a.tablecode) order by b.tablecode"),
               condition.params);
        keys = {QStringLiteral("tablecode"), QStringLiteral("name"), QStringLiteral("goodsmodal"),
                QStringLiteral("unit_name")};
    } else {
        const QString column = QString::fromLatin1(HeaderKinds[kind - 1].column);
        q.open(QStringLiteral("select iif(a.qty is null,0,a.qty) as by_qty,iif(a.amt is null,0,a.amt) as by_amt,a.%1 "
                              "from (select b.%1,")
                       .arg(column)
                   + quantitySum + QStringLiteral(",sum(amt) as amt") + lines + QStringLiteral(" group by b.%1) a").arg(column),
               condition.params);
        keys = {column};
    }
    std::vector<TextRow> rows;
    for (; !q.eof(); q.next()) {
        TextRow row;
        for (const QString& f : keys)
            row.cells << q.asString(f);
        row.cells << QuantitySumText(q.asDouble(QStringLiteral("by_qty")))
                  << MoneySumText(q.asDouble(QStringLiteral("by_amt")));
        // A marker before the group key: a group with an empty key is still a group, not the totals row.
        row.hidden << QStringLiteral("g") << row.cells.first();
        rows.push_back(row);
    }
    q.close();
    return WithTotalsRow(std::move(rows), SummaryColumns(kind));
}
