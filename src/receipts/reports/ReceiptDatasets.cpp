#include "ReceiptDatasets.h"

#include "core/ReportFunctions.h"
#include "core/ShareDM.h"
#include "platform/db/Query.h"
#include "platform/text/NumberText.h"

#include <QRegularExpression>

QString ReceiptHeaderFieldList()
{
    return QStringLiteral(
        "billdate as 收款日期,billcode as 单据编号,opname as 开单人,companyname as 学员姓名,"
        "substr(billdate,1,4) as 年,substr(billdate,6,2) as 月,substr(billdate,9,2) as 日,"
        "zgname as 主管,kjname as 会计,skrname as 收款人,skfsname as 收款方式,totalamt as 总金额,cnamt as 大写人民币,"
        "printqty as 打印次数,qw1 as 千万,bw1 as 百万,sw1 as 十万,w1 as 万,q1 as 千,b1 as 百,s1 as 十,y1 as 元,"
        "j1 as 角,f1 as 分,linkman as 联系人,phone as 联系电话,adr as 地址,remark as 备注,content as 收据内容,"
        "case when totalamt=0 then '' else totalamt end as 空金额,sex as 性别,stuclassname as 学员班级");
}

QString ReceiptLineFieldList()
{
    return QStringLiteral(
        "tablecode as 编号,name as 名称,goodsmodal as 规格,unit_name as 单位,price as 单价,"
        "amt as 金额,remark as 备注,qw1 as 千万,bw1 as 百万,sw1 as 十万,w1 as 万,q1 as 千,b1 as 百,s1 as 十,y1 as 元,"
        "j1 as 角,f1 as 分,qty as 数量");
}

report::ReportDataset DatasetFromQuery(const QString& name, db::Query& query)
{
    QStringList fields;
    for (int i = 0; i < query.fieldCount(); ++i)
        fields << query.fieldName(i);
    report::ReportDataset ds(name, fields);
    // A receipt date at midnight is a date without a time: it shows as the date alone.
    static const QRegularExpression midnight(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) 00:00:00$"));
    for (query.first(); !query.eof(); query.next()) {
        QVariantList row;
        for (int i = 0; i < query.fieldCount(); ++i) {
            QVariant v = query.value(i);
            if (v.typeId() == QMetaType::QString) {
                const auto m = midnight.match(v.toString());
                if (m.hasMatch())
                    v = m.captured(1);
            }
            row << v;
        }
        ds.addRow(row);
    }
    return ds;
}

namespace {

// Receipts stored before amounts were kept to the fen may hold 12.345: they print as the
// amount to the fen, with the capital figures of that amount, so one receipt tells one
// amount (the digit boxes were always rounded). Amounts on the fen pass unchanged.
report::ReportDataset amountsToTheFen(const report::ReportDataset& ds, const QStringList& amountFields,
                                      const QString& capitalField)
{
    QList<int> amounts;
    for (const QString& field : amountFields)
        if (const int i = ds.fieldIndex(field); i >= 0)
            amounts << i;
    const int capital = capitalField.isEmpty() || !HasReportFunction(QStringLiteral("AmtToCN"))
                            ? -1
                            : ds.fieldIndex(capitalField);
    report::ReportDataset out(ds.name(), ds.fields());
    for (int r = 0; r < ds.rowCount(); ++r) {
        QVariantList row;
        for (const QString& f : ds.fields())
            row << ds.value(r, f);
        for (const int i : amounts) {
            if (row[i].typeId() != QMetaType::Double)
                continue;
            const double stored = row[i].toDouble();
            const double amount = text::roundedNumber(stored, 2);
            if (amount == stored)
                continue;
            row[i] = amount;
            if (capital >= 0)
                row[capital] = CallReportFunction(QStringLiteral("AmtToCN"), {amount}).toString();
        }
        out.addRow(row);
    }
    return out;
}

} // namespace

void OpenReceiptDatasets(qint64 saleId, report::ReportDataset& header, report::ReportDataset& lines)
{
    OpenReceiptDatasets(ShareDM1->PrintQuery1, ShareDM1->PrintQuery2, saleId, header, lines);
}

void OpenReceiptDatasets(db::Query& q1, db::Query& q2, qint64 saleId, report::ReportDataset& header,
                         report::ReportDataset& lines)
{
    q1.close();
    q1.open(QStringLiteral("select ") + ReceiptHeaderFieldList()
                + QStringLiteral(" from ss_sale where saleid=? order by saleid asc"),
            {saleId});
    q2.close();
    q2.open(QStringLiteral("select ") + ReceiptLineFieldList()
                + QStringLiteral(" from ss_saledetail where saleid=? order by saledetailid asc"),
            {saleId});
    header = amountsToTheFen(DatasetFromQuery(QStringLiteral("frxDBDataset1"), q1),
                             {QStringLiteral("总金额"), QStringLiteral("空金额")}, QStringLiteral("大写人民币"));
    lines = amountsToTheFen(DatasetFromQuery(QStringLiteral("frxDBDataset2"), q2), {QStringLiteral("金额")}, QString());
}
