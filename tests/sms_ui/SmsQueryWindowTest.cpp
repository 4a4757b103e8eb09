/*
 * Tests the SMS query window TForm_SM_Query1 and the main-window commands that open it. SetUp adds
 * five messages: two from the operator today, one from another operator, one earlier this month
 * that failed after four attempts, and one from the previous month. The window lists rows with
 * check boxes and shows the current row's content in Memo1, with counts in status-bar labels.
 * Deleting asks first, then removes the checked rows, or the selected row when none is checked.
 */
#include "SmsUiFixture.h"
#include "core/ui/MainCommands.h"
#include "core/ui/TForm_Main.h"
#include "receipts/entry/ui/TForm_AA_Company_Edit2.h"
#include "sms/ui/SmsWindows.h"
#include "sms/ui/TForm_SM_Query1.h"
#include "ui/ListView.h"
#include "ui/TForm_AA_ShowBillInfo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Reads column c of each top-level item, in list order.
QStringList column(const ListView* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

QString panel(const ListWindow& w, int index)
{
    // Indexes the status bar's QLabel children in the order findChildren returns them.
    return w.StatusBar1->findChildren<QLabel*>().value(index)->text();
}

} // namespace

class SmsQueryWindow : public SmsUiTest
{
protected:
    void SetUp() override
    {
        SmsUiTest::SetUp();
        // State 1 with one attempt shows as sent; message 2, state 2 with one attempt, shows as
        // still queued.
        addMessage(1, QStringLiteral("张老师"), QStringLiteral("2024-05-06 08:00:00"), 1, 1, QStringLiteral("第一条【签名】"),
                   QStringLiteral("SJ1"));
        addMessage(2, QStringLiteral("张老师"), QStringLiteral("2024-05-06 09:00:00"), 2, 1, QStringLiteral("it's 第二条"),
                   QStringLiteral("SJ2"));
        addMessage(3, QStringLiteral("李老师"), QStringLiteral("2024-05-06 09:30:00"), 0, 0, QStringLiteral("别人的"));
        addMessage(4, QStringLiteral("张老师"), QStringLiteral("2024-05-02 09:00:00"), 2, 4, QStringLiteral("本月"),
                   QStringLiteral("SJ4"));
        addMessage(5, QStringLiteral("张老师"), QStringLiteral("2024-04-01 09:00:00"), 0, 0, QStringLiteral("上月"));
    }
};

TEST_F(SmsQueryWindow, OpensWithTodaysMessagesOfTheOperatorNewestFirst)
{
    TForm_SM_Query1 window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("短信查询"));
    EXPECT_EQ(window.ComboBox2->currentText(), QStringLiteral("今日短信"));
    EXPECT_EQ(column(window.ListView1, 1), (QStringList{QStringLiteral("2024-05-06 09:00:00"), QStringLiteral("2024-05-06 08:00:00")}));
    EXPECT_EQ(column(window.ListView1, 0), (QStringList{QStringLiteral("发送队列中"), QStringLiteral("发送成功")}));
    EXPECT_EQ(window.ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // On opening, the first row is current, so Memo1 shows message 2's content.
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("it's 第二条"));
    EXPECT_EQ(window.SortToggle, 0);
    EXPECT_EQ(panel(window, 0), QStringLiteral("总记录：2"));

    window.ListView1->setCurrentItem(window.ListView1->topLevelItem(1));
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("第一条【签名】"));
    EXPECT_EQ(window.CurrentId, 1);
    // CurrentId is the row's smsid, and CurrentRow counts from 1, so the second row gives 2.
    EXPECT_EQ(window.CurrentRow, 2);
}

