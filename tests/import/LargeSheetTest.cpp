#include "LargeSheetFixture.h"
#include "ZipFixture.h"
#include "platform/sheet/XlsxExport.h"
#include "platform/sheet/XlsxWorkbook.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// Honest sheets of many rows, written as the programs that write them do, are read in full:
// half the row limit, at a hundredth of the real limits (bench_sheet_reader reads them at
// the real sizes).

namespace {

const sheet::SheetLimits Limits = hundredthLimits();
const int Rows = Limits.maxDataRows / 2;
constexpr int Columns = 20;

// Every 97th row and the last one, as read, against what was written.
void expectRowsAsWritten(const sheet::SheetTable& t, const std::function<QString(int r, int c)>& expected)
{
    ASSERT_EQ(t.rows.size(), std::size_t(Rows));
    for (int r = 0;; r = std::min(r + 97, Rows - 1)) {
        QStringList want;
        for (int c = 0; c < int(t.columns.size()); ++c)
            want << expected(r, c);
        ASSERT_EQ(t.rows[std::size_t(r)], want) << "row " << r;
        if (r == Rows - 1)
            break;
    }
}

sheet::SheetTable readFirstSheet(const QString& path)
{
    sheet::XlsxWorkbook book(path, {}, Limits);
    return book.readSheet(book.sheetNames().front());
}

QStringList headings()
{
    QStringList out;
    for (int c = 0; c < Columns; ++c)
        out << largeHeading(c);
    return out;
}

// The sheet of Rows × Columns that `write` makes is read back whole.
void expectWrittenSheetReadInFull(bool (*write)(const QString& path, int rows, int columns))
{
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("large.xlsx"));
    ASSERT_TRUE(write(path, Rows, Columns));
    const sheet::SheetTable t = readFirstSheet(path);
    EXPECT_EQ(t.columns, headings());
    expectRowsAsWritten(t, largeCellText);
}

} // namespace

TEST(LargeSheet, InlineStringsAsOpenpyxlWritesThemAreReadInFull)
{
    expectWrittenSheetReadInFull(writeInlineStringSheet);
}

TEST(LargeSheet, SharedStringsAsExcelWritesThemAreReadInFull)
{
    expectWrittenSheetReadInFull(writeSharedStringSheet);
}

// The program's own 导出Excel of 单据查询 over half the row limit of receipts reads back whole.
TEST(LargeSheet, TheProgramsOwnExportOfManyReceiptsReadsBack)
{
    const QStringList captions{QStringLiteral("单据编号"), QStringLiteral("开单日期"), QStringLiteral("开单人"), QStringLiteral("学员姓名"),
                               QStringLiteral("性别"),     QStringLiteral("学员班级"), QStringLiteral("联系人"), QStringLiteral("联系电话"),
                               QStringLiteral("地址"),     QStringLiteral("主管"),     QStringLiteral("会计"),   QStringLiteral("收款人"),
                               QStringLiteral("收款方式"), QStringLiteral("总金额"),   QStringLiteral("大写金额"), QStringLiteral("备注"),
                               QStringLiteral("发送次数"), QStringLiteral("打印次数")};
    QList<sheet::CellKind> kinds(captions.size(), sheet::CellKind::Text);
    kinds[1] = sheet::CellKind::Date;
    kinds[13] = kinds[16] = kinds[17] = sheet::CellKind::Number;
    const auto receipt = [](qsizetype i) {
        const QString n = QString::number(i);
        return QStringList{QStringLiteral("SJ20240506-") + n.rightJustified(6, QLatin1Char('0')), QStringLiteral("2024-05-06"),
                           QStringLiteral("系统管理员"), QStringLiteral("学员") + n, QStringLiteral("男"),
                           QStringLiteral("一年级三班"), QStringLiteral("家长") + n, QStringLiteral("13800138000"),
                           QStringLiteral("某某市某某区某某路") + n + QStringLiteral("号"), QStringLiteral("王主管"),
                           QStringLiteral("李会计"), QStringLiteral("赵出纳"), QStringLiteral("现金"), QStringLiteral("1234.5"),
                           QStringLiteral("壹仟贰佰叁拾肆元伍角"), QStringLiteral("2024年春季学费"), QStringLiteral("0"),
                           QStringLiteral("1")};
    };
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("单据查询.xlsx"));
    ASSERT_EQ(sheet::writeXlsxTable(path, QStringLiteral("单据查询"), captions, Rows, receipt, kinds), QString());

    const sheet::SheetTable t = readFirstSheet(path);
    EXPECT_EQ(t.columns, captions);
    expectRowsAsWritten(t, [&](int r, int c) { return receipt(r).at(c); });
}

TEST(LargeSheet, ASheetPastTheRowLimitIsRefusedNamingIt)
{
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("past.xlsx"));
    ASSERT_TRUE(writeInlineStringSheet(path, Limits.maxDataRows * 5 / 4, 2));
    try {
        readFirstSheet(path);
        ADD_FAILURE() << "a sheet past the row limit was read";
    } catch (const sheet::SheetError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("表格超过 %1 行，请分成几个文件导入").arg(Limits.maxDataRows));
    }
}

// A long read reports how far it has come and stops when told to.
TEST(LargeSheet, AReadStopsWhenItsProgressSaysSo)
{
    testing_support::TempFolder folder;
    const QString path = folder.file(QStringLiteral("long.xlsx"));
    ASSERT_TRUE(writeInlineStringSheet(path, 2'000, Columns));
    const auto book = sheet::openWorkbook(path);
    qint64 lastDone = -1;
    qint64 total = 0;
    int calls = 0;
    EXPECT_THROW(book->readSheet(QStringLiteral("Sheet1"),
                                 [&](qint64 done, qint64 of) {
                                     EXPECT_GE(done, lastDone);
                                     lastDone = done;
                                     total = of;
                                     return ++calls < 10;
                                 }),
                 sheet::ReadCancelled);
    EXPECT_EQ(calls, 10);
    EXPECT_GT(lastDone, 0);
    EXPECT_GT(total, lastDone);
}
