/*
 * Exercises the SMS settings dialog TForm_SM_Config. Opening loads the sm_smsconfig row into its
 * widgets and picks the gateway radio button from SmsGatewayType. Saving with BitBtn4 writes the
 * row, ProgramState and the SM_WebType config key, sets Saved and hides the dialog. A failed save,
 * Escape or BitBtn1 leave the stored data unchanged.
 */
#include "SmsUiFixture.h"
#include "core/ConfigIni.h"
#include "sms/ui/TForm_SM_Config.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

class SmsConfigDialog : public SmsUiTest
{
protected:
    // The column name is spliced into the SQL text, so callers pass only fixed column names.
    QString column(const QString& name) { return scalar(QStringLiteral("select %1 from sm_smsconfig").arg(name)).toString(); }
};

TEST_F(SmsConfigDialog, OpensWithTheStoredRowAndTheWorkstationsGateway)
{
    // sendtype 2 selects the third send-type text, and defaulttemplet 1 shows as "格式2", so the
    // combo index matches the stored value.
    exec(QStringLiteral("update sm_smsconfig set sendtype=2,defaulttemplet=1,webname='u1',webpwd='p1',templet3='T3',"
                        "companyname='某校',signature='【某校】'"));
    State().SmsGatewayType = 1;
    TForm_SM_Config dialog;
    dialog.show();
    EXPECT_EQ(dialog.BoxSendType->currentText(), QStringLiteral("单据打印后自动发送短信通知"));
    EXPECT_EQ(dialog.BoxDefaulttemplet->currentText(), QStringLiteral("格式2"));
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("u1"));
    EXPECT_EQ(dialog.MaskEdit2->text(), QStringLiteral("p1"));
    EXPECT_EQ(dialog.MaskEdit2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.Memo3->toPlainText(), QStringLiteral("T3"));
    EXPECT_TRUE(dialog.Memo1->toPlainText().contains(QStringLiteral("<收费明细>"))); // the shipped default
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("某校"));
    // The checked gateway button follows State().SmsGatewayType set above, not any column of the
    // row.
    EXPECT_EQ(dialog.RadioGroup1->checkedId(), 1);
    EXPECT_EQ(dialog.Edit3->maxLength(), 50);
}

TEST_F(SmsConfigDialog, SaveStoresTheRowTheStateAndTheGatewayThenCloses)
{
    TForm_SM_Config dialog;
    dialog.show();
    dialog.BoxSendType->setCurrentIndex(0);
    // The combo indexes are stored unchanged: index 0 as sendtype 0, index 2 as defaulttemplet 2.
    dialog.BoxDefaulttemplet->setCurrentIndex(2);
    dialog.Edit3->setText(QStringLiteral("acc9"));
    // Apostrophes in the password and a template must survive the save and read back exactly as
    // typed.
    dialog.MaskEdit2->setText(QStringLiteral("pw'9"));
    dialog.Memo1->setPlainText(QStringLiteral("<联系人>'s 收据"));
    dialog.Memo6->setPlainText(QStringLiteral("提醒2"));
    dialog.Edit1->setText(QStringLiteral("新校"));
    dialog.Edit2->setText(QStringLiteral("【新校】"));
    // Button 1 is saved as SM_WebType 1 in the config file, while SmsGatewayType stays 0 after
    // this save.
    dialog.RadioGroup1->button(1)->setChecked(true);
    QTest::mouseClick(dialog.BitBtn4, Qt::LeftButton);

    EXPECT_TRUE(dialog.Saved);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(column(QStringLiteral("sendtype")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("defaulttemplet")), QStringLiteral("2"));
    EXPECT_EQ(column(QStringLiteral("webpwd")), QStringLiteral("pw'9"));
    EXPECT_EQ(column(QStringLiteral("templet1")), QStringLiteral("<联系人>'s 收据"));
    EXPECT_EQ(column(QStringLiteral("templet6")), QStringLiteral("提醒2"));
    EXPECT_EQ(column(QStringLiteral("signature")), QStringLiteral("【新校】"));
    const ProgramState& s = State();
    EXPECT_EQ(s.SmsSendType, 0);
    EXPECT_EQ(s.SmsDefaultTemplate, 2);
    EXPECT_EQ(s.SmsAccount, QStringLiteral("acc9"));
    EXPECT_EQ(s.SmsTemplates[0], QStringLiteral("<联系人>'s 收据"));
    EXPECT_EQ(s.SmsCompanyName, QStringLiteral("新校"));
    EXPECT_EQ(ReadConfigInt(QStringLiteral("SM_WebType"), 0), 1);
    EXPECT_EQ(s.SmsGatewayType, 0); // the opener's settings load takes it over
}

