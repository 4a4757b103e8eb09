#include "import/ImportMapping.h"

#include <gtest/gtest.h>

using namespace dataimport;

TEST(ImportMapping, KeysOfEveryKind)
{
    EXPECT_EQ(mappingKeys(ImportKind::ReceiptLines).size(), 24);
    EXPECT_EQ(mappingKeys(ImportKind::ReceiptColumns).size(), 25);
    EXPECT_EQ(mappingKeys(ImportKind::Items).size(), 7);
    EXPECT_EQ(mappingKeys(ImportKind::Students).size(), 13);
    EXPECT_EQ(mappingKeys(ImportKind::ReceiptLines).at(1), QStringLiteral("*收据模式(0-有明细模式 1-无明细模式)"));
    EXPECT_EQ(mappingKeys(ImportKind::ReceiptColumns).at(16), QStringLiteral("*项目1"));
}

TEST(ImportMapping, MatchesColumnsByNameWithOrWithoutStar)
{
    struct Case
    {
        QString key;
        QStringList columns;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("*名称"), {QStringLiteral("名称")}, QStringLiteral("名称")},
        {QStringLiteral("*名称"), {QStringLiteral("*名称")}, QStringLiteral("*名称")},
        {QStringLiteral("规格"), {QStringLiteral("*规格")}, QString()},
        {QStringLiteral("单价"), {QStringLiteral("单价 ")}, QString()},
        {QStringLiteral("单价"), {QStringLiteral("x"), QStringLiteral("单价"), QStringLiteral("单价")}, QStringLiteral("单价")},
        {QStringLiteral("*编号"), {QStringLiteral("编号"), QStringLiteral("*编号")}, QStringLiteral("编号")},
    };
    for (const Case& c : cases) {
        ImportMapping m{{c.key, QStringLiteral("old")}};
        matchColumns(m, c.columns);
        EXPECT_EQ(m[0].column, c.expected) << c.key.toStdString();
    }
}

TEST(ImportMapping, FirstMissingRequired)
{
    ImportMapping m = emptyMapping(ImportKind::Items);
    EXPECT_EQ(firstMissingRequired(m), 0);
    m[0].column = QStringLiteral("编号");
    EXPECT_EQ(firstMissingRequired(m), 1);
    m[1].column = QStringLiteral("名称");
    EXPECT_EQ(firstMissingRequired(m), -1);
}
