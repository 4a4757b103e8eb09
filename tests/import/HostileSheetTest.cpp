#include "ZipFixture.h"
#include "platform/sheet/SheetLimits.h"
#include "platform/sheet/SheetReply.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWorkbook.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using sheet::SheetError;
using sheet::SheetTable;

namespace {

// Opens the file and reads every sheet; the reader's refusal, or the tables.
struct ReadOutcome
{
    QString refusal;
    std::vector<SheetTable> tables;
};

ReadOutcome readWhole(const QString& path, const sheet::SheetLimits& limits = hundredthLimits())
{
    ReadOutcome out;
    try {
        sheet::XlsxWorkbook book(path, {}, limits);
        for (const QString& name : book.sheetNames())
            out.tables.push_back(book.readSheet(name));
    } catch (const SheetError& e) {
        out.refusal = QString::fromStdString(e.what());
    }
    return out;
}

int openFileDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace

// Files made to crash the reader, exhaust memory or spin: each is refused with a reason,
// or read into a table no larger than its content.
TEST(HostileXlsx, RefusedWithAReasonOrReadWithinBounds)
{
    struct Case
    {
        const char* name;
        std::function<ZipParts()> parts;
        const char* refusal; // part of the reason; nullptr when the file opens
    };
    const Case cases[] = {
        {"relationship target above the root", [] { return xlsxParts(HeadingRow, {}, QStringLiteral("../../x.xml")); },
         "压缩包之外"},
        {"absolute target climbing out", [] { return xlsxParts(HeadingRow, {}, QStringLiteral("/../x.xml")); }, "压缩包之外"},
        {"zip-slip entry name",
         [] {
             ZipParts parts = xlsxParts(HeadingRow);
             parts.append({QStringLiteral("../../evil.xml"), "<x/>"});
             return parts;
         },
         "不安全的文件名"},
        {"one cell at XFD on one row past the row limit", [] { return cellAtXfdOnManyRows(hundredthLimits()); }, nullptr},
        {"one blank cell at XFD on the last row",
         [] { return xlsxParts(HeadingRow + "<row r=\"1048575\"><c r=\"XFD1048575\" s=\"0\"/></row>"); }, nullptr},
        {"shared-strings bomb", [] { return sharedStringsBomb(hundredthLimits()); }, "共享字符串超过"},
        {"sheet inflating past its limit", [] { return inflatedSheetBomb(hundredthLimits()); }, "解压后超过"},
        {"a text longer than a cell holds",
         [] {
             return xlsxParts(HeadingRow + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><t>" + QByteArray(20'000, 'a')
                              + "</t></r><r><t>" + QByteArray(20'000, 'b') + "</t></r></is></c></row>");
         },
         "个字符的文字"},
        {"shared-string index out of range",
         [] { return xlsxParts(HeadingRow + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>7</v></c></row>", "<si><t>张三</t></si>"); },
         "不存在的共享字符串"},
        {"shared-string index that is no number",
         [] { return xlsxParts(HeadingRow + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>x</v></c></row>", "<si><t>张三</t></si>"); },
         "不存在的共享字符串"},
        {"billion laughs",
         [] {
             ZipParts parts = xlsxParts(HeadingRow);
             QByteArray doctype = "<!DOCTYPE worksheet [<!ENTITY lol0 \"lol\">";
             for (int i = 1; i < 10; ++i)
                 doctype += "<!ENTITY lol" + QByteArray::number(i) + " \"" + QByteArray("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
             doctype += "]>";
             parts[3].second = "<?xml version=\"1.0\"?>" + doctype
                               + "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lol9;</t></is></c></row></sheetData></worksheet>";
             return parts;
         },
         "文档类型声明"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        const QString path = folder.file(QStringLiteral("hostile.xlsx"));
        ASSERT_TRUE(writeZipFixture(path, c.parts()));
        const ReadOutcome out = readWhole(path);
        if (c.refusal) {
            EXPECT_TRUE(out.refusal.contains(QString::fromUtf8(c.refusal))) << out.refusal.toStdString();
        } else {
            ASSERT_TRUE(out.refusal.isEmpty()) << out.refusal.toStdString();
            ASSERT_EQ(out.tables.size(), 1u);
            EXPECT_EQ(out.tables[0].columns, QStringList{QStringLiteral("学员姓名")});
            EXPECT_TRUE(out.tables[0].rows.empty());
        }
    }
}

// More cells than a table may hold, each small: refused once the limit is reached.
TEST(HostileXlsx, CellBombIsRefused)
{
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("cells.xlsx"));
    ASSERT_TRUE(writeZipFixture(path, cellBomb(hundredthLimits())));
    EXPECT_TRUE(readWhole(path).refusal.contains(QStringLiteral("单元格超过")));
}

TEST(HostileXlsx, TruncatedArchiveIsRefused)
{
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("cut.xlsx"));
    ASSERT_TRUE(writeZipFixture(path, xlsxParts(HeadingRow)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    EXPECT_FALSE(readWhole(path).refusal.isEmpty());
}

TEST(HostileXlsx, FailedOpensReleaseTheirFiles)
{
    testing_support::TempFolder folder;
    const QString climbing = folder.file(QStringLiteral("climbing.xlsx"));
    ASSERT_TRUE(writeZipFixture(climbing, xlsxParts(HeadingRow, {}, QStringLiteral("../../x.xml"))));
    const QString badShared = folder.file(QStringLiteral("shared.xlsx"));
    ASSERT_TRUE(writeZipFixture(badShared, xlsxParts(HeadingRow, "<si><t>unclosed</si>")));
    const int before = openFileDescriptors();
    for (int i = 0; i < 100; ++i) {
        EXPECT_THROW(sheet::openWorkbook(i % 2 ? climbing : badShared), SheetError);
    }
    EXPECT_EQ(openFileDescriptors(), before);
}

TEST(XlsxWorkbook, ReadsSharedStringsRichTextAndSparseRows)
{
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("b.xlsx"));
    ASSERT_TRUE(writeZipFixture(
        path, xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
                        "<row r=\"4\"><c r=\"B4\"><v>2.50</v></c><c r=\"AZ4\" t=\"inlineStr\"><is><t>远处</t></is></c>"
                        "<c r=\"C4\" t=\"s\"><v>0</v></c></row>",
                        "<si><t>姓名</t></si><si><r><t>金</t></r><r><t>额</t></r><rPh><t>jin</t></rPh></si>")));
    const auto book = sheet::openWorkbook(path);
    const SheetTable t = book->readSheet(QStringLiteral("Sheet1"));
    // AZ lies past the headings' width and the margin: it has no heading to be mapped by.
    EXPECT_EQ(t.columns, (QStringList{QStringLiteral("姓名"), QStringLiteral("F2"), QStringLiteral("金额")}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0], (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(t.rows[2], (QStringList{QString(), QStringLiteral("2.5"), QStringLiteral("姓名")}));
}

TEST(XlsxWorkbook, NumberCellsInTheGeneralFormAndDateStyles)
{
    const struct
    {
        const char* value;
        const char* style;
        const char* text;
    } cases[] = {
        {"7", "0", "7"}, {"007", "0", "7"}, {"-12", "0", "-12"}, {"0", "0", "0"}, {"-0", "0", "0"},
        {"1.50", "0", "1.5"}, {"1E3", "0", "1000"}, {"45356", "1", "2024-03-05"}, {"abc", "0", "abc"},
        {"-0.25", "0", "-0.25"}, {"0.0001", "0", "0.0001"}, {"0.00001", "0", "1E-5"}, {"-0.0", "0", "0"},
        {"1234567890.12345", "0", "1234567890.12345"}, {"1234567890.123456", "0", "1234567890.12346"},
        {"999999999999999", "0", "999999999999999"}, {"1000000000000000", "0", "1E15"}, {"00.5", "0", "0.5"},
        {"12.", "0", "12"}, {".5", "0", "0.5"}, {"0.1000000000000001", "0", "0.1"},
    };
    QByteArray row = "<row r=\"2\">";
    QByteArray headings = "<row r=\"1\">";
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QByteArray column(1, char('A' + i));
        headings += "<c r=\"" + column + "1\" t=\"str\"><v>h</v></c>";
        row += "<c r=\"" + column + "2\" s=\"" + cases[i].style + "\"><v>" + cases[i].value + "</v></c>";
    }
    ZipParts parts = xlsxParts(headings + "</row>" + row + "</row>");
    parts.append({QStringLiteral("xl/styles.xml"), "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"});
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("n.xlsx"));
    ASSERT_TRUE(writeZipFixture(path, parts));
    const SheetTable t = sheet::openWorkbook(path)->readSheet(QStringLiteral("Sheet1"));
    ASSERT_EQ(t.rows.size(), 1u);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(t.rows[0].value(i), QString::fromUtf8(cases[i].text)) << cases[i].value;
}

TEST(XlsxWorkbook, RelationshipTargetsResolveInsideTheArchive)
{
    const struct
    {
        const char* target;
        const char* part; // "" when refused
    } cases[] = {
        {"worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"./worksheets/../worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"../sheet.xml", "sheet.xml"},
        {"../../x.xml", ""},
        {"/../x.xml", ""},
        {"http://example.com/x.xml", ""},
        {"worksheets\\sheet1.xml", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheet::resolvePartPath(QStringLiteral("xl"), QString::fromUtf8(c.target)), QString::fromUtf8(c.part)) << c.target;
}

TEST(SheetTable, FarColumnsAndHugeHeadingsAreBounded)
{
    const int ColumnMargin = sheet::SheetLimits().columnMargin;
    const int MaxColumns = sheet::SheetLimits().maxColumns;
    std::vector<QStringList> grid{{QStringLiteral("A"), QStringLiteral("B")}, {}};
    grid[1].resize(2 + ColumnMargin + 1);
    grid[1][1 + ColumnMargin] = QStringLiteral("inside the margin");
    grid[1][2 + ColumnMargin] = QStringLiteral("past it");
    const SheetTable t = SheetTable::fromGrid(grid);
    EXPECT_EQ(t.columns.size(), 2 + ColumnMargin);
    EXPECT_EQ(t.rows.at(0).back(), QStringLiteral("inside the margin"));

    QStringList wide(MaxColumns + 1);
    wide.back() = QStringLiteral("far heading");
    EXPECT_THROW(SheetTable::fromGrid({wide}), SheetError);
}

// Cells each as long as a cell may be, more of them than the text a sheet may keep: refused
// before the text takes more than its bound in memory.
TEST(SheetTable, TextPastItsBoundIsRefused)
{
    const sheet::SheetLimits limits = hundredthLimits();
    const QString longText(int(limits.maxTextChars), QLatin1Char('a'));
    std::vector<QStringList> grid{{QStringLiteral("A")}};
    for (qint64 kept = 0; kept <= limits.maxKeptChars; kept += longText.size())
        grid.push_back({longText}); // one text, shared by every row of the grid
    try {
        SheetTable::fromGrid(grid, limits);
        ADD_FAILURE() << "the text was kept";
    } catch (const SheetError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("个字符，请分成几个文件导入"))) << e.what();
    }
}

TEST(SheetReply, CarriesTablesAndRefusesDamagedReplies)
{
    SheetTable table;
    table.columns = {QStringLiteral("学员姓名"), QStringLiteral("金额")};
    table.rows = {{QStringLiteral("张三"), QStringLiteral("12.5")}, {QString(), QString()}};
    table.date1904 = true;
    const QByteArray data = sheet::reply::encodeTable(table);
    const SheetTable back = sheet::reply::decodeTable(data);
    EXPECT_EQ(back.columns, table.columns);
    EXPECT_EQ(back.rows, table.rows);
    EXPECT_TRUE(back.date1904);
    EXPECT_EQ(sheet::reply::decodeSheetNames(sheet::reply::encodeSheetNames({QStringLiteral("收据")})),
              QStringList{QStringLiteral("收据")});

    try {
        sheet::reply::decodeSheetNames(sheet::reply::encodeRefusal(QStringLiteral("文件已损坏")));
        ADD_FAILURE() << "a refusal decoded as names";
    } catch (const SheetError& e) {
        EXPECT_STREQ(e.what(), "文件已损坏");
    }
    QByteArray hugeCount = sheet::reply::encodeSheetNames({});
    hugeCount.chop(4);
    hugeCount += QByteArray("\xff\xff\xff\x7f", 4);
    const QByteArray damaged[] = {QByteArray(), data.left(data.size() - 1), data + "x", hugeCount,
                                  sheet::reply::encodeSheetNames({QStringLiteral("a")})};
    for (const QByteArray& d : damaged)
        EXPECT_THROW(sheet::reply::decodeTable(d), SheetError) << d.toHex().toStdString();
}
