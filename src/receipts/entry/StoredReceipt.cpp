#include "StoredReceipt.h"

#include "platform/db/Query.h"
#include "platform/text/DateText.h"

namespace receipts {

std::optional<StoredReceipt> LoadStoredReceipt(db::Connection& connection, qint64 saleId)
{
    db::Query m(connection);
    m.open(QStringLiteral("select * from ss_sale where saleid=?"), {saleId});
    if (m.eof())
        return std::nullopt;
    StoredReceipt r;
    ReceiptDraft& d = r.draft;
    d.saleId = saleId;
    d.kind = m.asInt(QStringLiteral("billtype")) == 1 ? ReceiptDraft::Kind::Simple : ReceiptDraft::Kind::Itemised;
    auto t = [&](const char* field) { return m.asString(QString::fromLatin1(field)); };
    ReceiptHeader& h = d.header;
    h.billDate = text::parseDate(t("billdate"));
    h.billCode = t("billcode");
    h.companyName = t("companyname");
    h.sex = t("sex");
    h.className = t("stuclassname");
    h.linkman = t("linkman");
    h.phone = t("phone");
    h.address = t("adr");
    h.supervisor = t("zgname");
    h.accountant = t("kjname");
    h.payee = t("skrname");
    h.paymentMethod = t("skfsname");
    h.remark = t("remark");
    h.total = t("totalamt");
    r.capital = t("cnamt");
    r.operatorName = t("opname");

    db::Query l(connection);
    l.open(QStringLiteral("select * from ss_saledetail where saleid=? order by saledetailid asc"), {saleId});
    for (; !l.eof(); l.next()) {
        auto c = [&](const char* field) { return l.asString(QString::fromLatin1(field)); };
        d.lines.push_back({c("tablecode"), c("name"), c("goodsmodal"), c("unit_name"), c("qty"), c("price"), c("amt"),
                           c("remark")});
    }
    if (!d.lines.empty())
        d.simpleItemName = d.lines.front().name;
    return r;
}

bool ReceiptNumberTaken(db::Connection& connection, const QString& billCode)
{
    db::Query q(connection);
    q.open(QStringLiteral("select count(saleid) as iCnt from ss_sale where billcode=?"), {billCode});
    return !q.eof() && q.asInt(QStringLiteral("iCnt")) != 0;
}

} // namespace receipts
