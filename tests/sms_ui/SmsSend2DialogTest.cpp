#include "SmsUiFixture.h"
#include "sms/ui/SmsWindows.h"
#include "sms/ui/TForm_SM_Send2.h"
#include "receipts/entry/ui/TForm_AA_Company_Edit2.h"
#include "ui/ListView.h"

#include <QStatusBar>
#include <QLabel>
#include <QToolButton>

namespace {

// A receipt list as the receipt query hands it over: the saleid leads the hidden values.
class ReceiptSource : public ListWindow
{
public:
    explicit ReceiptSource(std::vector<ListRow> rows) : ListWindow(options()), m_rows(std::move(rows))
    {
        setColumns({{QStringLiteral("单据编号"), 100}});
    }

protected:
    std::vector<ListRow> loadRows() override { return m_rows; }

private:
    static Options options()
    {
        Options o;
        o.checkBoxes = true;
        return o;
    }
    std::vector<ListRow> m_rows;
};

QString statusText(const ListWindow& w, int panel)
{
    return w.StatusBar1->findChildren<QLabel*>().value(panel)->text();
}

} // namespace

class SmsSend2Dialog : public SmsUiTest
{
protected:
    std::unique_ptr<ReceiptSource> receiptList(int n)
    {
        std::vector<ListRow> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({{QStringLiteral("SJ%1").arg(i)}, {QString::number(i), QStringLiteral("SJ%1").arg(i), QStringLiteral("0")}});
        auto list = std::make_unique<ReceiptSource>(rows);
        list->show();
        return list;
    }
};

TEST_F(SmsSend2Dialog, CheckedReceiptsWithValidNumbersAreListedAndQueued)
{
    for (int i = 1; i <= 6; ++i)
        addReceipt(i, QStringLiteral("SJ%1").arg(i), QStringLiteral("学员%1").arg(i),
                   i == 3 ? QStringLiteral("1380013") : QStringLiteral("1380013800%1").arg(i));
    auto source = receiptList(6);
    for (int i = 0; i < 5; ++i)
        source->ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);

    TForm_SM_Send2 dialog;
    dialog.SourceList = source->ListView1;
    dialog.CheckedCount = 5;
    dialog.ReferBillType = 4;
    dialog.show();
    ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 4);
    const ListItem first = dialog.ListView1->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("2"));
    EXPECT_EQ(first->text(1), QStringLiteral("学员1"));
    EXPECT_EQ(first->text(5), QStringLiteral("13800138001"));
    EXPECT_EQ(first->text(6), QStringLiteral("王母您好，学员1合计100。【岚帆学校】【签名】"));
    EXPECT_EQ(statusText(dialog, 0), QStringLiteral("总记录：4"));

    m_prompter->expect(QStringLiteral("是否确定全部加入短信发送队列？"), sys::Yes);
    // One message: the four queued, and the receipt left out for its phone.
    m_prompter->expect(QStringLiteral("加入发送队列成功！共 4 条短信。\r\n以下 1 个接收人没有有效的手机号码，未加入发送队列：\r\nSJ3 学员3"));
    QTest::mouseClick(dialog.SpeedButton3, Qt::LeftButton);
    ASSERT_EQ(count(QStringLiteral("sm_sms")), 4);
    EXPECT_EQ(count(QStringLiteral("sm_sms"), QStringLiteral("referbilltype=4 and billcode='SJ'||referbillid")), 4);
    EXPECT_EQ(count(QStringLiteral("sm_sms"), QStringLiteral("referbillid in (3,6)")), 0);
    EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 4); // stays open with its rows
}

TEST_F(SmsSend2Dialog, WithoutCheckedRowsTheSelectedRowAloneIsTaken)
{
    for (int i = 1; i <= 3; ++i)
        addReceipt(i, QStringLiteral("SJ%1").arg(i), QStringLiteral("学员%1").arg(i), QStringLiteral("1590000000%1").arg(i));
    auto source = receiptList(3);
    source->ListView1->setCurrentItem(source->ListView1->topLevelItem(1));
    TForm_SM_Send2 dialog;
    dialog.SourceList = source->ListView1;
    dialog.show();
    ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.ListView1->topLevelItem(0)->text(1), QStringLiteral("学员2"));
}

