/*
 * Lets the logged-in operator change or clear his own password. Each show the program asks for
 * fills the read-only name from CurOperatorName. Saving checks three things in order: the two new
 * entries must match, the new one must be at most 50 characters, and CheckOldPassword must accept
 * the old one. Only then does it call SetOperatorPassword, and each failed check puts focus on the
 * field to fix. The reset button asks yes or no and then sets an empty password, without asking
 * for the old one.
 */
#include "TForm_XT_UserChangePWD.h"

#include "core/ProgramState.h"
#include "core/shell/OperatorLogin.h"
#include "platform/sys/Prompter.h"
#include "ui/InfoBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds a masked field; the style sheet sets the mask character.
QLineEdit* passwordEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return edit;
}
} // namespace

TForm_XT_UserChangePWD::TForm_XT_UserChangePWD(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm_XT_UserChangePWD"));
    setWindowTitle(QStringLiteral("更改登陆密码"));
    ComboBox1 = new QLineEdit;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The name is shown, not chosen, because every change here applies to the current operator.
    ComboBox1->setReadOnly(true);
    MaskEdit1 = passwordEdit("MaskEdit1");
    MaskEdit2 = passwordEdit("MaskEdit2");
    MaskEdit3 = passwordEdit("MaskEdit3");
    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("重置密码为空"));
    SpeedButton1->setAutoRaise(true);
    // Enter has no meaning in the fields.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_UserChangePWD::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_XT_UserChangePWD::SpeedButton1Click);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("姓名："), ComboBox1);
    form->addRow(QStringLiteral("旧密码："), MaskEdit1);
    form->addRow(QStringLiteral("新密码："), MaskEdit2);
    form->addRow(QStringLiteral("重复新密码："), MaskEdit3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(360, 200);
}

void TForm_XT_UserChangePWD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ComboBox1->setText(State().CurOperatorName);
    MaskEdit1->setFocus();
}

void TForm_XT_UserChangePWD::BitBtn1Click()
{
    const QString newPassword = MaskEdit2->text();
    // The match is checked before the length, so a mismatch is reported even when both entries are
    // too long.
    if (newPassword != MaskEdit3->text()) {
        ShowInfoBox(QStringLiteral("两次新密码不一致，请重新输入！"));
        MaskEdit2->setFocus();
        return;
    }
    // Length counts QString code units, so a 51-character entry is refused and a 50-character one
    // passes.
    if (newPassword.size() > 50) {
        ShowInfoBox(QStringLiteral("新密码内容太长，请重新输入！"));
        MaskEdit2->setFocus();
        return;
    }
    const QString name = State().CurOperatorName;
    // The old password is checked only after the new one passes both local checks.
    if (!CheckOldPassword(name, MaskEdit1->text())) {
        ShowInfoBox(QStringLiteral("旧密码错误！"));
        MaskEdit1->setFocus();
        return;
    }
    if (SetOperatorPassword(name, newPassword)) {
        ShowInfoBox(QStringLiteral("修改密码成功！"));
        accept();
    } else {
        // On failure the dialog stays open and keeps the entered text.
        ShowInfoBox(QStringLiteral("修改密码失败！"));
    }
}

void TForm_XT_UserChangePWD::SpeedButton1Click()
{
    if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定重置登陆密码为空？")))
        return;
    // Unlike saving, resetting leaves the dialog open whatever the result.
    if (SetOperatorPassword(State().CurOperatorName, QString()))
        ShowInfoBox(QStringLiteral("重置密码成功！"));
    else
        ShowInfoBox(QStringLiteral("重置密码失败！"));
}
