#include "ReceiptQueries.h"

#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlPieces.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/db/ResultRow.h"
#include "platform/text/DateText.h"
#include "platform/text/ShownDates.h"
#include "platform/text/NumberText.h"

#include <QDebug>
#include <cmath>

namespace {

const QString Today = QStringLiteral("今日业务");
const QString ThisMonth = QStringLiteral("本月业务");

// Dates in the lists read "yyyy-mm-dd" whatever time a stored value carries.
QString dateCell(const db::Query& q, const QString& field)
{
    const QString value = q.asString(field);
    const QDate date = text::parseDate(value.left(10));
    return date.isValid() ? text::dateText(date) : value;
}

TextRow receiptRow(const db::Query& q)
{
    TextRow row;
    row.cells << q.asString(QStringLiteral("billcode")) << dateCell(q, QStringLiteral("billdate"));
    for (const char* field : {"opname", "companyname", "sex", "stuclassname", "linkman", "phone", "adr", "zgname",
                              "kjname", "skrname", "skfsname", "totalamt", "cnamt", "remark", "smsqty", "printqty"})
        row.cells << q.asString(QString::fromLatin1(field));
    row.hidden << QString::number(q.asInt64(QStringLiteral("saleid"))) << q.asString(QStringLiteral("billcode"))
               << QString::number(q.asInt(QStringLiteral("billtype")));
    return row;
}

QString lineField(ReceiptSearchField field)
{
    switch (field) {
    case ReceiptSearchField::ItemCode: return QStringLiteral("b.tablecode");
    case ReceiptSearchField::ItemName: return QStringLiteral("b.name");
    case ReceiptSearchField::ItemRemark: return QStringLiteral("b.remark");
    default: return {};
    }
}

QString headerField(ReceiptSearchField field)
{
    static const char* const names[] = {"billcode", "billdate", "opname", "companyname", "stuclassname", "linkman",
                                        "phone", "adr", "zgname", "kjname", "skrname", "skfsname", "totalamt",
                                        "remark"};
    const int i = int(field);
    return i >= 0 && i < int(std::size(names)) ? QStringLiteral("a.") + QString::fromLatin1(names[i]) : QString();
}

} // namespace

QStringList ReceiptSearchFieldNames()
{
    return {QStringLiteral("按单据编号查询"), QStringLiteral("按开单日期查询"), QStringLiteral("按开单人查询"),
            QStringLiteral("按学员姓名查询"), QStringLiteral("按学员班级查询"), QStringLiteral("按联系人查询"),
            QStringLiteral("按联系电话查询"), QStringLiteral("按地址查询"),     QStringLiteral("按主管查询"),
            QStringLiteral("按会计查询"),     QStringLiteral("按收款人查询"),   QStringLiteral("按收款方式查询"),
            QStringLiteral("按总金额查询"),   QStringLiteral("按备注查询"),     QStringLiteral("按项目编号查询"),
            QStringLiteral("按项目名称查询"), QStringLiteral("按项目备注查询"), QStringLiteral("显示全部")};
}

QStringList ReceiptRangeNames()
{
    return {Today, ThisMonth, QStringLiteral("全部业务")};
}

BoundCondition ReceiptRangeCondition(const QString& range)
{
    BoundCondition c;
    const QDate today = sys::today();
    if (range == Today)
        c.append(QLatin1Char(' ') + db::dayRangeSql(QStringLiteral("a.billdate")), db::dayRangeParams(today, today));
    else if (range == ThisMonth)
        c.append(QLatin1Char(' ') + db::dayRangeSql(QStringLiteral("a.billdate")), db::monthRangeParams(today));
    else
        c.append(QStringLiteral(" a.saleid>0"));
    return c;
}

