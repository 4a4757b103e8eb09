/*
 * Drives the system log window against four seeded log rows: two from today, one from earlier this
 * month and one from the month before. It checks the range combo, keyword search, column sorting,
 * checked-row deletion and the status panels. Each test builds a TForm_XT_SysLog and shows it so
 * it loads its list. It then calls the window's handlers directly (ComboBox2Change,
 * SpeedButton3Click, N10Click) and reads the ListView1 columns back through column(). Every
 * N10Click that should ask first gets one answer queued on prompts. Two tests work below the
 * window, on the SQL plan of SysLogRangeCondition and on the widths of the status bar labels.
 */
#include "../ui/ShellTestSupport.h"

#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/shell/SysLogQueries.h"
#include "core/ui/TForm_XT_SysLog.h"
#include "platform/db/Query.h"
#include "ui/ListView.h"
#include "ui/TForm_AA_ShowBillInfo.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class SysLogWindow : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RunSchemaUpgrade();
        loginAsAdministrator();
        // Today is 2017-04-12.
        addLog(1, QStringLiteral("张三"), QStringLiteral("2017-04-12 08:00:00"), QStringLiteral("【新增】单据"), QStringLiteral("SJ001"));
        // The apostrophe in this operator name lets the search tests check that a quote is matched
        // as plain text.
        addLog(2, QStringLiteral("O'Neil"), QStringLiteral("2017-04-12 08:30:00"), QStringLiteral("【打印】单据【样式1】"), QStringLiteral("SJ002"));
        addLog(3, QStringLiteral("admin"), QStringLiteral("2017-04-01 10:00:00"), QStringLiteral("【删除】单据"), QStringLiteral("SJ003"));
        // This is the only row from the previous month and the only one without a bill code, so it
        // shows up only under the widest range.
        addLog(4, QStringLiteral("李四"), QStringLiteral("2017-03-31 10:00:00"), QStringLiteral("清空数据"), QString());
    }
    // Inserts one xt_log row with bound parameters, so quotes in op or content reach the table
    // unchanged; billid and logflag are always 0.
    void addLog(qint64 id, const QString& op, const QString& date, const QString& content, const QString& code)
    {
        db::Query q(ShareDM1->ShareConn);
        q.execute(QStringLiteral("insert into xt_log(logid,opname,opdate,opcontent,billcode,billid,logflag)values(?,?,?,?,?,0,0)"),
                  {id, op, date, content, code});
    }
    // Collects column c of every top-level row, top to bottom, so a whole column can be compared
    // with one QStringList.
    static QStringList column(const ListView* list, int c)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    }
};

TEST_F(SysLogWindow, RangesAndSearch)
{
    TForm_XT_SysLog w;
    w.show();
    // The default view holds only today's two rows, log 2 above log 1; the panels count them and
    // put the current row at 1.
    EXPECT_EQ(column(w.ListView1, 2), (QStringList{QStringLiteral("SJ002"), QStringLiteral("SJ001")}));
    EXPECT_EQ(w.panelText(0), QStringLiteral("总记录：2"));
    EXPECT_EQ(w.panelText(1), QStringLiteral("当前行：1"));
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(1), QStringLiteral("2017-04-12 08:30:00"));

    // Index 1 widens the range to the month, adding log 3 but not log 4.
    w.ComboBox2->setCurrentIndex(1);
    w.ComboBox2Change();
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 3);

    // A quote is searched for literally; the range stays applied.
    w.Edit1->setText(QStringLiteral("O'Neil"));
    // Return in the keyword box runs the same search as SpeedButton3Click.
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(column(w.ListView1, 0), QStringList{QStringLiteral("O'Neil")});
    // 单据 appears in the content of logs 1 to 3, so all three rows the month range allows still
    // match.
    w.Edit1->setText(QStringLiteral("单据"));
    w.SpeedButton3Click();
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 3);
    // An empty keyword lifts the filter but keeps the month range.
    w.Edit1->clear();
    w.SpeedButton3Click();
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 3);

    // Choosing a range after a search drops the keyword.
    w.Edit1->setText(QStringLiteral("O'Neil"));
    w.SpeedButton3Click();
    // Index 2 is the widest range; with the keyword still in Edit1 a filtered list would show one
    // row, not four.
    w.ComboBox2->setCurrentIndex(2);
    w.ComboBox2Change();
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 4);
    EXPECT_EQ(w.panelText(0), QStringLiteral("总记录：4"));
}

