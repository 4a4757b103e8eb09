#include "SmsUiFixture.h"
#include "sms/SmsRecipients.h"
#include "sms/ui/TForm_SM_Send1.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

class SmsSend1Dialog : public SmsUiTest
{
protected:
    void TearDown() override
    {
        TForm_SM_Send1::setStudentPicker({});
        SmsUiTest::TearDown();
    }
    QVariant field(int smsid, const QString& column)
    {
        return scalar(QStringLiteral("select %1 from sm_sms where smsid=?").arg(column), {smsid});
    }
    void chooseTemplate(TForm_SM_Send1& dialog, int index)
    {
        dialog.BoxDefaulttemplet->setCurrentIndex(index);
        dialog.BoxDefaulttempletChange();
    }
};

TEST_F(SmsSend1Dialog, FreeMessageQueuesEachValidLineWithTheSameContentAndTime)
{
    TForm_SM_Send1 dialog;
    dialog.show();
    dialog.RichEdit1->setPlainText(QStringLiteral("13800138000,钱先生,二号\n\n12345\n15900001111"));
    dialog.RichEdit2->setPlainText(QStringLiteral("  明天\r\n放假\n\n"));
    // One message: what was queued, and the line that holds no mobile number.
    m_prompter->expect(QStringLiteral("加入发送队列成功！共 2 条短信。\r\n以下 1 个接收人没有有效的手机号码，未加入发送队列：\r\n12345"));
    QTest::mouseClick(dialog.BitBtn4, Qt::LeftButton);

    ASSERT_EQ(count(QStringLiteral("sm_sms")), 2);
    db::Query q(ShareDM1->ShareConn);
    q.open(QStringLiteral("select * from sm_sms order by smsid"));
    const QString first[] = {QStringLiteral("13800138000"), QStringLiteral("钱先生,二号")};
    const QString second[] = {QStringLiteral("15900001111"), QString()};
    for (const QString* expected : {first, second}) {
        EXPECT_EQ(q.asString(QStringLiteral("mobile")), expected[0]);
        EXPECT_EQ(q.asString(QStringLiteral("linkman")), expected[1]);
        EXPECT_EQ(q.asString(QStringLiteral("content")), QStringLiteral("明天放假【签名】"));
        EXPECT_EQ(q.asString(QStringLiteral("createdate")), QStringLiteral("2024-05-06 10:00:00"));
        EXPECT_EQ(q.asString(QStringLiteral("opname")), QStringLiteral("张老师"));
        EXPECT_EQ(q.asInt(QStringLiteral("referbilltype")), 5);
        EXPECT_EQ(q.asInt(QStringLiteral("referbillid")), q.asInt(QStringLiteral("smsid")));
        EXPECT_EQ(q.asString(QStringLiteral("billcode")), QString());
        q.next();
    }
    EXPECT_TRUE(dialog.RichEdit1->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.RichEdit2->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SmsSend1Dialog, InputErrorsKeepTheBoxes)
{
    struct Case { QString recipients, content, message; };
    const std::vector<Case> cases = {
        {QStringLiteral("  \n "), QStringLiteral("内容"), QStringLiteral("手机号码不能为空，请重新输入！")},
        {QStringLiteral("13800138000"), QStringLiteral(" \n"), QStringLiteral("发送内容不能为空，请重新输入！")},
        {QStringLiteral("16800138000\n 13800138000"), QStringLiteral("内容"), QStringLiteral("请输入正确的接收手机号码！")}};
    TForm_SM_Send1 dialog;
    dialog.show();
    for (const Case& c : cases) {
        dialog.RichEdit1->setPlainText(c.recipients);
        dialog.RichEdit2->setPlainText(c.content);
        m_prompter->expect(c.message);
        dialog.BitBtn4Click();
        EXPECT_EQ(dialog.RichEdit1->toPlainText(), c.recipients);
        EXPECT_EQ(dialog.RichEdit2->toPlainText(), c.content);
    }
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 0);
}

TEST_F(SmsSend1Dialog, DatabaseFailureQueuesNothingAndSaysSo)
{
    failQueueInserts();
    TForm_SM_Send1 dialog;
    dialog.show();
    dialog.RichEdit1->setPlainText(QStringLiteral("13800138000\n15900001111"));
    dialog.RichEdit2->setPlainText(QStringLiteral("内容"));
    m_prompter->expect(QStringLiteral("发送失败！"));
    dialog.BitBtn4Click();
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from xt_tablekey where tablename='sm_sms'")).toInt(), 0);
    EXPECT_FALSE(dialog.RichEdit1->toPlainText().isEmpty());
}

