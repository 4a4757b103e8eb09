#include "XlsxFixture.h"
#include "platform/sheet/CellText.h"
#include "platform/sheet/CompoundFile.h"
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

namespace {

void put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A directory entry of a compound file: name, type (1 storage, 2 stream, 5 root).
QByteArray directoryEntry(const QString& name, char type)
{
    QByteArray e(128, '\0');
    for (int i = 0; i < name.size(); ++i) {
        e[i * 2] = char(name.at(i).unicode() & 0xFF);
        e[i * 2 + 1] = char(name.at(i).unicode() >> 8);
    }
    e[64] = char((name.size() + 1) * 2);
    e[66] = type;
    put32(e, 116, 0xFFFFFFFE); // start sector: none
    return e;
}

// A compound file as Excel writes a workbook saved with a password, reduced to its
// directory: 512-byte sectors, the allocation table in sector 0, the directory in sectors
// 1 and 3 (chained past sector 2), the encryption streams in the second directory sector.
QByteArray encryptedWorkbook()
{
    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    header[24] = 0x3E;
    header[26] = 3;
    header[28] = char(0xFE);
    header[29] = char(0xFF);
    header[30] = 9; // 512-byte sectors
    header[32] = 6;
    put32(header, 44, 1);          // one allocation table sector
    put32(header, 48, 1);          // the directory starts in sector 1
    put32(header, 56, 4096);
    put32(header, 60, 0xFFFFFFFE); // no mini table
    put32(header, 68, 0xFFFFFFFE); // no further table list
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + i * 4, i == 0 ? 0 : 0xFFFFFFFF);
    QByteArray fat(512, char(0xFF));
    put32(fat, 0, 0xFFFFFFFD);     // sector 0: the table itself
    put32(fat, 4, 3);              // sector 1 → 3
    put32(fat, 8, 0xFFFFFFFE);     // sector 2: a stream of its own
    put32(fat, 12, 0xFFFFFFFE);    // sector 3: end of the directory
    const QByteArray first = directoryEntry(QStringLiteral("Root Entry"), 5) + directoryEntry(QStringLiteral("\x06DataSpaces"), 1)
                             + directoryEntry(QStringLiteral("Version"), 2) + directoryEntry(QStringLiteral("Primary"), 2);
    const QByteArray second = directoryEntry(QStringLiteral("EncryptionInfo"), 2) + directoryEntry(QStringLiteral("EncryptedPackage"), 2)
                              + QByteArray(256, '\0');
    return header + fat + first + QByteArray(512, 'x') + second;
}

} // namespace

// Excel keeps an .xlsx saved with a password in a compound file: the user is told to take
// the password off, not that an .xls could not be read.
TEST(Workbook, APasswordProtectedWorkbookSaysSo)
{
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("加密.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(encryptedWorkbook());
    f.close();
    try {
        sheet::openWorkbook(path);
        ADD_FAILURE() << "an encrypted workbook was opened";
    } catch (const sheet::SheetError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("文件已加密，请先在 Excel 中取消密码后再导入！"));
    }
    EXPECT_TRUE(sheet::isEncryptedWorkbook(path));
    EXPECT_FALSE(sheet::isEncryptedWorkbook(testing_support::fixturePath(QStringLiteral("import/receipts.xls"))));
    EXPECT_TRUE(sheet::compoundEntryNames(testing_support::fixturePath(QStringLiteral("import/receipts.xls")))
                    .contains(QStringLiteral("Workbook")));

    // A directory chain that loops back on itself ends the walk with nothing.
    QByteArray looping = encryptedWorkbook();
    put32(looping, 512 + 12, 1); // sector 3 → 1
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(looping);
    f.close();
    EXPECT_TRUE(sheet::compoundEntryNames(path).isEmpty());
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
