/*
 * Saves receipts through SaveReceipt, or inserts an old one directly, then prints each on the
 * sample layout into a PDF sink. It checks that the stored total, capital text, digit boxes, line
 * amounts and printed figures all give one amount rounded to the fen, while unit prices keep their
 * decimals. printed compares the text with all whitespace removed, and printedRows with hasRow use
 * pdftotext's layout output to check the cells of one row side by side. FormatPrice and
 * FormatMoney are also checked directly and as registered report functions.
 */
#include "ReportTestHelpers.h"
#include "core/ProgramState.h"
#include "core/ReportFunctions.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "platform/report/DesignerCatalog.h"
#include "receipts/entry/ReceiptReportFunctions.h"
#include "receipts/entry/ReceiptWriter.h"
#include "receipts/reports/PrintSale.h"
#include "receipts/reports/PrintSaleHost.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Collects messages and ignores waits and SMS requests.
class SilentHost : public PrintSaleHost
{
public:
    QStringList messages;
    void showMessage(const QString& text) override { messages << text; }
    void showWait(const QString&) override {}
    void hideWait() override {}
    void queueReceiptSms(qint64, const QString&) override {}
};

// Receipts saved through the writer and printed on the sample layout into the print sink.
class ReceiptAmountPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Program state is reset at both ends, so values set by one test cannot carry into the
        // next.
        ResetProgramState();
        State().AppDir = m_folder.path();
        testing_support::copyShippedDatabase(m_folder);
        ConnectDatabase();
        RunSchemaUpgrade();
        RegisterReceiptReportFunctions();
        State().CurOperatorName = QStringLiteral("系统管理员");
        State().PreviewBeforePrint = false;
        State().AmountDecimals = -1; // the shipped amtpoint: amounts as entered
        QDir().mkpath(m_folder.file(QStringLiteral("Print")));
        // The factory sample, as a new print style copies it.
        ASSERT_TRUE(QFile::copy(report_testing::sampleLayoutPath(), m_folder.file(QStringLiteral("Print/ss_sale1.fr3"))));
        qputenv("SCHOOLRECEIPT_PRINT_SINK", m_sink.path().toUtf8());
        SetPrintSaleHost(&m_host);
    }

    void TearDown() override
    {
        SetPrintSaleHost(nullptr);
        qunsetenv("SCHOOLRECEIPT_PRINT_SINK");
        DisconnectDatabase();
        ResetProgramState();
    }

    // The receipt printed into the sink: its PDF file, or "" when none came out.
    QString printedPdf(int saleId, const QString& billCode)
    {
        // Old files are cleared first, so exactly one PDF in the sink means this print produced
        // it. No file, or more than one, gives an empty path.
        for (const QString& old : QDir(m_sink.path()).entryList(QDir::Files))
            QFile::remove(m_sink.file(old));
        // Each call prints again, so a test that asks for both text and rows prints the receipt
        // twice.
        EXPECT_TRUE(PrintSale(false, saleId, billCode, 1, 1));
        const QStringList files = QDir(m_sink.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        return files.size() == 1 ? m_sink.file(files.front()) : QString();
    }

    // The text of the receipt as printed, without blanks and line breaks.
    QString printed(int saleId, const QString& billCode)
    {
        const QString pdf = printedPdf(saleId, billCode);
        // Removing every whitespace character makes the checks independent of how the layout
        // spaces or wraps the text.
        return pdf.isEmpty() ? QString() : report_testing::pdfText(pdf).remove(QRegularExpression(QStringLiteral("\\s")));
    }

    // The printed rows as laid out on the page, each with its cells one blank apart.
    QStringList printedRows(int saleId, const QString& billCode)
    {
        const QString pdf = printedPdf(saleId, billCode);
        QStringList rows;
        if (!pdf.isEmpty())
            for (const QString& row : report_testing::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                          .split(QLatin1Char('\n')))
                rows << row.simplified();
        return rows;
    }

    // Whether one printed row holds the cells in this order, side by side.
    static bool hasRow(const QStringList& rows, const QString& cells)
    {
        for (const QString& row : rows)
            if ((QLatin1Char(' ') + row + QLatin1Char(' ')).contains(QLatin1Char(' ') + cells + QLatin1Char(' ')))
                return true;
        return false;
    }

    QString stored(const QString& column, int saleId)
    {
        auto& q = ShareDM1->ShareQuery1;
        q.open(QStringLiteral("select %1 from ss_sale where saleid=?").arg(column), {saleId});
        return q.asString(column);
    }

    // The header's digit boxes from 千万 down to 分, as one text.
    QString boxes(int saleId)
    {
        QString out;
        // Empty boxes add nothing, so 12.35 gives 1235, and 0.005, which rounds to 0.01, gives
        // 001.
        for (const char* c : {"qw1", "bw1", "sw1", "w1", "q1", "b1", "s1", "y1", "j1", "f1"})
            out += stored(QString::fromLatin1(c), saleId);
        return out;
    }

    testing_support::TempFolder m_folder;
    testing_support::TempFolder m_sink;
    SilentHost m_host;
};

