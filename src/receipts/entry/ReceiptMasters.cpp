#include "ReceiptMasters.h"

#include "core/BillCode.h"
#include "core/SharedSql.h"
#include "platform/db/DbError.h"
#include "platform/text/MnemonicCode.h"
#include "platform/text/NumberText.h"

namespace receipts {

namespace {

QVariant textValue(const QString& s)
{
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

} // namespace

ReceiptMasters::ReceiptMasters(db::Connection& connection)
    : m_connection(connection), m_lookup(connection), m_insert(connection)
{
}

bool ReceiptMasters::exists(const QString& sql, const db::Params& params)
{
    m_lookup.open(sql, params);
    return m_lookup.asInt(QStringLiteral("iCnt")) > 0;
}

bool ReceiptMasters::ensureStudent(const ReceiptHeader& h)
{
    if (exists(QStringLiteral("select count(companyid) as iCnt from aa_company where name=? "
                              "and ifnull(sex,'')=? collate nocase and ifnull(stuclass_name,'')=? collate nocase "
                              "and useflag=0"),
               {textValue(h.companyName), textValue(h.sex), textValue(h.className)}))
        return false;
    const qint64 key = NextTableKey(m_connection, QStringLiteral("aa_company"));
    const QString code = NextBillCode(m_connection, 2);
    m_insert.execute(QStringLiteral("insert into aa_company(tablecode,name,namecode,sex,stuclass_name,linkman,phone,adr,companyid)"
                                    "values(?,?,?,?,?,?,?,?,?)"),
                     {textValue(code), textValue(h.companyName), textValue(GetMnemonicCode(h.companyName)),
                      textValue(h.sex), textValue(h.className), textValue(h.linkman), textValue(h.phone),
                      textValue(h.address), key});
    return true;
}

void ReceiptMasters::ensureNamed(const QString& table, const QString& keyColumn, const QString& name)
{
    // Table and key names are the fixed ones below, never user text.
    if (exists(QStringLiteral("select count(%1) as iCnt from %2 where name=?").arg(keyColumn, table), {textValue(name)}))
        return;
    const qint64 key = NextTableKey(m_connection, table);
    m_insert.execute(QStringLiteral("insert into %1(name,namecode,%2)values(?,?,?)").arg(table, keyColumn),
                     {textValue(name), textValue(GetMnemonicCode(name)), key});
}

void ReceiptMasters::ensureClass(const QString& name)
{
    ensureNamed(QStringLiteral("aa_stuclass"), QStringLiteral("stuclassid"), name);
}

void ReceiptMasters::ensurePaymentMethod(const QString& name)
{
    ensureNamed(QStringLiteral("aa_chargetype"), QStringLiteral("chargetypeid"), name);
}

void ReceiptMasters::ensureRemark(const QString& name)
{
    ensureNamed(QStringLiteral("aa_remark"), QStringLiteral("remarkid"), name);
}

QString ReceiptMasters::ensureSimpleItem(const QString& name, double total)
{
    m_lookup.open(QStringLiteral("select tablecode from aa_goods where name=? order by goodsid limit 1"), {textValue(name)});
    if (!m_lookup.eof())
        return m_lookup.asString(QStringLiteral("tablecode"));
    const qint64 key = NextTableKey(m_connection, QStringLiteral("aa_goods"));
    const QString code = NextBillCode(m_connection, 1);
    m_insert.execute(QStringLiteral("insert into aa_goods(tablecode,name,namecode,price,goodsid)values(?,?,?,?,?)"),
                     {textValue(code), textValue(name), textValue(GetMnemonicCode(name)), total, key});
    return code;
}

void ReceiptMasters::ensureLineMasters(const ReceiptLine& line, bool withUnitAndRemark)
{
    if (!exists(QStringLiteral("select count(goodsid) as iCnt from aa_goods where tablecode=?"), {textValue(line.code)})) {
        const auto price = text::parseNumber(line.price);
        if (!price)
            throw db::DbError(QStringLiteral("单价不是有效的数字：%1").arg(line.price));
        const qint64 key = NextTableKey(m_connection, QStringLiteral("aa_goods"));
        m_insert.execute(QStringLiteral("insert into aa_goods(tablecode,name,namecode,goodsmodal,unit_name,price,goodsid)"
                                        "values(?,?,?,?,?,?,?)"),
                         {textValue(line.code), textValue(line.name), textValue(GetMnemonicCode(line.name)),
                          textValue(line.goodsModal), textValue(line.unit), *price, key});
    }
    if (!withUnitAndRemark)
        return;
    if (!line.unit.isEmpty())
        ensureNamed(QStringLiteral("aa_unit"), QStringLiteral("unitid"), line.unit);
    if (!line.remark.isEmpty())
        ensureRemark(line.remark);
}

} // namespace receipts