KeywordOutcome ReceiptKeywordCondition(int fieldIndex, const QString& keyword, const QString& range)
{
    KeywordOutcome out;
    const auto field = ReceiptSearchField(fieldIndex);
    if (keyword.isEmpty()) {
        out.condition.append(QStringLiteral(" 1=1"));
    } else if (field == ReceiptSearchField::ShowAll || fieldIndex < 0 || fieldIndex > int(ReceiptSearchField::ShowAll)) {
        out.status = KeywordOutcome::Unchanged;
        return out;
    } else if (field == ReceiptSearchField::Total) {
        const std::optional<double> total = text::parseNumber(keyword);
        if (!total || !std::isfinite(*total)) {
            out.status = KeywordOutcome::NotANumber;
            return out;
        }
        out.condition.append(QStringLiteral(" round(a.totalamt,6)=round(?,6)"), {*total});
    } else if (!lineField(field).isEmpty()) {
        out.condition.append(QStringLiteral(" exists (select 1 from ss_saledetail b where a.saleid=b.saleid and (")
                                 + LikePiece(lineField(field)).trimmed() + QStringLiteral("))"),
                             {db::containsPattern(keyword)});
    } else {
        out.condition.append(QStringLiteral(" (") + LikePiece(headerField(field)).trimmed() + QStringLiteral(")"),
                             {db::containsPattern(keyword)});
    }
    const BoundCondition r = ReceiptRangeCondition(range);
    out.condition.append(QStringLiteral(" and") + r.sql, r.params);
    return out;
}

text::TextTable LoadReceiptRows(const BoundCondition& condition)
{
    text::TextTable rows;
    QString scratch;
    // The columns of receiptRow(), in its order, then the hidden saleid and billtype.
    ShareDM1->ShareQuery1.scan(
        QStringLiteral("select a.billcode,a.billdate,a.opname,a.companyname,a.sex,a.stuclassname,a.linkman,a.phone,"
                       "a.adr,a.zgname,a.kjname,a.skrname,a.skfsname,a.totalamt,a.cnamt,a.remark,a.smsqty,a.printqty,"
                       "a.saleid,a.billtype from ss_sale a where 1=1 and ")
            + condition.sql + QStringLiteral(" order by a.saleid desc"),
        condition.params, [&](const db::ResultRow& r) {
            rows.addField(r.textView(0, scratch));
            rows.addField(text::shownDate(r.textView(1, scratch), scratch));
            for (int f = 2; f < 18; ++f)
                rows.addField(r.textView(f, scratch));
            rows.addField(r.toInt64(18));
            rows.addField(r.textView(0, scratch));
            rows.addField(qint64(int(r.toInt64(19))));
            rows.endRow();
        });
    return rows;
}

std::optional<TextRow> ReadReceiptRow(qint64 saleId)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select * from ss_sale where saleid=?"), {saleId});
    std::optional<TextRow> row;
    if (!q.eof())
        row = receiptRow(q);
    q.close();
    return row;
}

std::vector<TextRow> LoadReceiptLineRows(qint64 saleId)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select * from ss_saledetail where saleid=? order by saledetailid asc"), {saleId});
    std::vector<TextRow> rows;
    for (; !q.eof(); q.next()) {
        TextRow row;
        for (const char* field : {"tablecode", "name", "goodsmodal", "unit_name", "qty", "price", "amt", "remark"})
            row.cells << q.asString(QString::fromLatin1(field));
        row.hidden << QString::number(q.asInt64(QStringLiteral("saleid")))
                   << QString::number(q.asInt64(QStringLiteral("saledetailid")));
        rows.push_back(row);
    }
    q.close();
    return rows;
}

int ReceiptPrintQty(qint64 saleId)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select printqty from ss_sale where saleid=?"), {saleId});
    const int qty = q.eof() ? 0 : q.asInt(QStringLiteral("printqty"));
    q.close();
    return qty;
}

bool DeleteReceipt(qint64 saleId, const QString& billCode)
{
    try {
        db::Transaction tx(ShareDM1->ShareConn);
        WriteOpLog(false, QStringLiteral("【删除】单据"), billCode, saleId, 1);
        ShareDM1->ShareUpdate1.execute(QStringLiteral("delete from ss_sale where saleid=?"), {saleId});
        ShareDM1->ShareUpdate1.execute(QStringLiteral("delete from ss_saledetail where saleid=?"), {saleId});
        tx.commit();
        return true;
    } catch (const db::DbError& e) {
        qWarning() << "receipt not deleted:" << saleId << e.what();
        return false;
    }
}

std::vector<TextRow> LoadBillOpLogRows(qint64 billId, int logFlag)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select opname,opdate,opcontent from xt_log where billid=? and logflag=? order by logid asc"),
           {billId, logFlag});
    std::vector<TextRow> rows;
    for (; !q.eof(); q.next())
        rows.push_back({{q.asString(QStringLiteral("opname")), q.asString(QStringLiteral("opdate")),
                         q.asString(QStringLiteral("opcontent"))},
                        {}});
    q.close();
    return rows;
}