TEST_F(ReceiptAmountPrintTest, EveryFigureOfAReceiptTellsOneAmountToTheFen)
{
    // The price is the entered figure as stored, with at least two decimals.
    const struct { const char* entered; const char* fen; const char* capital; const char* boxes; const char* price; } cases[] = {
        {"12.345", "12.35", "壹拾贰元叁角伍分", "1235", "12.345"},     {"0.005", "0.01", "壹分", "001", "0.005"},
        {"1.005", "1.01", "壹元零壹分", "101", "1.005"},               {"2.675", "2.68", "贰元陆角捌分", "268", "2.675"},
        {"0.015", "0.02", "贰分", "002", "0.015"},                     {"3.14159", "3.14", "叁元壹角肆分", "314", "3.14159"},
        {"100.999", "101.00", "壹佰零壹元整", "10100", "100.999"},     {"7.5", "7.50", "柒元伍角", "750", "7.50"},
        {"1096", "1096.00", "壹仟零玖拾陆元整", "109600", "1096.00"},
    };
    for (const auto& c : cases) {
        const QString entered = QString::fromLatin1(c.entered);
        const QString fen = QString::fromLatin1(c.fen);
        const QString capital = QString::fromUtf8(c.capital);
        receipts::ReceiptDraft draft;
        draft.header.billDate = QDate(2024, 5, 6);
        draft.header.companyName = QStringLiteral("张三");
        draft.header.total = entered;
        // The line holds A01, the name, two empty fields, quantity 1, the entered figure as both
        // price and amount, and a last empty field.
        draft.lines.push_back({QStringLiteral("A01"), QStringLiteral("学费"), {}, {}, QStringLiteral("1"), entered, entered, {}});
        const receipts::SaveOutcome saved = receipts::SaveReceipt(ShareDM1->ShareConn, draft);
        ASSERT_TRUE(saved.ok) << saved.detail.toStdString();

        // The stored total, capital text and digit boxes all follow the amount rounded to the fen,
        // not the entered figure.
        EXPECT_EQ(stored(QStringLiteral("totalamt"), saved.saleId).toDouble(), fen.toDouble()) << c.entered;
        EXPECT_EQ(stored(QStringLiteral("cnamt"), saved.saleId), capital) << c.entered;
        EXPECT_EQ(boxes(saved.saleId), QString::fromLatin1(c.boxes)) << c.entered;
        auto& q = ShareDM1->ShareQuery1;
        q.open(QStringLiteral("select amt,price from ss_saledetail where saleid=?"), {saved.saleId});
        EXPECT_EQ(q.asDouble(QStringLiteral("amt")), fen.toDouble()) << c.entered;
        EXPECT_EQ(q.asDouble(QStringLiteral("price")), entered.toDouble()) << c.entered; // prices keep their decimals

        const QString text = printed(saved.saleId, saved.billCode);
        EXPECT_TRUE(text.contains(QStringLiteral("￥") + fen)) << c.entered << " " << text.toStdString();
        // With whitespace removed, the capital and lower-case amounts must sit directly after
        // their labels and next to each other.
        EXPECT_TRUE(text.contains(QStringLiteral("大写人民币：") + capital + QStringLiteral("小写金额：") + fen))
            << c.entered << " " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("合计人民币（大写）：") + capital)) << c.entered;
        const QStringList rows = printedRows(saved.saleId, saved.billCode);
        EXPECT_TRUE(hasRow(rows, QStringLiteral("学费 1 ") + QString::fromLatin1(c.price) + QLatin1Char(' ') + fen))
            << c.entered << " " << rows.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ReceiptAmountPrintTest, AnOldReceiptWithMoreDecimalsPrintsOneAmountAndKeepsItsValues)
{
    auto& u = ShareDM1->ShareUpdate1;
    // An old receipt stored without rounding: totalamt 12.345, a capital text ending in 肆分, and
    // boxes reading 12.35.
    u.execute(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,totalamt,cnamt,"
                             "f1,j1,y1,s1) values(9,0,'2020-01-02','SK0009','系统管理员','张三',12.345,"
                             "'壹拾贰元叁角肆分','5','3','2','1')"));
    u.execute(QStringLiteral("insert into ss_saledetail(saleid,saledetailid,tablecode,name,qty,price,amt,f1,j1,y1,s1) "
                             "values(9,90,'A01','学费',1,12.345,12.345,'5','3','2','1')"));
    // Printing shows 12.35 and the capital text for 12.35 throughout, not the stored cnamt. 12.345
    // appears only once, as the line's unit price.
    const QString text = printed(9, QStringLiteral("SK0009"));
    EXPECT_TRUE(text.contains(QStringLiteral("￥12.35"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("大写人民币：壹拾贰元叁角伍分小写金额：12.35"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("合计人民币（大写）：壹拾贰元叁角伍分")));
    const QStringList rows = printedRows(9, QStringLiteral("SK0009"));
    EXPECT_TRUE(hasRow(rows, QStringLiteral("学费 1 12.345 12.35"))) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text.count(QStringLiteral("12.345")), 1) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("肆分")));
    // Printing leaves the stored total and capital text as they were.
    EXPECT_EQ(stored(QStringLiteral("totalamt"), 9).toDouble(), 12.345);
    EXPECT_EQ(stored(QStringLiteral("cnamt"), 9), QStringLiteral("壹拾贰元叁角肆分"));
}

