#include "GoodsRows.h"

namespace masterdata {

ListRow goodsRow(qint64 id, const GoodsFields& f, const QString& typeName, const QString& priceText)
{
    ListRow row;
    row.cells = {f.code, f.name, f.namecode, typeName, f.goodsModal, f.unit, priceText, f.barcode};
    row.hidden = {QString::number(id), f.code, QString::number(f.typeId), f.fixed ? QStringLiteral("-1") : QStringLiteral("0")};
    return row;
}

ListRow goodsRow(const GoodsRecord& r)
{
    return goodsRow(r.id, r.fields, r.typeName, r.priceText);
}

std::vector<ListColumn> goodsColumns()
{
    return {{QStringLiteral("编号"), 120},  {QStringLiteral("名称"), 200}, {QStringLiteral("助记码"), 100},
            {QStringLiteral("类别"), 100},  {QStringLiteral("规格"), 160}, {QStringLiteral("单位"), 60},
            {QStringLiteral("单价"), 80, Qt::AlignRight}, {QStringLiteral("条码"), 138}};
}

} // namespace masterdata
