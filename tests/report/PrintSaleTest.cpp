/*
 * Drives PrintSale and PrintSaleList against a copied database and the sample layout, with
 * printing sent as PDF files into a temporary folder named by SCHOOLRECEIPT_PRINT_SINK.
 * RecordingHost and ListRows implement the host and list interfaces in memory, recording messages,
 * waits, queued SMS and which rows were marked printed. Each test then reads the sink files, the
 * xt_log rows and ss_sale.printqty to see what a print wrote. Refused or failed prints are checked
 * to have written none of them.
 */
#include "ReportTestHelpers.h"
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "receipts/reports/PrintSale.h"
#include "receipts/reports/PrintSaleHost.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using report_testing::pdfPageCount;
using report_testing::pdfText;

namespace {

// Records what the routines ask of the windows; printing goes to the real print sink.
class RecordingHost : public PrintSaleHost
{
public:
    QStringList events;
    void showMessage(const QString& text) override { events << QStringLiteral("message:") + text; }
    void showWait(const QString& text) override { events << QStringLiteral("wait:") + text; }
    void hideWait() override { events << QStringLiteral("hide"); }
    // The log count is read at the moment the SMS is queued. The list test expects 0 while the
    // logs exist afterwards, so each SMS is queued before that receipt's log row is written.
    void queueReceiptSms(qint64 saleId, const QString& billCode) override
    {
        auto& q = ShareDM1->ShareQuery1;
        q.open(QStringLiteral("select count(*) as n from xt_log where billid=?"), {saleId});
        events << QStringLiteral("sms:%1:%2:logs=%3").arg(saleId).arg(billCode).arg(q.asInt(QStringLiteral("n")));
    }
};

// Keeps the receipt list in memory. The checked flag picks the rows for list printing, selected is
// the row used when none are checked, and markPrinted records each row the routine reports as
// printed.
class ListRows : public ReceiptListRows
{
public:
    struct Row
    {
        QString billCode;
        int saleId;
        bool checked;
        bool printed = false;
    };
    QList<Row> rows;
    // A value of -1 means no row is selected.
    int selected = -1;
    int rowCount() const override { return int(rows.size()); }
    bool isChecked(int r) const override { return rows[r].checked; }
    int selectedRow() const override { return selected; }
    QString billCode(int r) const override { return rows[r].billCode; }
    qint64 saleId(int r) const override { return rows[r].saleId; }
    void markPrinted(int r) override { rows[r].printed = true; }
};

class PrintSaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report_testing::registerAmtToCNStandIn();
        State().AppDir = m_folder.path();
        testing_support::copyShippedDatabase(m_folder);
        ConnectDatabase();
        RunSchemaUpgrade();
        State().CurOperatorName = QStringLiteral("系统管理员");
        State().OrgName = QStringLiteral("岚帆测试学校");
        State().PreviewBeforePrint = false;
        State().SmsSendType = 0;
        QDir().mkpath(m_folder.file(QStringLiteral("Print")));
        // Style 1 reads Print/ss_sale1.fr3 under AppDir. The missing-style case relies on no file
        // existing for style 99.
        ASSERT_TRUE(QFile::copy(report_testing::sampleLayoutPath(), m_folder.file(QStringLiteral("Print/ss_sale1.fr3"))));
        // With this variable set, printing writes PDF files into m_sink. The no-printer test
        // unsets it to make printing fail.
        qputenv("SCHOOLRECEIPT_PRINT_SINK", m_sink.path().toUtf8());
        SetPrintSaleHost(&m_host);
        // Receipt 5 gets a total of 999 so the list test can make its preparation fail. The other
        // receipts total 125.
        for (int id : {3, 4, 5, 7})
            addReceipt(id, id == 5 ? 999 : 125);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the host pointer and the sink variable are cleared before the
        // database is closed.
        SetPrintSaleHost(nullptr);
        qunsetenv("SCHOOLRECEIPT_PRINT_SINK");
        DisconnectDatabase();
    }

    void addReceipt(int id, double total)
    {
        auto& u = ShareDM1->ShareUpdate1;
        // Bill codes pad the id to four digits, so 7 becomes SK0007. printqty starts at 0, so one
        // print shows as 1.
        u.execute(QStringLiteral("insert into ss_sale(saleid,billdate,billcode,opname,companyname,totalamt,y1,s1,b1,printqty) "
                                 "values(?,?,?,?,?,?,'5','2','1',0)"),
                  {id, QStringLiteral("2024-05-01 00:00:00"), QStringLiteral("SK%1").arg(id, 4, 10, QLatin1Char('0')),
                   QStringLiteral("系统管理员"), QStringLiteral("学员%1").arg(id), total});
        const QStringList names = {QStringLiteral("学费"), QStringLiteral("书本费"), QStringLiteral("资料费")};
        // Gives each receipt three detail lines with ids id*10+i (70, 71 and 72 for receipt 7),
        // all with amount 0.
        for (int i = 0; i < 3; ++i)
            u.execute(QStringLiteral("insert into ss_saledetail(saleid,saledetailid,name,amt) values(?,?,?,?)"),
                      {id, id * 10 + i, names[i], 0});
    }

    int printQty(int id)
    {
        auto& q = ShareDM1->ShareQuery1;
        q.open(QStringLiteral("select printqty from ss_sale where saleid=?"), {id});
        return q.asInt(QStringLiteral("printqty"));
    }

    QStringList logRows()
    {
        auto& q = ShareDM1->ShareQuery1;
        // Log rows are flattened to opcontent|billcode|billid|logflag in logid order, so the order
        // they were written in is compared too.
        q.open(QStringLiteral("select opcontent,billcode,billid,logflag from xt_log order by logid"));
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(q.asString(QStringLiteral("opcontent")), q.asString(QStringLiteral("billcode")))
                        .arg(q.asInt(QStringLiteral("billid")))
                        .arg(q.asInt(QStringLiteral("logflag")));
        return rows;
    }

    QStringList sinkFiles() { return QDir(m_sink.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }
    // value(i) yields an empty name past the end instead of failing.
    QString sinkFile(int i) { return m_sink.file(sinkFiles().value(i)); }

    testing_support::TempFolder m_folder;
    testing_support::TempFolder m_sink;
    RecordingHost m_host;
};

} // namespace

