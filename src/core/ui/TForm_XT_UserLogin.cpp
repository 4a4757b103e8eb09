/*
 * Logs an operator in or, when LoginMode is 3, unlocks the current operator's session. Each show
 * the program asks for rebuilds the name list. In the normal mode, the list comes from
 * LoginOperatorNames, and ReadRememberedLogin fills the name, the password and the 记住 box. In mode
 * 3, the name is fixed and the remember controls are hidden. 确定 upgrades the schema, checks the
 * pair with CheckOperatorLogin, applies the login and hands the remember choice to RememberLogin.
 * m_closing gates reject and closeEvent, so only the two buttons can close the dialog.
 */
#include "TForm_XT_UserLogin.h"

#include "Banner.h"
#include "ProgramExit.h"
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/shell/OperatorLogin.h"
#include "core/shell/ShellAddresses.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/Shell.h"
#include "ui/InfoBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_XT_UserLogin::TForm_XT_UserLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TForm_XT_UserLogin"));
    setWindowTitle(QStringLiteral("系统登陆"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(BannerPixmap(534, 190));
    Image1->setFixedSize(534, 190);
    LB_Ver = new QLabel(QStringLiteral("V18.0"), Image1);
    LB_Ver->setObjectName(QStringLiteral("LB_Ver"));
    LB_Ver->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 16px;"));
    // The label is placed in the banner's own coordinates, near the lower right of its 534 by 190
    // area.
    LB_Ver->move(460, 150);

    Label1 = new QLabel(QStringLiteral("姓   名："));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("密   码："));
    Label2->setObjectName(QStringLiteral("Label2"));
    BoxOp = new QComboBox;
    BoxOp->setObjectName(QStringLiteral("BoxOp"));
    BoxOp->setEditable(true);
    // With no completer, typing does not fill in names from the list.
    BoxOp->setCompleter(nullptr);
    // NoInsert keeps typed names out of the list.
    BoxOp->setInsertPolicy(QComboBox::NoInsert);
    BoxOp->setMaxVisibleItems(20);
    // The filter sits on the combo's line edit because key presses go to it, not to the combo.
    BoxOp->lineEdit()->installEventFilter(this);
    MaskEdit1 = new QLineEdit;
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setEchoMode(QLineEdit::Password);
    MaskEdit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42; font-weight: bold;"));
    CheckBox1 = new QCheckBox;
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label4 = new QLabel(QStringLiteral("<<记住"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: grey;"));
    Label4->setToolTip(QStringLiteral("记住登陆密码"));
    // QLabel has no click signal, so the filter turns a mouse release on 记住 into a toggle of the
    // box, and one on the site label into opening the site.
    Label4->installEventFilter(this);
    Label5 = new QLabel(QStringLiteral("官方网站：") + MakerWebSite());
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(QStringLiteral("color: grey; text-decoration: underline;"));
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setToolTip(QStringLiteral("点击打开官方网站"));
    Label5->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter in the password field presses 确定 through this default button.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_UserLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_UserLogin::BitBtn2Click);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(90, 16, 90, 8);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(BoxOp, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(MaskEdit1, 1, 1);
    auto* remember = new QHBoxLayout;
    remember->setSpacing(2);
    remember->addWidget(CheckBox1);
    remember->addWidget(Label4);
    fields->addLayout(remember, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 12);
    buttons->addWidget(Label5);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at the layout's size hint, so the banner's width sets the
    // window's width.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(BoxOp, MaskEdit1);
    setTabOrder(MaskEdit1, CheckBox1);
    setTabOrder(CheckBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

void TForm_XT_UserLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_XT_UserLogin::FormShow()
{
    BoxOp->clear();
    if (LoginMode == 3) {
        // In mode 3 only the current operator's name is offered, and it cannot be changed.
        setWindowTitle(QStringLiteral("离开锁定"));
        BoxOp->addItem(State().CurOperatorName);
        BoxOp->setCurrentIndex(0);
        BoxOp->setEnabled(false);
        CheckBox1->hide();
        Label4->hide();
        MaskEdit1->setFocus();
        return;
    }
    BoxOp->addItems(LoginOperatorNames());
    const RememberedLogin remembered = ReadRememberedLogin();
    if (!remembered.name.isEmpty()) {
        BoxOp->setEditText(remembered.name);
        MaskEdit1->setText(remembered.password);
        CheckBox1->setChecked(true);
        // With a remembered name and password already filled in, focus goes to 确定, so a single
        // Enter logs in.
        BitBtn1->setFocus();
    } else {
        BoxOp->setCurrentIndex(-1); // no name chosen yet, and no blank entry to choose
        BoxOp->setEditText(QString());
        BoxOp->setFocus();
    }
}

void TForm_XT_UserLogin::BitBtn1Click()
{
    // Every press brings the database up to date first, whatever the check says after.
    RunSchemaUpgrade();
    // An editable combo's currentText is its edit text, so a typed name that is not in the list
    // still reaches the check.
    const QString name = BoxOp->currentText();
    const QString password = MaskEdit1->text();
    if (name.isEmpty()) {
        ShowInfoBox(QStringLiteral("姓名不能为空，请重新选择！"));
        BoxOp->setFocus();
        return;
    }
    const std::optional<OperatorRecord> op = CheckOperatorLogin(name, password);
    // An empty result means the name or the password did not match, and the message does not say
    // which.
    if (!op) {
        ShowInfoBox(QStringLiteral("姓名或密码有误，请重新输入！"));
        // In mode 3 the name box is disabled, so focus goes to the password instead.
        if (BoxOp->isEnabled())
            BoxOp->setFocus();
        else
            MaskEdit1->setFocus();
        return;
    }
    ApplyLogin(*op);
    // In mode 3 the remembered login is left untouched, since its controls are hidden.
    if (LoginMode != 3)
        RememberLogin(CheckBox1->isChecked(), name, password);
    // The flag is set before accept so that the overridden reject and closeEvent let the dialog
    // close.
    m_closing = true;
    accept();
}

void TForm_XT_UserLogin::BitBtn2Click()
{
    if (LoginMode == 3) {
        // In mode 3, 取消 asks first, then closes the dialog and ends the program through
        // TerminateProgram with code 0.
        if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定退出？")))
            return;
        State().IsLoggedIn = false;
        m_closing = true;
        QDialog::reject();
        TerminateProgram(0);
        return;
    }
    // In the normal mode, 取消 only marks the operator as not logged in and closes the dialog.
    State().IsLoggedIn = false;
    m_closing = true;
    QDialog::reject();
}

void TForm_XT_UserLogin::reject()
{
    // Escape reaches this method. Without m_closing it does nothing, so Escape cannot dismiss the
    // dialog.
    if (m_closing)
        QDialog::reject();
}

void TForm_XT_UserLogin::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open against a close request from the system, such as
    // Alt+F4.
    if (m_closing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

bool TForm_XT_UserLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the name moves focus to the password instead of pressing 确定.
    if (watched == BoxOp->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MaskEdit1->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label4) {
            CheckBox1->toggle();
            return true;
        }
        if (watched == Label5) {
            sys::shell().openUrl(MakerWebSite());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