TEST_F(SysLogWindow, EveryClickFlipsTheOneDirectionFlag)
{
    TForm_XT_SysLog w;
    w.show();
    w.ComboBox2->setCurrentIndex(2);
    w.ComboBox2Change();
    // The first click leaves column 0 descending, and the apostrophe name sits above admin only
    // because its capital O is compared as lowercase.
    w.ListView1ColumnClick(0);
    EXPECT_EQ(column(w.ListView1, 0), (QStringList{QStringLiteral("李四"), QStringLiteral("张三"), QStringLiteral("O'Neil"),
                                                   QStringLiteral("admin")})); // only ASCII letters fold
    // A click on another column flips the same flag rather than starting fresh, so column 3 comes
    // out ascending, with the bracketed entries before 清空数据.
    w.ListView1ColumnClick(3);
    EXPECT_EQ(column(w.ListView1, 3).first(), QStringLiteral("【删除】单据"));
    EXPECT_EQ(column(w.ListView1, 3).last(), QStringLiteral("清空数据"));
}

TEST_F(SysLogWindow, DeleteTakesTheCheckedRowsOrElseTheSelectedOne)
{
    TForm_XT_SysLog w;
    w.show();
    w.ComboBox2->setCurrentIndex(2);
    // Under the widest range the rows read log 4, 3, 2, 1, so the row picked below is log 3 and
    // the survivors read empty, SJ002, SJ001.
    w.ComboBox2Change();

    // Nothing checked: the selected row alone.
    w.ListView1->setCurrentItem(w.ListView1->topLevelItem(1));
    prompts->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    w.N10Click();
    EXPECT_EQ(countRows(QStringLiteral("xt_log")), 3);
    EXPECT_EQ(column(w.ListView1, 2), (QStringList{QString(), QStringLiteral("SJ002"), QStringLiteral("SJ001")}));

    // Space checks the selected row; 反选 flips them all.
    w.ListView1->setFocus();
    w.ListView1->setCurrentItem(w.ListView1->topLevelItem(0));
    // Row 0 is log 4; Space toggles its check, and the third panel follows CheckedCount.
    QTest::keyClick(w.ListView1, Qt::Key_Space);
    EXPECT_EQ(w.CheckedCount, 1);
    EXPECT_EQ(w.panelText(2), QStringLiteral("已勾选：1"));
    // Inverting unchecks log 4 and checks logs 2 and 1, hence two.
    w.InvertAll();
    EXPECT_EQ(w.CheckedCount, 2);
    // Answering No must leave the table untouched even with rows checked.
    prompts->expect(QStringLiteral("是否确定删除？"), sys::No);
    w.N10Click();
    EXPECT_EQ(countRows(QStringLiteral("xt_log")), 3);

    // Checking all three and confirming removes every remaining row; the current-row and checked
    // panels drop to 0.
    w.CheckAll();
    prompts->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    w.N10Click();
    EXPECT_EQ(countRows(QStringLiteral("xt_log")), 0);
    EXPECT_EQ(w.panelText(0), QStringLiteral("总记录：4"));
    EXPECT_EQ(w.panelText(1), QStringLiteral("当前行：0"));
    EXPECT_EQ(w.panelText(2), QStringLiteral("已勾选：0"));
    // With no row at all, nothing is asked.
    w.N10Click();
}

TEST_F(SysLogWindow, ARowKeyedPast32BitsIsDeletedByItsKey)
{
    // 3000000005 is above the 32-bit signed maximum of 2147483647. Cut to 32 bits it would become
    // -1294967291, which matches no row, so the count would stay at five instead of falling to
    // four.
    addLog(3000000005, QStringLiteral("张三"), QStringLiteral("2017-04-12 09:00:00"), QStringLiteral("【新增】单据"), QStringLiteral("SJ005"));
    TForm_XT_SysLog w;
    w.show();
    ASSERT_EQ(column(w.ListView1, 2).value(0), QStringLiteral("SJ005"));
    w.ListView1->setCurrentItem(w.ListView1->topLevelItem(0));
    prompts->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    w.N10Click();
    EXPECT_EQ(countRows(QStringLiteral("xt_log")), 4);
    EXPECT_EQ(column(w.ListView1, 2).value(0), QStringLiteral("SJ002"));
}