TEST_F(PrintSaleTest, PrintsThroughTheSinkThenLogsAndCounts)
{
    // The arguments vary across the tests as design mode, sale id, bill code, print style and
    // number of copies.
    EXPECT_TRUE(PrintSale(false, 7, QStringLiteral("SK0007"), 1, 1));
    ASSERT_EQ(sinkFiles().size(), 1);
    EXPECT_EQ(pdfPageCount(sinkFile(0)), 1);
    const QString text = pdfText(sinkFile(0)).remove(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("SK0007")));
    EXPECT_TRUE(text.contains(QStringLiteral("岚帆测试学校收据")));
    EXPECT_TRUE(text.contains(QStringLiteral("壹佰贰拾伍元整")));
    EXPECT_TRUE(text.contains(QStringLiteral("2024-05-01"))) << text.toStdString();
    EXPECT_EQ(printQty(7), 1);
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("【打印】单据【收据】|SK0007|7|1")});
    // With PreviewBeforePrint off and SmsSendType 0, a single print neither shows a wait nor
    // queues an SMS.
    EXPECT_TRUE(m_host.events.isEmpty()) << m_host.events.join(QLatin1Char(';')).toStdString();
}

TEST_F(PrintSaleTest, CopiesGiveThatManyPages)
{
    EXPECT_TRUE(PrintSale(false, 7, QStringLiteral("SK0007"), 1, 3));
    EXPECT_EQ(pdfPageCount(sinkFile(0)), 3);
    // Three copies give three pages but raise printqty only once.
    EXPECT_EQ(printQty(7), 1);
}

TEST_F(PrintSaleTest, BlankFormLogsItsOwnTextAndCountsNothing)
{
    EXPECT_TRUE(PrintSale(false, -1, QString(), 1, 1));
    ASSERT_EQ(sinkFiles().size(), 1);
    EXPECT_EQ(pdfText(sinkFile(0)).count(QStringLiteral("ⓧ")), 10);
    // The blank form, printed for sale id -1 with no bill code, logs an empty bill code and billid
    // -1, and no receipt's printqty changes.
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("【打印】空白单据【收据】||-1|1")});
    EXPECT_EQ(printQty(7), 0);
}

TEST_F(PrintSaleTest, MissingLayoutOrStyleShowsTheMessageAndWritesNothing)
{
    struct Case
    {
        const char* what;
        int style;
        bool removeFile;
        const char* message;
    };
    // The cases run in order and only the second removes the file, so the first fails on the
    // unknown style alone.
    const Case cases[] = {{"no such style", 99, false, "报表文件不存在或丢失！"},
                          {"file removed", 1, true, "报表文件不存在或丢失！"}};
    for (const auto& c : cases) {
        m_host.events.clear();
        if (c.removeFile)
            QFile::remove(m_folder.file(QStringLiteral("Print/ss_sale1.fr3")));
        EXPECT_FALSE(PrintSale(false, 7, QStringLiteral("SK0007"), c.style, 1)) << c.what;
        EXPECT_EQ(m_host.events, QStringList{QStringLiteral("message:") + QString::fromUtf8(c.message)}) << c.what;
        EXPECT_TRUE(sinkFiles().isEmpty()) << c.what;
        EXPECT_TRUE(logRows().isEmpty()) << c.what;
        EXPECT_EQ(printQty(7), 0) << c.what;
    }
}