TEST_F(SmsQueryWindow, RangesAndKeywordSearch)
{
    TForm_SM_Query1 window;
    window.show();
    window.Edit1->setText(QStringLiteral("第二"));
    window.ComboBox2->setCurrentIndex(1);
    window.ComboBox2Change(); // the range alone, whatever the keyword box holds
    // This month's operator rows are 4, 2 and 1, and message 4, state 2 after four attempts, shows
    // as failed.
    EXPECT_EQ(column(window.ListView1, 6), (QStringList{QStringLiteral("SJ4"), QStringLiteral("SJ2"), QStringLiteral("SJ1")}));
    EXPECT_EQ(window.ListView1->topLevelItem(0)->text(0), QStringLiteral("发送失败"));

    window.Edit1->clear();
    window.ComboBox2->setCurrentIndex(2);
    // With range All and an empty keyword, the search returns the operator's four rows.
    QTest::mouseClick(window.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(window.ListView1->topLevelItemCount(), 4);

    window.Edit1->setText(QStringLiteral("it's"));
    // Return in the keyword box also searches; the apostrophe is matched literally.
    QTest::keyClick(window.Edit1, Qt::Key_Return);
    EXPECT_EQ(column(window.ListView1, 6), QStringList{QStringLiteral("SJ2")});

    // 查询 with 今日短信 keeps to today's messages.
    window.Edit1->setText(QStringLiteral("第"));
    window.ComboBox2->setCurrentIndex(0);
    // Message 4 is not from today, so only SJ2 and SJ1 match "第".
    window.SpeedButton3Click();
    EXPECT_EQ(column(window.ListView1, 6), (QStringList{QStringLiteral("SJ2"), QStringLiteral("SJ1")}));

    // 刷新 reuses the condition and shows new states.
    exec(QStringLiteral("update sm_sms set billstate=1 where smsid=2"));
    // Reload runs the last search again, so message 2 now shows as sent.
    window.Reload();
    EXPECT_EQ(column(window.ListView1, 0), (QStringList{QStringLiteral("发送成功"), QStringLiteral("发送成功")}));
}

TEST_F(SmsQueryWindow, DeletesCheckedRowsOrTheSelectedOne)
{
    addMessage(6, QStringLiteral("张老师"), QStringLiteral("2024-05-06 09:40:00"), 0, 0, QStringLiteral("六"));
    TForm_SM_Query1 window;
    window.show();
    ASSERT_EQ(window.ListView1->topLevelItemCount(), 3);

    // Answering No deletes nothing; all six rows remain.
    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::No);
    window.SpBtDeleteClick();
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 6);

    // Checks every listed row, so rows 1, 2 and 6 are deleted, the list empties, the counters and
    // panels reset and Memo1 clears.
    window.CheckAll();
    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    QTest::mouseClick(window.SpBtDelete, Qt::LeftButton);
    EXPECT_EQ(window.ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(count(QStringLiteral("sm_sms"), QStringLiteral("smsid in (1,2,6)")), 0);
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 3);
    EXPECT_EQ(window.CheckedCount, 0);
    EXPECT_EQ(panel(window, 2), QStringLiteral("已勾选：0"));
    EXPECT_EQ(panel(window, 1), QStringLiteral("当前行：0"));
    EXPECT_TRUE(window.Memo1->toPlainText().isEmpty());
    window.SpBtDeleteClick(); // nothing left: nothing asked

    window.ComboBox2->setCurrentIndex(2);
    window.ComboBox2Change();
    ASSERT_EQ(window.ListView1->topLevelItemCount(), 2);
    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    // Rows 5 and 4 remain under All, and row 5 lists first and is current, so it is the one
    // deleted, leaving row 4 shown in Memo1.
    window.SpBtDeleteClick(); // no check: the selected row, the highest smsid
    EXPECT_EQ(count(QStringLiteral("sm_sms"), QStringLiteral("smsid=5")), 0);
    EXPECT_EQ(column(window.ListView1, 1), QStringList{QStringLiteral("2024-05-02 09:00:00")});
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("本月"));
}

TEST_F(SmsQueryWindow, RowsThatCannotBeDeletedStayAndAreReported)
{
    // Only smsid 2 is blocked from deletion; the other checked row still goes.
    exec(QStringLiteral("create trigger keep_two before delete on sm_sms when old.smsid=2 begin select raise(abort,'locked'); end"));
    TForm_SM_Query1 window;
    window.show();
    window.CheckAll();
    QString reported;
    // The failure list runs modally; read and close it from inside its loop.
    QTimer::singleShot(0, &window, [&] {
        // The failure list is a child of the window, so findChild reaches it while it runs
        // modally.
        if (auto* failures = window.findChild<TForm_AA_ShowBillInfo*>()) {
            reported = failures->Memo1->toPlainText();
            failures->close();
        }
    });
    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    window.SpBtDeleteClick();
    EXPECT_EQ(reported, QStringLiteral("SJ2：删除失败！"));
    EXPECT_EQ(column(window.ListView1, 6), QStringList{QStringLiteral("SJ2")});
    // The row that could not be deleted stays listed and checked, so CheckedCount is 1.
    EXPECT_EQ(window.CheckedCount, 1);
    EXPECT_EQ(count(QStringLiteral("sm_sms"), QStringLiteral("smsid=1")), 0);
}

TEST_F(SmsQueryWindow, MainWindowCommandsOpenTheSmsWindows)
{
    // Registers the three captions. They are unregistered and the batch SMS handler is reset at
    // the end, so later tests start without them.
    RegisterSmsWindows();
    for (const char* caption : {"短信参数设置", "发送短信", "短信查询"})
        EXPECT_TRUE(MainCommands::has(QString::fromUtf8(caption))) << caption;
    {
        TForm_Main main;
        main.show();
        QApplication::processEvents();
        const int before = int(main.MdiArea->subWindowList().size());
        // Clicking twice adds only one subwindow, so the second click reuses the open query
        // window.
        main.N62Click();
        main.N62Click();
        QApplication::processEvents();
        const auto children = main.MdiArea->subWindowList();
        EXPECT_EQ(int(children.size()), before + 1);
        int found = 0;
        for (QMdiSubWindow* sub : children)
            found += qobject_cast<TForm_SM_Query1*>(sub->widget()) ? 1 : 0;
        EXPECT_EQ(found, 1);
        // Stops the SMS sender while main still exists, before the scope ends.
        main.StopSmsSender();
    }
    for (const char* caption : {"短信参数设置", "发送短信", "短信查询"})
        MainCommands::unregisterHandler(QString::fromUtf8(caption));
    TForm_AA_Company_Edit2::setBatchSmsHandler({});
}

TEST_F(SmsQueryWindow, AMessageKeyedPast32BitsIsDeletedByItsKey)
{
    // 3000000006 is above 2147483647, the largest signed 32-bit value. As the highest smsid it
    // lists first, and the delete must remove exactly that row, leaving five.
    addMessage(3000000006, QStringLiteral("张老师"), QStringLiteral("2024-05-06 09:40:00"), 0, 0, QStringLiteral("六"));
    TForm_SM_Query1 window;
    window.show();
    ASSERT_EQ(column(window.ListView1, 1).value(0), QStringLiteral("2024-05-06 09:40:00"));
    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    window.SpBtDeleteClick(); // no check: the selected row
    EXPECT_EQ(count(QStringLiteral("sm_sms"), QStringLiteral("smsid=3000000006")), 0);
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 5);
}
