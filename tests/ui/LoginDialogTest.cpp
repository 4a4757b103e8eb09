#include "ShellTestSupport.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/shell/OperatorLogin.h"
#include "core/ui/TForm_XT_UserChangePWD.h"
#include "core/ui/TForm_XT_UserLogin.h"
#include "core/ui/TFrm_Company.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
bool hasColumn(const QString& table, const QString& column)
{
    db::Query q(ShareDM1->ShareConn);
    q.open(QStringLiteral("pragma table_info(") + table + QLatin1Char(')'));
    for (; !q.eof(); q.next())
        if (q.asString(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void addStaff(const QString& name, const QVariant& password, const QString& type)
{
    db::Query q(ShareDM1->ShareConn);
    q.execute(QStringLiteral("insert into aa_staff(name,type,loginflag,loginpwd,idlemin) values (?,?,1,?,5)"),
              {name, type, password});
}
} // namespace

using LoginDialog = ShellTest;

TEST_F(LoginDialog, RememberedAdministratorLogsInAndTheUpgradeRuns)
{
    TForm_XT_UserLogin dialog;
    dialog.LoginMode = 1;
    dialog.show();
    EXPECT_EQ(dialog.BoxOp->currentText(), QStringLiteral("系统管理员"));
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_FALSE(hasColumn(QStringLiteral("aa_company"), QStringLiteral("nextdate")));
    QTest::keyClick(dialog.BitBtn1, Qt::Key_Return);
    EXPECT_TRUE(hasColumn(QStringLiteral("aa_company"), QStringLiteral("nextdate")));
    EXPECT_TRUE(State().IsLoggedIn);
    EXPECT_EQ(State().CurOperatorName, QStringLiteral("系统管理员"));
    EXPECT_TRUE(State().isAdministrator());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(LoginDialog, RefusalsKeepTheDialogOpenAndStillUpgrade)
{
    addStaff(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("收款人"));
    TForm_XT_UserLogin dialog;
    dialog.show();
    dialog.BoxOp->setEditText(QString());
    prompts->expect(QStringLiteral("姓名不能为空，请重新选择！"));
    dialog.BitBtn1Click();
    EXPECT_TRUE(hasColumn(QStringLiteral("aa_company"), QStringLiteral("nextdate")));

    dialog.BoxOp->setEditText(QStringLiteral("张三"));
    dialog.MaskEdit1->setText(QStringLiteral("wrong"));
    prompts->expect(QStringLiteral("姓名或密码有误，请重新输入！"));
    dialog.BitBtn1Click();
    EXPECT_FALSE(State().IsLoggedIn);
    EXPECT_EQ(dialog.MaskEdit1->text(), QStringLiteral("wrong"));
    EXPECT_TRUE(dialog.isVisible());

    dialog.MaskEdit1->setText(QStringLiteral("secret"));
    dialog.CheckBox1->setChecked(false);
    dialog.BitBtn1Click();
    EXPECT_TRUE(State().IsLoggedIn);
    EXPECT_EQ(State().IdleLockMinutes, 5);
    EXPECT_FALSE(State().isAdministrator());
    // Unchecked: the remembered login is cleared.
    EXPECT_TRUE(ReadRememberedLogin().name.isEmpty());
}

TEST_F(LoginDialog, NamesWithQuotesAndNullPasswords)
{
    addStaff(QStringLiteral("O'Brien"), QStringLiteral("it's"), QStringLiteral("会计"));
    addStaff(QStringLiteral("无密码"), QVariant(), QStringLiteral("会计"));
    EXPECT_TRUE(CheckOperatorLogin(QStringLiteral("O'Brien"), QStringLiteral("it's")).has_value());
    EXPECT_FALSE(CheckOperatorLogin(QStringLiteral("O'Brien"), QString()).has_value());
    EXPECT_TRUE(CheckOperatorLogin(QStringLiteral("无密码"), QStringLiteral("anything")).has_value());
    EXPECT_TRUE(CheckOperatorLogin(QStringLiteral("系统管理员"), QString()).has_value());
    EXPECT_FALSE(CheckOperatorLogin(QStringLiteral("系统管理员"), QStringLiteral("x")).has_value());
}

TEST_F(LoginDialog, LeaveLockFixesTheNameAndQuitsOnlyOnYes)
{
    loginAsAdministrator();
    TForm_XT_UserLogin dialog;
    dialog.LoginMode = 3;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("离开锁定"));
    EXPECT_FALSE(dialog.BoxOp->isEnabled());
    EXPECT_FALSE(dialog.CheckBox1->isVisible());
    prompts->expect(QStringLiteral("是否确定退出？"), sys::No);
    dialog.BitBtn2Click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(terminations.isEmpty());
    prompts->expect(QStringLiteral("是否确定退出？"), sys::Yes);
    dialog.BitBtn2Click();
    EXPECT_EQ(terminations, QList<int>{0});
}

TEST_F(LoginDialog, CancelledChangeOfOperatorKeepsTheOperator)
{
    loginAsAdministrator();
    TForm_XT_UserLogin dialog;
    dialog.LoginMode = 2;
    dialog.show();
    dialog.reject(); // Escape does nothing
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(State().IsLoggedIn);
    EXPECT_EQ(State().CurOperatorName, QStringLiteral("系统管理员"));
}

TEST_F(LoginDialog, ChangePasswordChecksInOrderAndBindsTheName)
{
    addStaff(QStringLiteral("O'Brien"), QStringLiteral("old'pw"), QStringLiteral("会计"));
    loginAs(QStringLiteral("O'Brien"), QStringLiteral("会计"));
    TForm_XT_UserChangePWD dialog;
    dialog.show();
    EXPECT_EQ(dialog.ComboBox1->text(), QStringLiteral("O'Brien"));

    dialog.MaskEdit1->setText(QStringLiteral("wrong"));
    dialog.MaskEdit2->setText(QString(51, QLatin1Char('a')));
    dialog.MaskEdit3->setText(QStringLiteral("b"));
    prompts->expect(QStringLiteral("两次新密码不一致，请重新输入！"));
    dialog.BitBtn1Click();
    dialog.MaskEdit3->setText(QString(51, QLatin1Char('a')));
    prompts->expect(QStringLiteral("新密码内容太长，请重新输入！"));
    dialog.BitBtn1Click();
    dialog.MaskEdit2->setText(QString(50, QLatin1Char('a')));
    dialog.MaskEdit3->setText(QString(50, QLatin1Char('a')));
    prompts->expect(QStringLiteral("旧密码错误！"));
    dialog.BitBtn1Click();
    dialog.MaskEdit1->setText(QStringLiteral("old'pw"));
    prompts->expect(QStringLiteral("修改密码成功！"));
    dialog.BitBtn1Click();
    EXPECT_TRUE(CheckOperatorLogin(QStringLiteral("O'Brien"), QString(50, QLatin1Char('a'))).has_value());

    TForm_XT_UserChangePWD again;
    again.show();
    prompts->expect(QStringLiteral("是否确定重置登陆密码为空？"), sys::Yes).expect(QStringLiteral("重置密码成功！"));
    again.SpeedButton1Click();
    EXPECT_TRUE(CheckOperatorLogin(QStringLiteral("O'Brien"), QString()).has_value());
}

TEST_F(LoginDialog, CompanyDialogChecksTheNameAndSaves)
{
    TFrm_Company dialog;
    dialog.ShowSavedMessage = true;
    dialog.show();
    EXPECT_TRUE(dialog.Edit3->text().contains(QStringLiteral("岚帆")));
    EXPECT_EQ(dialog.Edit3->maxLength(), 200);
    dialog.Edit3->setText(QStringLiteral("新岚帆学校"));
    prompts->expect(QStringLiteral("请正确填写您的公司或个人信息！"));
    dialog.BitBtn2Click();
    dialog.Edit3->clear();
    prompts->expect(QStringLiteral("公司名称不能为空，请重新输入！"));
    dialog.BitBtn2Click();
    EXPECT_FALSE(dialog.Saved);
    dialog.Edit3->setText(QStringLiteral("阳光培训学校"));
    dialog.Memo1->setPlainText(QString(600, QChar(u'简')));
    EXPECT_EQ(dialog.Memo1->toPlainText().size(), 500);
    prompts->expect(QStringLiteral("保存成功！"));
    dialog.BitBtn2Click();
    EXPECT_TRUE(dialog.Saved);

    loginAsAdministrator();
    EXPECT_FALSE(CompanyPromptDue());
    TFrm_Company firstRun;
    firstRun.makeFirstRunPrompt();
    EXPECT_EQ(firstRun.BitBtn1->text(), QStringLiteral("下次再说(&C)"));
    EXPECT_EQ(firstRun.windowTitle(), QStringLiteral("请填写您的公司或个人信息"));
    firstRun.show();
    firstRun.Edit3->setText(QStringLiteral("第二个名字"));
    firstRun.BitBtn2Click(); // no message at start-up
    EXPECT_TRUE(firstRun.Saved);
}

TEST_F(LoginDialog, EmptyOrganisationTableGetsItsFirstRow)
{
    db::Query(ShareDM1->ShareConn).execute(QStringLiteral("delete from xt_userinfo"));
    TFrm_Company dialog;
    dialog.ShowSavedMessage = false;
    dialog.show();
    EXPECT_TRUE(dialog.Edit3->text().isEmpty());
    dialog.Edit3->setText(QStringLiteral("阳光学校"));
    dialog.BitBtn2Click();
    EXPECT_EQ(countRows(QStringLiteral("xt_userinfo")), 1);
}
