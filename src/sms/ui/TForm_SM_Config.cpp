/*
 * Edits the SMS settings: the sending mode, the default format, the account, six message
 * templates, the company short name and the signature. FormShow fills the fields on the first show
 * from ReadSmsConfig over the shared connection and keeps the result in m_config. BitBtn4Click
 * copies m_config, overwrites it with the fields, saves it to the database, applies it to program
 * state and writes the gateway choice to config.ini. The event filter turns Enter into a move
 * between fields, and Saved tells the opener whether anything was stored.
 */
#include "TForm_SM_Config.h"

#include "core/ConfigIni.h"
#include "core/DatabaseFaults.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "ui/InfoBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLabel* hint(const QString& text, const QString& style)
{
    auto* l = new QLabel(text);
    l->setStyleSheet(style);
    l->setWordWrap(true);
    return l;
}

QPlainTextEdit* readOnlyPage(const QStringList& lines, const QString& style)
{
    auto* m = new QPlainTextEdit(lines.join(QLatin1Char('\n')));
    m->setReadOnly(true);
    m->setStyleSheet(style);
    return m;
}

// findData gives -1 for a value not in the list, which leaves nothing selected; BitBtn4Click then
// keeps the stored value.
void selectValue(QComboBox* box, int value)
{
    box->setCurrentIndex(box->findData(value));
}

} // namespace

