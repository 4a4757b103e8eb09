#pragma once

#include "masterdata/GoodsRecords.h"
#include "ui/ListWindow.h"

namespace masterdata {

inline constexpr int GoodsHiddenId = 0;     // C - 1
inline constexpr int GoodsHiddenCode = 1;   // C
inline constexpr int GoodsHiddenTypeId = 2; // C + 1
inline constexpr int GoodsHiddenFixed = 3;  // C + 2

// A row of the charge-item list: 编号 名称 助记码 类别 规格 单位 单价 条码.
ListRow goodsRow(qint64 id, const GoodsFields& fields, const QString& typeName, const QString& priceText);
ListRow goodsRow(const GoodsRecord& record);
std::vector<ListColumn> goodsColumns();

} // namespace masterdata