TEST_F(SmsConfigDialog, SaveAddsTheRowWhenTheTableHasNone)
{
    // With no row in the table, saving must insert one instead of updating nothing.
    exec(QStringLiteral("delete from sm_smsconfig"));
    TForm_SM_Config dialog;
    dialog.show();
    dialog.Edit3->setText(QStringLiteral("acc"));
    dialog.BitBtn4Click();
    EXPECT_TRUE(dialog.Saved);
    EXPECT_EQ(count(QStringLiteral("sm_smsconfig")), 1);
    EXPECT_EQ(column(QStringLiteral("webname")), QStringLiteral("acc"));
}

TEST_F(SmsConfigDialog, FailedSaveKeepsStateAndConfigAndStaysOpen)
{
    // The trigger aborts every update of the row, so the save fails with the expected message.
    exec(QStringLiteral("create trigger no_cfg before update on sm_smsconfig begin select raise(abort,'locked'); end"));
    TForm_SM_Config dialog;
    dialog.show();
    dialog.Edit3->setText(QStringLiteral("changed"));
    dialog.RadioGroup1->button(1)->setChecked(true);
    m_prompter->expect(QStringLiteral("保存失败！"));
    dialog.BitBtn4Click();
    EXPECT_FALSE(dialog.Saved);
    EXPECT_TRUE(dialog.isVisible());
    // The account keeps its earlier value, and SM_WebType is not written when the row update
    // fails.
    EXPECT_EQ(State().SmsAccount, QStringLiteral("acc"));
    EXPECT_EQ(ReadConfigInt(QStringLiteral("SM_WebType"), 0), 0);
}

TEST_F(SmsConfigDialog, EscapeAndLeaveDoNotSave)
{
    // The same checks run once for Escape and once for BitBtn1, each with a fresh dialog.
    for (bool escape : {true, false}) {
        TForm_SM_Config dialog;
        dialog.show();
        dialog.Edit3->setText(QStringLiteral("changed"));
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(dialog.Saved);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Neither path stored the changed account, so webname is still empty.
    EXPECT_EQ(column(QStringLiteral("webname")), QString());
}

TEST_F(SmsConfigDialog, EnterMovesThroughTheAccountFields)
{
    TForm_SM_Config dialog;
    dialog.show();
    // Activates the window so that setFocus and focusWidget reflect real focus changes.
    dialog.activateWindow();
    // Return moves focus along the account fields. On Edit1 focus stays put, and on Edit2 it
    // reaches BitBtn4 without pressing it, so Saved stays false.
    const std::vector<std::pair<QWidget*, QWidget*>> steps = {{dialog.BoxSendType, dialog.BoxDefaulttemplet},
                                                              {dialog.BoxDefaulttemplet, dialog.Edit3},
                                                              {dialog.Edit3, dialog.MaskEdit2},
                                                              {dialog.MaskEdit2, dialog.Edit1},
                                                              {dialog.Edit1, dialog.Edit1},
                                                              {dialog.Edit2, dialog.BitBtn4}};
    for (const auto& [from, to] : steps) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), to) << from->objectName().toStdString();
    }
    EXPECT_FALSE(dialog.Saved);
}