// A line prints as it is stored: quantity and unit price with their own decimals, the amount
// to the fen; read together they make the arithmetic the receipt holds.
TEST_F(ReceiptAmountPrintTest, LinesPrintTheirStoredQuantityAndPrice)
{
    receipts::ReceiptDraft draft;
    draft.header.billDate = QDate(2024, 5, 6);
    draft.header.companyName = QStringLiteral("张三");
    draft.header.total = QStringLiteral("167.9");
    // 2.5 x 12.345 = 30.8625 prints as 30.86 and 3 x 12.345 = 37.035 as 37.04. With the 100 line
    // they add to 167.90, the header total entered as 167.9.
    draft.lines.push_back({QStringLiteral("A01"), QStringLiteral("学费"), {}, {}, QStringLiteral("2.5"),
                           QStringLiteral("12.345"), QStringLiteral("30.8625"), {}});
    draft.lines.push_back({QStringLiteral("A02"), QStringLiteral("书本费"), {}, {}, QStringLiteral("3"),
                           QStringLiteral("12.345"), QStringLiteral("37.035"), {}});
    draft.lines.push_back({QStringLiteral("A03"), QStringLiteral("杂费"), {}, {}, QStringLiteral("1"),
                           QStringLiteral("100"), QStringLiteral("100"), {}});
    const receipts::SaveOutcome saved = receipts::SaveReceipt(ShareDM1->ShareConn, draft);
    ASSERT_TRUE(saved.ok) << saved.detail.toStdString();

    const QStringList rows = printedRows(saved.saleId, saved.billCode);
    // A whole-number price prints with two decimals, 100.00, while 12.345 keeps its three.
    for (const char* row : {"A01 学费 2.5 12.345 30.86", "A02 书本费 3 12.345 37.04", "A03 杂费 1 100.00 100.00"})
        EXPECT_TRUE(hasRow(rows, QString::fromUtf8(row))) << row << "\n" << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(printed(saved.saleId, saved.billCode).contains(QStringLiteral("￥167.90")));
}

TEST(FormatPrice, StoredDecimalsAndAtLeastTwo)
{
    // FormatPrice keeps a value's own decimals but shows at least two. 0.1 + 0.2 prints 0.30, the
    // text 12.3450 loses its trailing zero, and 1e-5 prints without an exponent. Empty or invalid
    // input gives empty text, and non-numeric text comes back unchanged.
    const struct { QVariant value; const char* text; } cases[] = {
        {12.345, "12.345"}, {12.5, "12.50"}, {100, "100.00"}, {0.1 + 0.2, "0.30"}, {-12.345, "-12.345"},
        {-3, "-3.00"}, {0, "0.00"}, {0.125, "0.125"}, {QStringLiteral("12.3450"), "12.345"}, {1e-5, "0.00001"},
        {1e15, "1000000000000000.00"}, {QString(""), ""}, {QVariant(), ""}, {QStringLiteral("abc"), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPrice(c.value), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
    RegisterCoreReportFunctions();
    // The registered names match in any case, as formatprice and FORMATMONEY show.
    EXPECT_EQ(CallReportFunction(QStringLiteral("formatprice"), {12.345}).toString(), QStringLiteral("12.345"));
    EXPECT_EQ(CallReportFunction(QStringLiteral("FORMATMONEY"), {12.345}).toString(), QStringLiteral("12.35"));
    // The designer offers it beside FormatMoney.
    QStringList offered;
    // The designer's function catalog is checked for both names, so layouts can pick either one.
    for (const auto& f : report::DesignerCatalog::functions())
        offered << f.name;
    EXPECT_TRUE(offered.contains(QStringLiteral("FormatPrice")) && offered.contains(QStringLiteral("FormatMoney")))
        << offered.join(QLatin1Char(' ')).toStdString();
}

TEST(FormatMoney, TwoDecimalsForLayouts)
{
    // Each numeric case shows two decimals. 2.675 rounds up to 2.68, and -0.001 rounds to 0.00
    // with no minus sign.
    const struct { QVariant value; const char* text; } cases[] = {
        {1096, "1096.00"}, {381.5, "381.50"}, {2.675, "2.68"}, {-0.001, "0.00"}, {QStringLiteral("12.5"), "12.50"},
        {QString(""), ""}, {QVariant(), ""}, {QStringLiteral("abc"), "abc"}, {1e15, "1000000000000000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMoney(c.value), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
    RegisterCoreReportFunctions();
    EXPECT_EQ(CallReportFunction(QStringLiteral("formatmoney"), {1096}).toString(), QStringLiteral("1096.00"));
}

} // namespace
