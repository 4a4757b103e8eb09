#include "XlsxFixture.h"
#include "platform/sheet/CellText.h"
#include "platform/sheet/Workbook.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using sheet::SheetTable;

TEST(XlsxWorkbook, ReadsSheetsHeadingsAndCellsAsText)
{
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("book.data")); // the name does not decide the reader
    ASSERT_TRUE(writeXlsxFixture(path, {{QStringLiteral("收据"),
                                         {{QStringLiteral("学员姓名"), QVariant(), QStringLiteral("金额"), QStringLiteral("开单日期")},
                                          {QStringLiteral("张'三"), 7, 12.5, QDate(2024, 3, 5)},
                                          {QStringLiteral(" 李四 "), QVariant(), 0.1 + 0.2, QDateTime(QDate(2024, 3, 6), QTime(8, 30, 0))},
                                          {QVariant(), QVariant(), 100.0, QVariant()},
                                          {}, {}}},
                                        {QStringLiteral("Sheet2"), {}}}));
    const auto book = sheet::openWorkbook(path);
    EXPECT_EQ(book->sheetNames(), (QStringList{QStringLiteral("收据"), QStringLiteral("Sheet2")}));
    const SheetTable t = book->readSheet(QStringLiteral("收据"));
    EXPECT_EQ(t.columns, (QStringList{QStringLiteral("学员姓名"), QStringLiteral("F2"), QStringLiteral("金额"),
                                      QStringLiteral("开单日期")}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0], (QStringList{QStringLiteral("张'三"), QStringLiteral("7"), QStringLiteral("12.5"),
                                      QStringLiteral("2024-03-05")}));
    EXPECT_EQ(t.rows[1], (QStringList{QStringLiteral(" 李四 "), QString(), QStringLiteral("0.3"),
                                      QStringLiteral("2024-03-06 08:30:00")}));
    EXPECT_EQ(t.rows[2], (QStringList{QString(), QString(), QStringLiteral("100"), QString()}));
    EXPECT_TRUE(book->readSheet(QStringLiteral("Sheet2")).rows.empty());
    EXPECT_THROW(book->readSheet(QStringLiteral("没有")), sheet::SheetError);
}

TEST(XlsxWorkbook, RefusesFilesThatAreNoSpreadsheet)
{
    testing_support::TempFolder folder;
    const QString text = folder.file(QStringLiteral("a.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name,amount\n");
    f.close();
    EXPECT_THROW(sheet::openWorkbook(text), sheet::SheetError);
    EXPECT_THROW(sheet::openWorkbook(folder.file(QStringLiteral("missing.xlsx"))), sheet::SheetError);
    // A zip that is no workbook.
    const QString zip = folder.file(QStringLiteral("b.xlsx"));
    QFile z(zip);
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    z.write(QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'));
    z.close();
    EXPECT_THROW(sheet::openWorkbook(zip), sheet::SheetError);
}

TEST(XlsWorkbook, ReadsTheCommittedFixture)
{
    const auto book = sheet::openWorkbook(testing_support::fixturePath(QStringLiteral("import/receipts.xls")));
    ASSERT_EQ(book->sheetNames().size(), 1);
    const SheetTable t = book->readSheet(book->sheetNames().front());
    EXPECT_EQ(t.columns, (QStringList{QStringLiteral("学员姓名"), QStringLiteral("*明细行数"), QStringLiteral("名称"),
                                      QStringLiteral("金额"), QStringLiteral("开单日期")}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0], (QStringList{QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("学费"),
                                      QStringLiteral("1200.5"), QStringLiteral("2024-03-05")}));
}

TEST(SheetTable, BlankHeadingsTrailingColumnsAndRows)
{
    const SheetTable t = SheetTable::fromGrid({{QStringLiteral("A"), QString(), QStringLiteral("C"), QString()},
                                               {QStringLiteral("1")},
                                               {},
                                               {QString(), QStringLiteral("x")},
                                               {QStringLiteral(" ")}});
    EXPECT_EQ(t.columns, (QStringList{QStringLiteral("A"), QStringLiteral("F2"), QStringLiteral("C")}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[1], (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(t.columnIndex(QStringLiteral("C")), 2);
}

TEST(CellText, SerialDatesAndFormats)
{
    EXPECT_EQ(sheet::serialDateText(45356), QStringLiteral("2024-03-05"));
    EXPECT_EQ(sheet::serialDateText(45356.5), QStringLiteral("2024-03-05 12:00:00"));
    EXPECT_EQ(sheet::serialDateText(0.25), QStringLiteral("06:00:00"));
    EXPECT_EQ(sheet::serialDateText(0, true), QStringLiteral("1904-01-01"));
    EXPECT_TRUE(sheet::isDateFormatCode(QStringLiteral("yyyy\\-mm\\-dd")));
    EXPECT_TRUE(sheet::isDateFormatCode(QStringLiteral("[h]:mm")));
    EXPECT_FALSE(sheet::isDateFormatCode(QStringLiteral("0.00\"d\"")));
    EXPECT_FALSE(sheet::isDateFormatCode(QStringLiteral("[Red]#,##0")));
    EXPECT_FALSE(sheet::isDateFormatCode(QStringLiteral("General")));
}