TEST_F(SysLogWindow, AFailedRowStaysAndIsListed)
{
    // A SQLite trigger aborts any delete of log 2, so a bulk delete meets one failing row among
    // rows that succeed.
    ShareDM1->ShareConn.execute(QStringLiteral("create trigger keep before delete on xt_log when old.logid=2 "
                                               "begin select raise(abort,'kept'); end"));
    TForm_XT_SysLog w;
    w.show();
    // Today's range lists logs 2 and 1, and both get checked.
    w.CheckAll();
    prompts->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    // The failure report opens modally during N10Click; this callback checks that it names SJ002
    // and closes it so the deletion can finish.
    onNextModal<TForm_AA_ShowBillInfo>([](TForm_AA_ShowBillInfo* info) {
        EXPECT_TRUE(info->Memo1->toPlainText().contains(QStringLiteral("SJ002：删除失败！")));
        info->close();
    });
    w.N10Click();
    // Log 1 is gone, while log 2 stays listed and keeps its check, so CheckedCount is 1.
    EXPECT_EQ(column(w.ListView1, 2), QStringList{QStringLiteral("SJ002")});
    EXPECT_EQ(w.CheckedCount, 1);
}

TEST_F(SysLogWindow, NeverSmallerThanItsMinimum)
{
    TForm_XT_SysLog w;
    w.show();
    w.resize(600, 400);
    EXPECT_GE(w.width(), 835);
    EXPECT_GE(w.height(), 500);
}

} // namespace

TEST_F(SysLogWindow, KeywordsMatchLiterally)
{
    // Row 5 puts an underscore in its operator and a percent sign in its content, the two LIKE
    // wildcards. '%' finds it through the content and '_' through the operator, so both fields are
    // searched.
    addLog(5, QStringLiteral("A_B"), QStringLiteral("2017-04-12 09:00:00"), QStringLiteral("满50%减免"), QString());
    TForm_XT_SysLog w;
    w.show();
    w.ComboBox2->setCurrentIndex(2);
    w.ComboBox2Change();
    struct Case
    {
        QString keyword;
        QStringList operators;
    };
    // A wildcard taken as a pattern would match every row; only literal matching leaves the single
    // row listed. The last keyword, 100000 percent signs, must simply find nothing.
    const QList<Case> cases = {
        {QStringLiteral("%"), {QStringLiteral("A_B")}},
        {QStringLiteral("_"), {QStringLiteral("A_B")}},
        {QStringLiteral("50%"), {QStringLiteral("A_B")}},
        {QStringLiteral("O'Neil"), {QStringLiteral("O'Neil")}},
        {QString(100000, QLatin1Char('%')), {}},
    };
    for (const Case& c : cases) {
        // The trace keeps only the first ten characters so the long keyword does not flood the
        // failure output.
        SCOPED_TRACE(c.keyword.left(10).toStdString());
        w.Edit1->setText(c.keyword);
        w.SpeedButton3Click();
        EXPECT_EQ(column(w.ListView1, 0), c.operators);
    }
}

TEST_F(SysLogWindow, DayRangesAreServedByTheDateIndex)
{
    // Both day-based ranges are built for one fixed day and spliced after 'where 1=1 and', so
    // c.text must be a bare predicate whose placeholders line up with c.params.
    for (SysLogRange range : {SysLogRange::Today, SysLogRange::ThisMonth}) {
        const SysLogCondition c = SysLogRangeCondition(range, QDate(2017, 4, 12));
        db::Query plan(ShareDM1->ShareConn);
        // EXPLAIN QUERY PLAN returns one row per step, and its detail column names the index only
        // when SQLite uses it to find rows.
        plan.open(QStringLiteral("explain query plan select logid from xt_log where 1=1 and ") + c.text, c.params);
        QString steps;
        for (; !plan.eof(); plan.next())
            steps += plan.asString(QStringLiteral("detail")) + QLatin1Char('\n');
        EXPECT_TRUE(steps.contains(QStringLiteral("ix_xt_log_opdate"))) << steps.toStdString();
    }
}

TEST_F(SysLogWindow, TheCheckedPanelIsFiftyWideYetShowsItsWholeText)
{
    TForm_XT_SysLog w;
    w.resize(1366, 600);
    w.show();
    w.CheckAll();
    // Lets the status bar lay out after CheckAll changes the third panel's text, before any width
    // is read.
    QApplication::processEvents();
    // Only direct children are taken, so labels nested deeper in the bar do not count among the
    // three panels.
    const QList<QLabel*> panels = w.StatusBar1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->width(), 105);
    EXPECT_EQ(panels[1]->width(), 105);
    EXPECT_EQ(panels[2]->text(), QStringLiteral("已勾选：2"));
    EXPECT_EQ(panels[2]->minimumWidth(), 50);
    // The last panel runs on to the bar's end, so its text is never cut.
    EXPECT_GE(panels[2]->contentsRect().width(), panels[2]->fontMetrics().horizontalAdvance(panels[2]->text()));
}
