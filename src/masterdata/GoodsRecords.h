#pragma once

#include "MasterSql.h"

#include <QString>
#include <optional>
#include <vector>

namespace masterdata {

struct GoodsFields
{
    QString code;
    QString name;
    QString namecode;
    int typeId = 0; // 0: no category
    QString goodsModal;
    QString unit;
    double price = 0;
    QString barcode;
    bool fixed = false;

    bool operator==(const GoodsFields&) const = default;
};

struct GoodsRecord
{
    qint64 id = 0;
    GoodsFields fields;
    QString typeName;
    QString priceText;
};

enum class GoodsSearch { Code, Name, GoodsModal, Unit, Barcode, Fuzzy, ShowAll };

// The items of a category and everything below it; an empty level code stands for the
// root "全部" (every item, also those without a category).
SqlCondition goodsCategoryCondition(const QString& levelcode);
std::optional<SqlCondition> goodsSearchCondition(GoodsSearch item, const QString& typed, const QString& levelcode);

// A price as typed: a text that is no number, or a negative number, counts as 0.
double normalisedPrice(const QString& typed);

// Errors rise (db::DbError).
std::vector<GoodsRecord> loadGoods(const SqlCondition& filter);
std::optional<GoodsRecord> loadGoodsItem(qint64 id);

bool goodsCodeExists(const QString& code);
// Numbers an empty code by rule 1 in the insert's transaction; the key, or 0.
qint64 insertGoods(GoodsFields& fields);
bool updateGoods(qint64 id, const GoodsFields& now, const GoodsFields& loaded);
bool deleteGoods(qint64 id);
bool updateGoodsCategory(qint64 id, int typeId);
bool updateGoodsFixed(qint64 id, bool fixed);

} // namespace masterdata
