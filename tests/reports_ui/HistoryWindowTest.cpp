/*
 * Covers the receipt history window and its neighbours, the operator log, the summary window and
 * the print-style functions, over three saved receipts: 甲 with one line and 乙 with two, both
 * today, and 丙 from yesterday. Setup places the sample and receipt layouts under Print_bak and
 * Print in the temporary folder so printing and style files resolve there. Modal steps are
 * scripted: the prompter expects each question, and the runEditDialog and runConditionDialog hooks
 * replace the edit and condition dialogs.
 */
#include "ReportsUiFixture.h"

#include "receipts/reports/PrintStyles.h"
#include "receipts/reports/ui/TForm_AA_OperatorLog.h"
#include "receipts/reports/ui/TForm_SS_History.h"
#include "receipts/reports/ui/TForm_SS_Total1.h"
#include "receipts/entry/ui/TForm_SS_Edit1.h"
#include "ui/ListView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

class HistoryWindowTest : public ReportsUiTest
{
protected:
    void SetUp() override
    {
        ReportsUiTest::SetUp();
        QDir(m_folder.path()).mkpath(QStringLiteral("Print"));
        QDir(m_folder.path()).mkpath(QStringLiteral("Print_bak"));
        QFile::copy(QStringLiteral(SR_RESOURCES_DIR "/Print_bak/Sample.fr3"), m_folder.file(QStringLiteral("Print_bak/Sample.fr3")));
        QFile::copy(QStringLiteral(SR_RESOURCES_DIR "/Print/ss_sale1.fr3"), m_folder.file(QStringLiteral("Print/ss_sale1.fr3")));
        m_first = saveReceipt(QStringLiteral("甲"), today(), {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "10")});
        m_second = saveReceipt(QStringLiteral("乙"), today(),
                               {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "10"), line(QStringLiteral("B1"), QStringLiteral("书费"), "1", "5")});
        saveReceipt(QStringLiteral("丙"), today().addDays(-1), {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "10")});
        m_window = std::make_unique<TForm_SS_History>();
        m_window->show();
    }
    void TearDown() override
    {
        m_window.reset();
        // The print sink is cleared in case a test set it.
        qunsetenv("SCHOOLRECEIPT_PRINT_SINK");
        ReportsUiTest::TearDown();
    }
    QStringList panels() const
    {
        QStringList out;
        // Status bar panels are read from its labels in child order: total rows, current row and
        // checked count.
        for (QLabel* l : m_window->StatusBar1->findChildren<QLabel*>())
            out << l->text();
        return out;
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < m_window->ListView1->topLevelItemCount(); ++i)
            out << m_window->ListView1->topLevelItem(i)->text(3);
        return out;
    }
    qint64 m_first = 0, m_second = 0;
    std::unique_ptr<TForm_SS_History> m_window;
};

TEST_F(HistoryWindowTest, OpensOnTodayNewestFirstWithLines)
{
    // Only today's receipts load at first, newest first, and the top one is current with its two
    // lines shown.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
    EXPECT_EQ(m_window->CurrentId, m_second);
    EXPECT_EQ(m_window->ListView2->topLevelItemCount(), 2);
    EXPECT_EQ(panels(), (QStringList{QStringLiteral("总记录：2"), QStringLiteral("当前行：1"), QStringLiteral("已勾选：0")}));
    EXPECT_EQ(State().SelectedBillType, 0);

    // Switching the business filter and calling its change handler brings in yesterday's receipt
    // as well.
    m_window->ComboBox2->setCurrentText(QStringLiteral("全部业务"));
    m_window->ComboBox2Change();
    EXPECT_EQ(names().size(), 3);
}

TEST_F(HistoryWindowTest, TotalKeywordMustBeANumber)
{
    m_window->ComboBox1->setCurrentIndex(12);
    m_window->Edit1->setText(QStringLiteral("abc"));
    m_prompter->expect(QStringLiteral("总金额应为数字，请重新输入！"));
    // A non-numeric keyword is refused with a prompt and both receipts stay listed; 15 then
    // matches only 乙, whose lines total 10 + 5.
    m_window->SpeedButton3Click();
    EXPECT_EQ(names().size(), 2);
    m_window->Edit1->setText(QStringLiteral("15"));
    m_window->SpeedButton3Click();
    EXPECT_EQ(names(), QStringList{QStringLiteral("乙")});
}

