#include "TForm_SM_Send1.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "platform/sys/Prompter.h"
#include "sms/SmsRecipients.h"
#include "sms/SmsTemplate.h"
#include "ui/InfoBox.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TForm_SM_Send1::StudentPicker& studentPicker()
{
    static TForm_SM_Send1::StudentPicker picker;
    return picker;
}

QToolButton* greenButton(const char* name, const QString& text)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    return b;
}

// Recipient lists come from all kinds of editors: UTF-8 when it decodes cleanly, else the
// Chinese ANSI code page.
QString decodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GB18030");
    return gbk.isValid() ? QString(gbk(bytes)) : QString::fromLocal8Bit(bytes);
}

} // namespace

void TForm_SM_Send1::setStudentPicker(StudentPicker picker)
{
    studentPicker() = std::move(picker);
}

TForm_SM_Send1::TForm_SM_Send1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm_SM_Send1"));
    setWindowTitle(QStringLiteral("发送短信(严禁使用本软件发送非法短信)"));
    setFixedSize(829, 468);

    RichEdit1 = new QPlainTextEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    SpeedButton1 = greenButton("SpeedButton1", QStringLiteral("导入学员"));
    SpeedButton4 = greenButton("SpeedButton4", QStringLiteral("导入文本"));
    SpeedButton2 = greenButton("SpeedButton2", QStringLiteral("清空号码"));
    auto* recipientsGroup = new QGroupBox(QStringLiteral("接收手机号码和联系人"));
    auto* recipientsBox = new QVBoxLayout(recipientsGroup);
    recipientsBox->addWidget(new QLabel(QStringLiteral("提示：手机号码一行一个。若需填写联系人则可以通过逗号分隔，如：133XXXXXXXX,钱先生")));
    recipientsBox->addWidget(RichEdit1, 1);
    auto* recipientButtons = new QHBoxLayout;
    recipientButtons->addWidget(SpeedButton1);
    recipientButtons->addWidget(SpeedButton4);
    recipientButtons->addWidget(SpeedButton2);
    recipientButtons->addStretch();
    recipientsBox->addLayout(recipientButtons);

    BoxDefaulttemplet = new QComboBox;
    BoxDefaulttemplet->setObjectName(QStringLiteral("BoxDefaulttemplet"));
    BoxPhrase = new QComboBox;
    BoxPhrase->setObjectName(QStringLiteral("BoxPhrase"));
    BoxPhrase->setMinimumWidth(300);
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("短信格式：")));
    choices->addWidget(BoxDefaulttemplet);
    choices->addWidget(new QLabel(QStringLiteral("常用短信：")));
    choices->addWidget(BoxPhrase, 1);

    LB_CharCnt = new QLabel(QStringLiteral("0"));
    LB_CharCnt->setObjectName(QStringLiteral("LB_CharCnt"));
    LB_CharCnt->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    RichEdit2 = new QPlainTextEdit;
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    SpeedButton3 = greenButton("SpeedButton3", QStringLiteral("清空内容"));
    auto* contentGroup = new QGroupBox(QStringLiteral("发送内容"));
    auto* contentBox = new QVBoxLayout(contentGroup);
    auto* contentHead = new QHBoxLayout;
    contentHead->addWidget(new QLabel(QStringLiteral("提示：超过70个字符系统将按67个字符/条计费。")));
    contentHead->addStretch();
    contentHead->addWidget(new QLabel(QStringLiteral("字符数：")));
    contentHead->addWidget(LB_CharCnt);
    contentBox->addLayout(contentHead);
    contentBox->addWidget(RichEdit2, 1);
    auto* contentButtons = new QHBoxLayout;
    contentButtons->addWidget(SpeedButton3);
    contentButtons->addStretch();
    contentBox->addLayout(contentButtons);

    BitBtn4 = new QPushButton(QStringLiteral("发送(&S)"));
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn4->setAutoDefault(false);
    BitBtn1->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(recipientsGroup, 1);
    layout->addLayout(choices);
    layout->addWidget(contentGroup, 1);
    layout->addLayout(buttons);

    connect(BoxDefaulttemplet, &QComboBox::activated, this, &TForm_SM_Send1::BoxDefaulttempletChange);
    connect(BoxPhrase, &QComboBox::activated, this, &TForm_SM_Send1::BoxPhraseChange);
    connect(RichEdit2, &QPlainTextEdit::textChanged, this,
            [this] { LB_CharCnt->setText(QString::number(RichEdit2->toPlainText().size())); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_SM_Send1::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_SM_Send1::SpeedButton4Click);
    connect(SpeedButton2, &QToolButton::clicked, RichEdit1, &QPlainTextEdit::clear);
    connect(SpeedButton3, &QToolButton::clicked, RichEdit2, &QPlainTextEdit::clear);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_SM_Send1::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_SM_Send1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_SM_Send1::FormShow()
{
    BoxDefaulttemplet->clear();
    BoxDefaulttemplet->addItem(QString(), -1);
    BoxDefaulttemplet->addItem(QStringLiteral("格式1"), 0);
    BoxDefaulttemplet->addItem(QStringLiteral("格式2"), 1);
    BoxDefaulttemplet->addItem(QStringLiteral("格式3"), 2);
    const int chosen = Mode == 1 ? BoxDefaulttemplet->findData(State().SmsDefaultTemplate) : 0;
    BoxDefaulttemplet->setCurrentIndex(chosen);

    BoxPhrase->clear();
    BoxPhrase->addItem(QString());
    BoxPhrase->addItems(LoadSmsPhrases(ShareDM1->ShareConn));

    if (Mode == 1) {
        const QString recipient = FillSmsTemplate(ShareDM1->ShareConn, 0, SaleId, {});
        if (!recipient.isEmpty())
            RichEdit1->setPlainText(recipient);
        CurrentTemplate = GetSmsTemplate(State().SmsDefaultTemplate);
        RichEdit2->setPlainText(FillSmsTemplate(ShareDM1->ShareConn, 1, SaleId, CurrentTemplate));
    } else {
        RichEdit2->clear();
    }
    RichEdit1->setFocus();
}

void TForm_SM_Send1::BoxDefaulttempletChange()
{
    const int index = BoxDefaulttemplet->currentData().toInt();
    CurrentTemplate = GetSmsTemplate(index);
    if (index < 0)
        RichEdit2->clear();
    else if (Mode == 1)
        RichEdit2->setPlainText(FillSmsTemplate(ShareDM1->ShareConn, 1, SaleId, CurrentTemplate));
    else
        RichEdit2->setPlainText(CurrentTemplate);
}

void TForm_SM_Send1::BoxPhraseChange()
{
    RichEdit2->setPlainText(BoxPhrase->currentIndex() <= 0 ? QString() : BoxPhrase->currentText());
}

void TForm_SM_Send1::SpeedButton1Click()
{
    if (!studentPicker())
        return;
    const QList<QPair<QString, QString>> picked = studentPicker()(this);
    for (const auto& [phone, linkman] : picked) {
        const QString line = SmsRecipientLine(phone, linkman);
        if (!line.isEmpty())
            RichEdit1->appendPlainText(line);
    }
}

void TForm_SM_Send1::SpeedButton4Click()
{
    const QString path = sys::prompter().openFileName(QStringLiteral("打开"), State().AppDir,
                                                      QStringLiteral("文本文件(*.txt *.TXT)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInfoBox(QStringLiteral("无法读取文件：%1").arg(path));
        return;
    }
    RichEdit1->setPlainText(decodeTextFile(file.readAll()));
}

void TForm_SM_Send1::BitBtn4Click()
{
    if (RichEdit1->toPlainText().trimmed().isEmpty()) {
        ShowInfoBox(QStringLiteral("手机号码不能为空，请重新输入！"));
        RichEdit1->setFocus();
        return;
    }
    if (RichEdit2->toPlainText().trimmed().isEmpty()) {
        ShowInfoBox(QStringLiteral("发送内容不能为空，请重新输入！"));
        RichEdit2->setFocus();
        return;
    }
    const QString content = SmsMessageContent(RichEdit2->toPlainText(), State().SmsSignature);
    QStringList withoutMobile;
    const std::vector<SmsRecipient> recipients = ParseSmsRecipients(RichEdit1->toPlainText(), &withoutMobile);
    if (recipients.empty()) {
        ShowInfoBox(QStringLiteral("请输入正确的接收手机号码！"));
        RichEdit1->setFocus();
        return;
    }
    try {
        QueueSmsMessages(ShareDM1->ShareConn, recipients, content, Mode, SaleId, BillCode);
    } catch (const std::exception&) {
        // A database failure is not the user's numbers: say so, keep both boxes.
        ShowInfoBox(QStringLiteral("发送失败！"));
        RichEdit1->setFocus();
        return;
    }
    ShowInfoBox(SmsQueuedMessage(int(recipients.size()), withoutMobile));
    RichEdit1->clear();
    RichEdit2->clear();
    RichEdit1->setFocus();
}