TForm_SM_Config::TForm_SM_Config(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm_SM_Config"));
    setWindowTitle(QStringLiteral("短信参数设置(使用此功能需要向软件供应商购买短信账号并充值)"));
    setFixedSize(613, 493);

    BoxSendType = new QComboBox;
    BoxSendType->setObjectName(QStringLiteral("BoxSendType"));
    BoxSendType->addItem(QStringLiteral("不发送"), 0);
    BoxSendType->addItem(QStringLiteral("单据保存后自动发送短信通知"), 1);
    BoxSendType->addItem(QStringLiteral("单据打印后自动发送短信通知"), 2);
    BoxDefaulttemplet = new QComboBox;
    BoxDefaulttemplet->setObjectName(QStringLiteral("BoxDefaulttemplet"));
    BoxDefaulttemplet->addItem(QStringLiteral("格式1"), 0);
    BoxDefaulttemplet->addItem(QStringLiteral("格式2"), 1);
    BoxDefaulttemplet->addItem(QStringLiteral("格式3"), 2);
    Edit3 = new QLineEdit;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaxLength(50);
    MaskEdit2 = new QLineEdit;
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    MaskEdit2->setMaxLength(50);
    MaskEdit2->setEchoMode(QLineEdit::Password);

    auto* accountGroup = new QGroupBox(QStringLiteral("短信自动发送方式及短信账号和密码"));
    auto* accountGrid = new QGridLayout(accountGroup);
    accountGrid->addWidget(new QLabel(QStringLiteral("发送方式：")), 0, 0);
    accountGrid->addWidget(BoxSendType, 0, 1);
    accountGrid->addWidget(new QLabel(QStringLiteral("默认格式：")), 0, 2);
    accountGrid->addWidget(BoxDefaulttemplet, 0, 3);
    accountGrid->addWidget(new QLabel(QStringLiteral("账号：")), 1, 0);
    accountGrid->addWidget(Edit3, 1, 1);
    accountGrid->addWidget(new QLabel(QStringLiteral("密码：")), 1, 2);
    accountGrid->addWidget(MaskEdit2, 1, 3);

    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    const QStringList templateTabs = {QStringLiteral("格式1"),     QStringLiteral("格式2"),     QStringLiteral("格式3"),
                                      QStringLiteral("明细格式"), QStringLiteral("交费提醒1"), QStringLiteral("交费提醒2")};
    // Pointers to the members, so the loop can set them; for i from 0 to 5, memo i is tab i and
    // config template i.
    QPlainTextEdit** memos[] = {&Memo1, &Memo2, &Memo3, &Memo4, &Memo5, &Memo6};
    for (int i = 0; i < 6; ++i) {
        auto* m = new QPlainTextEdit;
        m->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        *memos[i] = m;
        PageControl2->addTab(m, templateTabs.at(i));
    }
    // The three read-only variable lists come after the six templates, so tab indexes 0 to 5 still
    // match the memos.
    const QString help = QStringLiteral("color: olive; font-weight: bold;");
    PageControl2->addTab(readOnlyPage({QStringLiteral("<学员姓名> <性别> <学员班级> <联系人> <联系电话> <地址> <主管> <会计>"),
                                       QStringLiteral("<收款人> <收款方式>  <总金额> <大写金额> <备注> <开单日期> <单据编号>"),
                                       QStringLiteral("<收费明细>")},
                                      help),
                         QStringLiteral("单据变量"));
    PageControl2->addTab(readOnlyPage({QStringLiteral("<编号> <名称> <规格> <单位> <数量> <单价> <金额> <备注>")}, help),
                         QStringLiteral("明细变量"));
    PageControl2->addTab(readOnlyPage({QStringLiteral("<学号> <姓名> <性别> <班级> <联系人> <联系电话人> <地址>"),
                                       QStringLiteral("<入学日期> <交费周期> <下次交费> <结业日期> <备注>")},
                                      help),
                         QStringLiteral("提醒变量"));

    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(50);
    const QString grey = QStringLiteral("color: grey;");

    auto* templateGroup = new QGroupBox(QStringLiteral("短信模板"));
    auto* templateGrid = new QGridLayout(templateGroup);
    templateGrid->addWidget(new QLabel(QStringLiteral("短信格式：")), 0, 0, Qt::AlignTop);
    templateGrid->addWidget(PageControl2, 0, 1, 1, 2);
    templateGrid->addWidget(hint(QStringLiteral("<>中的内容是系统变量，调用相关的格式后将自动替换单据中的内容。"),
                                 QStringLiteral("color: grey; text-decoration: underline;")),
                            1, 1, 1, 2);
    templateGrid->addWidget(new QLabel(QStringLiteral("公司简称：")), 2, 0);
    templateGrid->addWidget(Edit1, 2, 1);
    templateGrid->addWidget(hint(QStringLiteral("对应短信格式中【公司简称】变量。"), grey), 2, 2);
    templateGrid->addWidget(new QLabel(QStringLiteral("短信签名：")), 3, 0);
    templateGrid->addWidget(Edit2, 3, 1);
    templateGrid->addWidget(hint(QStringLiteral("发送短信时自动在短信末尾加上签名。如【岚帆软件】"), grey), 3, 2);
    templateGrid->addWidget(hint(QStringLiteral("提示：超过70个字符系统将按67个字符/条计费。网关1发送时间为早8点-晚20点！"),
                                 QStringLiteral("color: red;")),
                            4, 0, 1, 3);

    auto* settingsPage = new QWidget;
    auto* settingsBox = new QVBoxLayout(settingsPage);
    settingsBox->addWidget(accountGroup);
    settingsBox->addWidget(templateGroup, 1);

    auto* disclaimer = readOnlyPage({QStringLiteral("绝不允许使用本软件发送淫秽、色情、暴力、反动以及其他违法违规"),
                                     QStringLiteral("的信息，如有上述行为的，我司不承担任何法律责任，但会配合网监"),
                                     QStringLiteral("部门调查短信服务器自动记录的全部短信记录，且短信网关也会进行"),
                                     QStringLiteral("过滤记录，并锁定账号，严重的会追究法律责任。")},
                                    QStringLiteral("color: red; font-weight: bold;"));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(settingsPage, QStringLiteral("参数设置"));
    pages->addTab(disclaimer, QStringLiteral("免责声明"));

    RadioGroup1 = new QButtonGroup(this);
    auto* gateway1 = new QRadioButton(QStringLiteral("短信网关1 "));
    gateway1->setObjectName(QStringLiteral("RadioGateway1"));
    auto* gateway2 = new QRadioButton(QStringLiteral("短信网关2"));
    gateway2->setObjectName(QStringLiteral("RadioGateway2"));
    // The ids 0 and 1 are what checkedId returns and what is written as SM_WebType.
    RadioGroup1->addButton(gateway1, 0);
    RadioGroup1->addButton(gateway2, 1);
    BitBtn4 = new QPushButton(QStringLiteral("保存(&S)"));
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Neither button is pressed by Enter, which is left to the event filter.
    BitBtn4->setAutoDefault(false);
    BitBtn1->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(gateway1);
    bottom->addWidget(gateway2);
    bottom->addStretch();
    bottom->addWidget(BitBtn4);
    bottom->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);

    connect(BitBtn4, &QPushButton::clicked, this, &TForm_SM_Config::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // Only these six fields take part in the Enter walk; the memos keep Enter for new lines.
    for (QWidget* w : std::initializer_list<QWidget*>{BoxSendType, BoxDefaulttemplet, Edit3, MaskEdit2, Edit1, Edit2})
        w->installEventFilter(this);
}