TEST_F(HistoryWindowTest, CancelledAdvancedQueryKeepsTheList)
{
    // The hook returns a default BoundCondition, taken as a cancel: the filter SQL and the list
    // stay as they were.
    m_window->runConditionDialog = [](QWidget*) { return BoundCondition(); };
    const QString before = m_window->FilterText.sql;
    m_window->SpeedButton4Click();
    EXPECT_EQ(m_window->FilterText.sql, before);
    EXPECT_EQ(names().size(), 2);
}

TEST_F(HistoryWindowTest, DeleteCheckedRows)
{
    m_window->CheckAll();
    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    // With all rows checked, deleting removes both of today's receipts, and only yesterday's
    // remains in ss_sale.
    m_window->BitBtn3Click();
    EXPECT_EQ(m_window->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(m_window->ListView2->topLevelItemCount(), 0);
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 1);
    // The first panel is skipped; the current row and checked counts drop to 0.
    EXPECT_EQ(panels().mid(1), (QStringList{QStringLiteral("当前行：0"), QStringLiteral("已勾选：0")}));
}

TEST_F(HistoryWindowTest, OperatorWithoutRightsIsRefused)
{
    // An operator of type 收款人 is refused both delete and modify, the prompt need only contain the
    // blocking text, and all three receipts remain.
    State().CurOperatorType = QStringLiteral("收款人");
    m_prompter->expectContaining(QStringLiteral("操作被阻止！"));
    m_window->BitBtn3Click();
    m_prompter->expectContaining(QStringLiteral("操作被阻止！"));
    m_window->N5Click();
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 3);
}

TEST_F(HistoryWindowTest, PrintMarksLogsAndModifyAsksOnPrintedReceipt)
{
    qputenv("SCHOOLRECEIPT_PRINT_SINK", m_folder.file(QStringLiteral("sink")).toUtf8());
    QDir().mkpath(m_folder.file(QStringLiteral("sink")));
    // This prints 乙, the current receipt, into the sink folder: the row gains an icon, printqty
    // becomes 1 and one print entry is logged.
    m_window->PrintReceipts(1);
    EXPECT_FALSE(m_window->ListView1->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(scalar(QStringLiteral("select printqty from ss_sale where saleid=?"), {m_second}).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("xt_log"), QStringLiteral("opcontent='【打印】单据【收据】' and billid=%1").arg(m_second)), 1);

    bool ran = false;
    m_window->runEditDialog = [&](TForm_SS_Edit1&) { ran = true; };
    // Modifying a printed receipt asks first, and No stops before the edit hook runs.
    m_prompter->expect(QStringLiteral("单据已被打印，是否确定再次修改？"), sys::No);
    m_window->N5Click();
    EXPECT_FALSE(ran);
    m_prompter->expect(QStringLiteral("单据已被打印，是否确定再次修改？"), sys::Yes);
    // This hook checks it received 乙's id, renames the company in the database and sets Saved,
    // after which the window must show the renamed row.
    m_window->runEditDialog = [&](TForm_SS_Edit1& dialog) {
        ran = dialog.SaleId == m_second;
        exec(QStringLiteral("update ss_sale set companyname='乙改' where saleid=?"), {m_second});
        dialog.Saved = true;
    };
    m_window->N5Click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->text(3), QStringLiteral("乙改"));
}

// A receipt keyed past the largest 32-bit number is shown, handed to the modification
// dialog and to a copy, has its log and is deleted, each by its own key.
TEST_F(HistoryWindowTest, AReceiptKeyedPast32BitsIsShownModifiedCopiedLoggedAndDeleted)
{
    // Raising the key counters by three billion makes the next receipt, its detail lines and its
    // log entry take ids above 2147483647, so every step below runs on a key an int cannot hold.
    exec(QStringLiteral("update xt_tablekey set maxkey=maxkey+3000000000 where tablename in ('ss_sale','ss_saledetail','xt_log')"));
    const qint64 big = saveReceipt(QStringLiteral("丁"), today(),
                                   {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "10"),
                                    line(QStringLiteral("B1"), QStringLiteral("书费"), "1", "5"),
                                    line(QStringLiteral("C1"), QStringLiteral("杂费"), "1", "1")});
    ASSERT_GT(big, 3000000000);
    // Reloading lists the new receipt first and makes it current with its three lines.
    m_window->LoadReceipts();
    ASSERT_EQ(names().value(0), QStringLiteral("丁"));
    EXPECT_EQ(m_window->CurrentId, big);
    EXPECT_EQ(m_window->ListView2->topLevelItemCount(), 3);

    qint64 edited = 0;
    m_window->runEditDialog = [&](TForm_SS_Edit1& dialog) { edited = dialog.SaleId; };
    m_window->N5Click();
    EXPECT_EQ(edited, big);
    // The copy action must pass the full id on as CopySaleId.
    m_window->BitBtn2Click();
    EXPECT_EQ(State().CopySaleId, big);

    TForm_AA_OperatorLog log;
    log.BillId = big;
    log.show();
    // The operator log opened on the large id must find the receipt's single entry.
    EXPECT_EQ(log.ListView1->topLevelItemCount(), 1);

    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    m_window->BitBtn3Click();
    EXPECT_EQ(count(QStringLiteral("ss_sale"), QStringLiteral("saleid=%1").arg(big)), 0);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("saleid=%1").arg(big)), 0);
    // After deletion neither table holds the id, and the list goes back to 乙 then 甲.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
}