TEST_F(PrintSaleTest, LayoutThatIsNotOursIsRefused)
{
    QFile file(m_folder.file(QStringLiteral("Print/ss_sale1.fr3")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A foreign report document replaces the layout. The file exists, so the refusal comes from
    // its content rather than from the missing-file check.
    file.write("<?xml version=\"1.0\"?><TfrxReport/>");
    file.close();
    EXPECT_FALSE(PrintSale(false, 7, QStringLiteral("SK0007"), 1, 1));
    ASSERT_EQ(m_host.events.size(), 1);
    EXPECT_TRUE(m_host.events[0].contains(QStringLiteral("不是本程序的报表文件")));
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(PrintSaleTest, NoPrinterMeansAMessageAndNothingWritten)
{
    // Without the sink variable there is no printer to send to, so the print fails with a message
    // and writes neither log nor count.
    qunsetenv("SCHOOLRECEIPT_PRINT_SINK");
    EXPECT_FALSE(PrintSale(false, 7, QStringLiteral("SK0007"), 1, 1));
    ASSERT_EQ(m_host.events.size(), 1);
    EXPECT_TRUE(m_host.events[0].contains(QStringLiteral("打印机")));
    EXPECT_TRUE(logRows().isEmpty());
    EXPECT_EQ(printQty(7), 0);
}

TEST_F(PrintSaleTest, DesignModeWritesNothing)
{
    // Design mode returns false even with a valid style, and writes no file and no log.
    EXPECT_FALSE(PrintSale(true, 0, QString(), 1, 1));
    EXPECT_TRUE(sinkFiles().isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(PrintSaleTest, ListPrintsCheckedRowsIntoOneReportInListOrder)
{
    // SmsSendType 2 makes each printed receipt queue an SMS, which the 0 set in SetUp does not.
    State().SmsSendType = 2;
    ListRows list;
    // Row 1 repeats SK0007 but is unchecked. Only the checked rows 0, 2 and 3 print, one page
    // each, in list order, into a single PDF.
    list.rows = {{QStringLiteral("SK0004"), 4, true}, {QStringLiteral("SK0007"), 7, false}, {QStringLiteral("SK0003"), 3, true},
                 {QStringLiteral("SK0007"), 7, true}};
    EXPECT_TRUE(PrintSaleList(list, 0, 1));
    ASSERT_EQ(sinkFiles().size(), 1);
    ASSERT_EQ(pdfPageCount(sinkFile(0)), 3);
    EXPECT_TRUE(pdfText(sinkFile(0), 1).contains(QStringLiteral("SK0004")));
    EXPECT_TRUE(pdfText(sinkFile(0), 2).contains(QStringLiteral("SK0003")));
    EXPECT_TRUE(pdfText(sinkFile(0), 3).contains(QStringLiteral("SK0007")));
    EXPECT_EQ(logRows(), (QStringList{QStringLiteral("【打印】单据【收据】|SK0004|4|1"), QStringLiteral("【打印】单据【收据】|SK0003|3|1"),
                                      QStringLiteral("【打印】单据【收据】|SK0007|7|1")}));
    // One wait is shown and hidden around preparing. The SMS requests follow afterwards, in list
    // order.
    EXPECT_EQ(m_host.events, (QStringList{QStringLiteral("wait:正在准备报表，请稍候......"), QStringLiteral("hide"),
                                          QStringLiteral("sms:4:SK0004:logs=0"), QStringLiteral("sms:3:SK0003:logs=0"),
                                          QStringLiteral("sms:7:SK0007:logs=0")}));
    EXPECT_TRUE(list.rows[0].printed && list.rows[2].printed && list.rows[3].printed);
    EXPECT_FALSE(list.rows[1].printed);
    for (int id : {3, 4, 7})
        EXPECT_EQ(printQty(id), 1);
}

TEST_F(PrintSaleTest, ListWithoutCheckedRowsPrintsTheSelectedRowOrNothing)
{
    ListRows list;
    // With nothing checked and no selection, the call returns false without any host event. Once
    // row 1 is selected, that row prints even though it is unchecked.
    list.rows = {{QStringLiteral("SK0004"), 4, false}, {QStringLiteral("SK0007"), 7, false}};
    EXPECT_FALSE(PrintSaleList(list, 0, 1));
    EXPECT_TRUE(m_host.events.isEmpty());
    list.selected = 1;
    EXPECT_TRUE(PrintSaleList(list, 0, 1));
    EXPECT_EQ(pdfPageCount(sinkFile(0)), 1);
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("【打印】单据【收据】|SK0007|7|1")});
}

TEST_F(PrintSaleTest, ListStopsBeforeWritingWhenAReceiptCannotBePrepared)
{
    // Receipt 5's amount makes the stand-in AmtToCN fail.
    ListRows list;
    list.rows = {{QStringLiteral("SK0004"), 4, true}, {QStringLiteral("SK0005"), 5, true}, {QStringLiteral("SK0007"), 7, true}};
    // Preparation fails at the second receipt, yet nothing of the first is written either: no PDF,
    // no log, no count and no row marked.
    EXPECT_FALSE(PrintSaleList(list, 3, 1));
    EXPECT_TRUE(sinkFiles().isEmpty());
    EXPECT_TRUE(logRows().isEmpty());
    // The events are the wait, then hide, then the error message, so the wait closes before the
    // message shows.
    ASSERT_EQ(m_host.events.size(), 3);
    EXPECT_EQ(m_host.events[1], QStringLiteral("hide"));
    EXPECT_TRUE(m_host.events[2].startsWith(QStringLiteral("message:")));
    for (const auto& row : list.rows)
        EXPECT_FALSE(row.printed);
    EXPECT_EQ(printQty(4), 0);
}