QPlainTextEdit* TForm_SM_Config::memo(int index) const
{
    QPlainTextEdit* const memos[] = {Memo1, Memo2, Memo3, Memo4, Memo5, Memo6};
    // index must be 0 to 5; there is no range check.
    return memos[index];
}

void TForm_SM_Config::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The fields are filled on the first show only, so hiding and showing again keeps unsaved
    // edits.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_SM_Config::FormShow()
{
    // Gateway type 0 selects gateway 1; any other value selects gateway 2.
    if (QAbstractButton* b = RadioGroup1->button(State().SmsGatewayType == 0 ? 0 : 1))
        b->setChecked(true);
    // Kept whole so that values the form does not show go back unchanged on save.
    m_config = ReadSmsConfig(ShareDM1->ShareConn);
    selectValue(BoxSendType, m_config.sendtype);
    selectValue(BoxDefaulttemplet, m_config.defaulttemplet);
    Edit3->setText(m_config.webname);
    MaskEdit2->setText(m_config.webpwd);
    for (int i = 0; i < 6; ++i)
        memo(i)->setPlainText(m_config.templets[size_t(i)]);
    Edit1->setText(m_config.companyname);
    Edit2->setText(m_config.signature);
    Edit3->setFocus();
    Edit3->end(false);
}

void TForm_SM_Config::BitBtn4Click()
{
    // Starts from the loaded config, so only the fields on the form change.
    SmsConfig c = m_config;
    // An unselected list keeps the stored value rather than writing an arbitrary one.
    if (BoxSendType->currentIndex() >= 0)
        c.sendtype = BoxSendType->currentData().toInt();
    if (BoxDefaulttemplet->currentIndex() >= 0)
        c.defaulttemplet = BoxDefaulttemplet->currentData().toInt();
    c.webname = Edit3->text();
    c.webpwd = MaskEdit2->text();
    for (int i = 0; i < 6; ++i)
        c.templets[size_t(i)] = memo(i)->toPlainText();
    c.companyname = Edit1->text();
    c.signature = Edit2->text();
    // On failure the dialog stays open, m_config and program state stay as they were, and focus
    // returns to the account.
    if (!SaveSmsConfig(ShareDM1->ShareConn, c)) {
        ShowInfoBox(FailedSaveMessage(QStringLiteral("保存失败！")));
        Edit3->setFocus();
        return;
    }
    // m_config follows the stored values, so a later save starts from them.
    m_config = c;
    ApplySmsConfigToState(c);
    // With no radio checked, 0 (gateway 1) is written.
    const int gateway = RadioGroup1->checkedId() < 0 ? 0 : RadioGroup1->checkedId();
    // A failed config.ini write only warns: the database part is already saved, so the dialog
    // still closes as saved.
    if (!WriteConfigValue(QStringLiteral("SM_WebType"), QString::number(gateway)))
        ShowInfoBox(QStringLiteral("短信参数已保存，但短信网关的选择未能写入config.ini！"));
    Saved = true;
    accept();
}

bool TForm_SM_Config::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = nullptr;
            // Enter walks BoxSendType, BoxDefaulttemplet, Edit3, MaskEdit2, Edit1. In Edit1 it is
            // swallowed, and in Edit2 it moves focus to the save button without pressing it.
            if (watched == BoxSendType)
                next = BoxDefaulttemplet;
            else if (watched == BoxDefaulttemplet)
                next = Edit3;
            else if (watched == Edit3)
                next = MaskEdit2;
            else if (watched == MaskEdit2)
                next = Edit1;
            else if (watched == Edit2)
                next = BitBtn4;
            else if (watched == Edit1)
                return true;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    // Other keys and events get the default handling.
    return QDialog::eventFilter(watched, event);
}