TEST_F(HistoryWindowTest, OperationLogListsTheReceiptsRows)
{
    TForm_AA_OperatorLog log;
    log.BillId = m_first;
    log.show();
    ASSERT_EQ(log.ListView1->topLevelItemCount(), 1);
    // A new receipt leaves one 【新增】单据 entry, shown in column 2.
    EXPECT_EQ(log.ListView1->topLevelItem(0)->text(2), QStringLiteral("【新增】单据"));
}

TEST_F(HistoryWindowTest, SummaryKindTakesEffectOnReload)
{
    TForm_SS_Total1 total;
    total.show();
    EXPECT_EQ(total.ListView1->topLevelItemCount(), 3); // A1, B1, totals
    total.RadioButtons->button(1)->setChecked(true);
    // Picking the second summary kind does not reload by itself; the rows change only on Reload,
    // which groups by 学员姓名.
    EXPECT_EQ(total.ListView1->topLevelItemCount(), 3);
    total.Reload();
    EXPECT_EQ(total.ListView1->headerText(0), QStringLiteral("学员姓名"));
    EXPECT_EQ(total.ListView1->topLevelItemCount(), 4); // 甲, 乙, 丙, totals
}

TEST_F(HistoryWindowTest, StylesNumberTheirFilesAndRefuseDuplicates)
{
    const StyleOutcome a = CreatePrintStyle(QStringLiteral("A4"), QStringLiteral("收据"), false, {});
    ASSERT_TRUE(a.ok) << a.message.toStdString();
    // A new style gets the next free number in its file name, ss_sale2.fr3 beside the existing
    // ss_sale1.fr3, and the file is created in Print.
    EXPECT_EQ(ReadPrintStyle(a.recId)->printFile, QStringLiteral("ss_sale2.fr3"));
    EXPECT_TRUE(QFileInfo::exists(m_folder.file(QStringLiteral("Print/ss_sale2.fr3"))));
    // Duplicate names are caught regardless of letter case, on create and on rename.
    EXPECT_EQ(CreatePrintStyle(QStringLiteral("a4"), {}, false, {}).message, QStringLiteral("样式名称重复！"));
    EXPECT_TRUE(ChangePrintStyle(a.recId, QStringLiteral("A4"), QStringLiteral("发票"), true).ok);
    EXPECT_EQ(ChangePrintStyle(a.recId, QStringLiteral("收据"), {}, true).message, QStringLiteral("样式名称重复！"));
    // Deleting a style removes its file, and the next style created takes number 2 again, as its
    // curNo shows.
    ASSERT_TRUE(DeletePrintStyle(a.recId).ok);
    EXPECT_FALSE(QFileInfo::exists(m_folder.file(QStringLiteral("Print/ss_sale2.fr3"))));
    EXPECT_EQ(ReadPrintStyle(CreatePrintStyle(QStringLiteral("B"), {}, false, {}).recId)->curNo, 2);

    // Style 1's print file is pointed outside the Print folder: StyleLayoutPath will not resolve
    // it, restoring the default fails, and deleting the style succeeds while the file outside is
    // left in place.
    exec(QStringLiteral("update pr_printcfg set PrintFile='../velmodata18.0.mdb' where RecID=1"));
    EXPECT_TRUE(StyleLayoutPath(QStringLiteral("../velmodata18.0.mdb")).isEmpty());
    EXPECT_FALSE(RestoreDefaultLayout(1).ok);
    EXPECT_TRUE(DeletePrintStyle(1).ok);
    EXPECT_TRUE(QFileInfo::exists(m_folder.file(QStringLiteral("velmodata18.0.mdb"))));
}
