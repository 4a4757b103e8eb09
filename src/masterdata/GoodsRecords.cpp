#include "GoodsRecords.h"

#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/text/NumberText.h"

namespace masterdata {

namespace {

GoodsRecord readGoods(const db::Query& q)
{
    GoodsRecord r;
    r.id = q.asInt64(QStringLiteral("goodsid"));
    GoodsFields& f = r.fields;
    f.code = q.asString(QStringLiteral("tablecode"));
    f.name = q.asString(QStringLiteral("name"));
    f.namecode = q.asString(QStringLiteral("namecode"));
    f.typeId = q.asInt(QStringLiteral("goodstypeid"));
    f.goodsModal = q.asString(QStringLiteral("goodsmodal"));
    f.unit = q.asString(QStringLiteral("unit_name"));
    r.priceText = q.asString(QStringLiteral("price"));
    f.price = text::parseNumber(r.priceText).value_or(0);
    f.barcode = q.asString(QStringLiteral("barcode"));
    f.fixed = q.asBool(QStringLiteral("fixflag"));
    r.typeName = q.asString(QStringLiteral("by_goodstype"));
    return r;
}

} // namespace

SqlCondition goodsCategoryCondition(const QString& levelcode)
{
    if (levelcode.isEmpty())
        return {QStringLiteral("goodsid>0"), {}};
    return {QStringLiteral(" (b.levelcode like ?)"), {levelcode + QLatin1Char('%')}};
}

std::optional<SqlCondition> goodsSearchCondition(GoodsSearch item, const QString& typed, const QString& levelcode)
{
    SqlCondition c;
    if (typed.isEmpty()) {
        c.text = QStringLiteral(" 1=1");
    } else {
        QStringList columns;
        switch (item) {
        case GoodsSearch::Code:
            columns = {QStringLiteral("a.tablecode")};
            break;
        case GoodsSearch::Name:
            columns = {QStringLiteral("a.name"), QStringLiteral("a.namecode")};
            break;
        case GoodsSearch::GoodsModal:
            columns = {QStringLiteral("a.goodsmodal")};
            break;
        case GoodsSearch::Unit:
            columns = {QStringLiteral("a.unit_name")};
            break;
        case GoodsSearch::Barcode:
            columns = {QStringLiteral("a.barcode")};
            break;
        case GoodsSearch::Fuzzy:
            columns = {QStringLiteral("a.tablecode"), QStringLiteral("a.name"), QStringLiteral("a.namecode"),
                       QStringLiteral("a.unit_name"), QStringLiteral("a.barcode")};
            break;
        case GoodsSearch::ShowAll:
            return std::nullopt;
        }
        c = containedInAny(columns, typed);
    }
    if (!levelcode.isEmpty()) {
        c.text += QStringLiteral(" and b.levelcode like ?");
        c.params << levelcode + QLatin1Char('%');
    }
    return c;
}

double normalisedPrice(const QString& typed)
{
    const auto n = text::parseNumber(typed);
    return n && *n >= 0 ? *n : 0;
}

std::vector<GoodsRecord> loadGoods(const SqlCondition& filter)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select a.*,b.levelcode,b.name as by_goodstype from aa_goods a left join aa_goodstype b on "
                          "a.goodstypeid=b.goodstypeid where 1=1  and ")
               + filter.text + QStringLiteral(" order by a.tablecode asc"),
           filter.params);
    std::vector<GoodsRecord> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back(readGoods(q));
    q.close();
    return rows;
}

std::optional<GoodsRecord> loadGoodsItem(qint64 id)
{
    auto rows = loadGoods({QStringLiteral("a.goodsid=?"), {id}});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

bool goodsCodeExists(const QString& code)
{
    return countRows(QStringLiteral("select count(goodsid) as iCnt from aa_goods where tablecode=?"), {code}) > 0;
}

qint64 insertGoods(GoodsFields& f)
{
    return insertCodedRow(
        QStringLiteral("aa_goods"), 1,
        QStringLiteral("insert into aa_goods(tablecode,name,namecode,goodstypeid,goodsmodal,unit_name,price,barcode,"
                       "fixflag,goodsid)values(?,?,?,?,?,?,?,?,?,?)"),
        f.code, {f.name, f.namecode, f.typeId, f.goodsModal, f.unit, f.price, f.barcode, f.fixed});
}

bool updateGoods(qint64 id, const GoodsFields& now, const GoodsFields& loaded)
{
    std::vector<ColumnValue> columns;
    auto text = [&](const QString& column, const QString& a, const QString& b) {
        if (a != b)
            columns.push_back({column, a});
    };
    text(QStringLiteral("tablecode"), now.code, loaded.code);
    text(QStringLiteral("name"), now.name, loaded.name);
    text(QStringLiteral("namecode"), now.namecode, loaded.namecode);
    if (now.typeId != loaded.typeId)
        columns.push_back({QStringLiteral("goodstypeid"), now.typeId});
    text(QStringLiteral("goodsmodal"), now.goodsModal, loaded.goodsModal);
    text(QStringLiteral("unit_name"), now.unit, loaded.unit);
    if (now.price != loaded.price)
        columns.push_back({QStringLiteral("price"), now.price});
    text(QStringLiteral("barcode"), now.barcode, loaded.barcode);
    if (now.fixed != loaded.fixed)
        columns.push_back({QStringLiteral("fixflag"), now.fixed});
    return updateColumns(QStringLiteral("aa_goods"), QStringLiteral("goodsid"), id, columns);
}

bool deleteGoods(qint64 id)
{
    return DeleteRows(QStringLiteral("aa_goods"), QStringLiteral("goodsid=?"), {id});
}

bool updateGoodsCategory(qint64 id, int typeId)
{
    return updateColumns(QStringLiteral("aa_goods"), QStringLiteral("goodsid"), id,
                         {{QStringLiteral("goodstypeid"), typeId}});
}

bool updateGoodsFixed(qint64 id, bool fixed)
{
    return updateColumns(QStringLiteral("aa_goods"), QStringLiteral("goodsid"), id, {{QStringLiteral("fixflag"), fixed}});
}

} // namespace masterdata