TEST_F(SmsSend1Dialog, ReceiptModeStartsFilledAndQueuesAboutTheReceipt)
{
    addReceipt(7, QStringLiteral("SJ0007"), QStringLiteral("王小明"), QStringLiteral("13800138000"));
    TForm_SM_Send1 dialog;
    dialog.Mode = 1;
    dialog.SaleId = 7;
    dialog.BillCode = QStringLiteral("SJ0007");
    dialog.show();
    EXPECT_EQ(dialog.RichEdit1->toPlainText(), QStringLiteral("13800138000,王母"));
    EXPECT_EQ(dialog.RichEdit2->toPlainText(), QStringLiteral("王母您好，王小明合计100。【岚帆学校】"));
    EXPECT_EQ(dialog.BoxDefaulttemplet->currentText(), QStringLiteral("格式1"));
    chooseTemplate(dialog, 2);
    EXPECT_EQ(dialog.RichEdit2->toPlainText(), QStringLiteral("单号SJ0007"));

    m_prompter->expect(QStringLiteral("加入发送队列成功！共 1 条短信。"));
    dialog.BitBtn4Click();
    ASSERT_EQ(count(QStringLiteral("sm_sms")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select referbilltype from sm_sms")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select referbillid from sm_sms")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("select billcode from sm_sms")).toString(), QStringLiteral("SJ0007"));
    EXPECT_EQ(scalar(QStringLiteral("select linkman from sm_sms")).toString(), QStringLiteral("王母"));
}

TEST_F(SmsSend1Dialog, ReceiptWithoutAValidMobileOpensWithNoRecipient)
{
    addReceipt(8, QStringLiteral("SJ0008"), QStringLiteral("王小明"), QStringLiteral("0571-8888888"));
    TForm_SM_Send1 dialog;
    dialog.Mode = 1;
    dialog.SaleId = 8;
    dialog.show();
    EXPECT_TRUE(dialog.RichEdit1->toPlainText().isEmpty());
}

TEST_F(SmsSend1Dialog, FreeModeTemplatesStayRawPhrasesReplaceAndTheCountFollows)
{
    exec(QStringLiteral("insert into aa_phrase(phraseid,name,namecode) values(1,'周末补课','ZMBK'),(2,'放假通知','FJTZ')"));
    TForm_SM_Send1 dialog;
    dialog.show();
    EXPECT_EQ(dialog.BoxDefaulttemplet->currentIndex(), 0);
    EXPECT_EQ(dialog.BoxPhrase->count(), 3);
    EXPECT_EQ(dialog.BoxPhrase->itemText(1), QStringLiteral("周末补课"));

    chooseTemplate(dialog, 1);
    EXPECT_EQ(dialog.RichEdit2->toPlainText(), State().SmsTemplates[0]);
    EXPECT_EQ(dialog.LB_CharCnt->text(), QString::number(State().SmsTemplates[0].size()));
    chooseTemplate(dialog, 0);
    EXPECT_TRUE(dialog.RichEdit2->toPlainText().isEmpty());
    EXPECT_EQ(dialog.LB_CharCnt->text(), QStringLiteral("0"));

    dialog.BoxPhrase->setCurrentIndex(2);
    dialog.BoxPhraseChange();
    EXPECT_EQ(dialog.RichEdit2->toPlainText(), QStringLiteral("放假通知"));
    EXPECT_EQ(dialog.LB_CharCnt->text(), QStringLiteral("4"));
    dialog.RichEdit2->setPlainText(QStringLiteral("ab\ncd"));
    EXPECT_EQ(dialog.LB_CharCnt->text(), QStringLiteral("5"));
    QTest::mouseClick(dialog.SpeedButton3, Qt::LeftButton);
    EXPECT_TRUE(dialog.RichEdit2->toPlainText().isEmpty());
}

TEST_F(SmsSend1Dialog, StudentPickerAddsValidNumbersAndTextFileReplacesTheBox)
{
    int picks = 0;
    TForm_SM_Send1::setStudentPicker([&picks](QWidget*) {
        ++picks;
        if (picks == 1)
            return QList<QPair<QString, QString>>{}; // closed without 确定
        return QList<QPair<QString, QString>>{{QStringLiteral("13800138000"), QStringLiteral("王母")},
                                              {QStringLiteral("123"), QStringLiteral("无号")},
                                              {QStringLiteral("15900001111"), QString()}};
    });
    TForm_SM_Send1 dialog;
    dialog.show();
    dialog.RichEdit1->setPlainText(QStringLiteral("13300000000"));
    dialog.SpeedButton1Click();
    EXPECT_EQ(dialog.RichEdit1->toPlainText(), QStringLiteral("13300000000"));
    dialog.SpeedButton1Click();
    EXPECT_EQ(dialog.RichEdit1->toPlainText(), QStringLiteral("13300000000\n13800138000,王母\n15900001111"));

    const QString path = m_folder.file(QStringLiteral("numbers.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("18900000000,赵六\r\n17700000000\r\n").toUtf8());
    file.close();
    m_prompter->expectOpenFile(path);
    dialog.SpeedButton4Click();
    EXPECT_EQ(ParseSmsRecipients(dialog.RichEdit1->toPlainText()).size(), 2u);
    EXPECT_TRUE(dialog.RichEdit1->toPlainText().startsWith(QStringLiteral("18900000000,赵六")));
    m_prompter->expectOpenFile(QString());
    dialog.SpeedButton4Click();
    EXPECT_TRUE(dialog.RichEdit1->toPlainText().startsWith(QStringLiteral("18900000000,赵六")));
}
