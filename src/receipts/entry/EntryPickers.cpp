#include "EntryPickers.h"

#include "platform/db/Query.h"
#include "platform/db/SqlPieces.h"

namespace receipts {

namespace {

std::vector<StudentPick> students(db::Query& q)
{
    std::vector<StudentPick> out;
    out.reserve(size_t(q.recordCount()));
    const int id = q.fieldIndex(QStringLiteral("companyid")), code = q.fieldIndex(QStringLiteral("tablecode")),
              name = q.fieldIndex(QStringLiteral("name")), mnemonic = q.fieldIndex(QStringLiteral("namecode")),
              sex = q.fieldIndex(QStringLiteral("sex")), cls = q.fieldIndex(QStringLiteral("stuclass_name")),
              linkman = q.fieldIndex(QStringLiteral("linkman")), phone = q.fieldIndex(QStringLiteral("phone")),
              adr = q.fieldIndex(QStringLiteral("adr"));
    for (; !q.eof(); q.next())
        out.push_back({db::Query::toInt64(q.value(id)), db::Query::toText(q.value(code)),
                       db::Query::toText(q.value(name)), db::Query::toText(q.value(mnemonic)),
                       db::Query::toText(q.value(sex)), db::Query::toText(q.value(cls)),
                       db::Query::toText(q.value(linkman)), db::Query::toText(q.value(phone)),
                       db::Query::toText(q.value(adr))});
    return out;
}

std::vector<GoodsPick> goods(db::Query& q)
{
    std::vector<GoodsPick> out;
    out.reserve(size_t(q.recordCount()));
    const int code = q.fieldIndex(QStringLiteral("tablecode")), name = q.fieldIndex(QStringLiteral("name")),
              modal = q.fieldIndex(QStringLiteral("goodsmodal")), unit = q.fieldIndex(QStringLiteral("unit_name")),
              price = q.fieldIndex(QStringLiteral("price"));
    for (; !q.eof(); q.next())
        out.push_back({db::Query::toText(q.value(code)), db::Query::toText(q.value(name)),
                       db::Query::toText(q.value(modal)), db::Query::toText(q.value(unit)),
                       db::Query::toText(q.value(price))});
    return out;
}

const QString StudentFields = QStringLiteral("companyid,tablecode,name,namecode,sex,stuclass_name,linkman,phone,adr");
const QString GoodsFields = QStringLiteral("tablecode,name,goodsmodal,unit_name,price");

} // namespace

std::vector<StudentPick> FindStudents(db::Connection& connection, const QString& typed)
{
    db::Query q(connection);
    if (typed.isEmpty())
        q.open(QStringLiteral("select %1 from aa_company where useflag=false order by tablecode").arg(StudentFields));
    else
        q.open(QStringLiteral("select %1 from aa_company where useflag=false and (tablecode like ?1 escape '\\' "
                              "or name like ?1 escape '\\' or namecode like ?1 escape '\\') order by tablecode")
                   .arg(StudentFields),
               {db::containsPattern(typed)});
    return students(q);
}

std::vector<StudentPick> StudentById(db::Connection& connection, qint64 companyId)
{
    db::Query q(connection);
    q.open(QStringLiteral("select %1 from aa_company where companyid=? order by tablecode").arg(StudentFields),
           {companyId});
    return students(q);
}

std::vector<GoodsPick> FindGoods(db::Connection& connection, const QString& typed)
{
    db::Query q(connection);
    if (typed.isEmpty())
        q.open(QStringLiteral("select %1 from aa_goods order by tablecode").arg(GoodsFields));
    else
        q.open(QStringLiteral("select %1 from aa_goods where tablecode like ?1 escape '\\' or name like ?1 escape '\\' "
                              "or namecode like ?1 escape '\\' order by tablecode")
                   .arg(GoodsFields),
               {db::containsPattern(typed)});
    return goods(q);
}

std::vector<GoodsPick> FixedGoods(db::Connection& connection, int limit)
{
    db::Query q(connection);
    q.open(QStringLiteral("select %1 from aa_goods where fixflag=true order by tablecode limit ?").arg(GoodsFields),
           {std::max(0, limit)});
    return goods(q);
}

std::optional<GoodsPick> GoodsByBarcode(db::Connection& connection, const QString& barcode)
{
    db::Query q(connection);
    q.open(QStringLiteral("select %1 from aa_goods where barcode=? limit 1").arg(GoodsFields), {barcode});
    std::vector<GoodsPick> found = goods(q);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

} // namespace receipts