TEST_F(SmsSend2Dialog, DoubleClickRemovesARowAfterTheQuestionOnly)
{
    for (int i = 1; i <= 2; ++i)
        addReceipt(i, QStringLiteral("SJ%1").arg(i), QStringLiteral("学员%1").arg(i), QStringLiteral("1590000000%1").arg(i));
    auto source = receiptList(2);
    source->CheckAll();
    TForm_SM_Send2 dialog;
    dialog.SourceList = source->ListView1;
    dialog.CheckedCount = 2;
    dialog.show();
    ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 2);
    const ListItem row = dialog.ListView1->topLevelItem(0);
    m_prompter->expect(QStringLiteral("是否确定删除数据？"), sys::No);
    emit dialog.ListView1->itemDoubleClicked(row, 0);
    EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 2);
    m_prompter->expect(QStringLiteral("是否确定删除数据？"), sys::Yes);
    emit dialog.ListView1->itemDoubleClicked(row, 0);
    ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 1);

    m_prompter->expect(QStringLiteral("是否确定全部加入短信发送队列？"), sys::Yes);
    m_prompter->expect(QStringLiteral("加入发送队列成功！共 1 条短信。"));
    dialog.SpeedButton3Click();
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(referbillid) from sm_sms")).toString(), QStringLiteral("2"));
}

TEST_F(SmsSend2Dialog, AFailedQueueKeepsNothingAndAnEmptyListAsksNothing)
{
    addReceipt(1, QStringLiteral("SJ1"), QStringLiteral("学员1"), QStringLiteral("15900000001"));
    addReceipt(2, QStringLiteral("SJ2"), QStringLiteral("学员2"), QStringLiteral("15900000002"));
    auto source = receiptList(2);
    source->CheckAll();
    TForm_SM_Send2 dialog;
    dialog.SourceList = source->ListView1;
    dialog.CheckedCount = 2;
    dialog.show();
    exec(QStringLiteral("create trigger no_second before insert on sm_sms when new.referbillid=2 "
                        "begin select raise(abort,'refused'); end"));
    m_prompter->expect(QStringLiteral("是否确定全部加入短信发送队列？"), sys::Yes);
    m_prompter->expect(QStringLiteral("发送失败！"));
    dialog.SpeedButton3Click();
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 0);

    m_prompter->expect(QStringLiteral("是否确定全部加入短信发送队列？"), sys::No);
    dialog.SpeedButton3Click();

    TForm_SM_Send2 empty;
    empty.show();
    EXPECT_EQ(empty.ListView1->topLevelItemCount(), 0);
    empty.SpeedButton3Click(); // nothing asked
}

TEST_F(SmsSend2Dialog, EmptyTemplateAndSignatureListNothing)
{
    State().SmsTemplates[0].clear();
    State().SmsSignature.clear();
    addReceipt(1, QStringLiteral("SJ1"), QStringLiteral("学员1"), QStringLiteral("15900000001"));
    auto source = receiptList(1);
    TForm_SM_Send2 dialog;
    dialog.SourceList = source->ListView1;
    dialog.show();
    EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 0);
}

TEST_F(SmsSend2Dialog, FeeReminderListOpensTheDialogAndQueuesStudentReminders)
{
    RegisterSmsWindows();
    addStudent(11, QStringLiteral("XH011"), QStringLiteral("李雷"), QStringLiteral("13911112222"));
    addStudent(12, QStringLiteral("XH012"), QStringLiteral("韩梅"), QStringLiteral("无"));
    addStudent(13, QStringLiteral("XH013"), QStringLiteral("小明"), QStringLiteral("13911113333"));
    auto* reminders = new TForm_AA_Company_Edit2;
    reminders->show();
    ASSERT_EQ(reminders->ListView1->topLevelItemCount(), 3);
    reminders->N2Click();
    reminders->SpeedButton1Click();

    TForm_SM_Send2* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TForm_SM_Send2*>(w); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ReferBillType, 6);
    ASSERT_EQ(dialog->ListView1->topLevelItemCount(), 2);
    QStringList contents;
    for (int i = 0; i < 2; ++i)
        contents << dialog->ListView1->topLevelItem(i)->text(6);
    EXPECT_TRUE(contents.contains(QStringLiteral("李父您好，李雷请在2024-05-01前缴费。【签名】")));

    m_prompter->expect(QStringLiteral("是否确定全部加入短信发送队列？"), sys::Yes);
    m_prompter->expect(QStringLiteral("加入发送队列成功！共 2 条短信。\r\n以下 1 个接收人没有有效的手机号码，未加入发送队列：\r\nXH012 韩梅"));
    dialog->SpeedButton3Click();
    EXPECT_EQ(count(QStringLiteral("sm_sms"), QStringLiteral("referbilltype=6")), 2);
    EXPECT_EQ(scalar(QStringLiteral("select billcode from sm_sms where referbillid=13")).toString(), QStringLiteral("XH013"));
    EXPECT_EQ(count(QStringLiteral("sm_sms"), QStringLiteral("referbillid=12")), 0);

    reminders->close(); // the dialog goes with its source list
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TForm_SM_Send2*>(w) && w->isVisible());
    TForm_AA_Company_Edit2::setBatchSmsHandler({});
}
