/*
 * Edits the organisation record in a fixed-size dialog, with line edits and a memo in a sunken
 * grid and the save and leave buttons below. Each show that is not spontaneous reloads every field
 * from the stored record. Save checks the name, writes all seven values, sets Saved and accepts.
 * Return or Enter in a line edit moves focus to the next field. makeFirstRunPrompt reuses the same
 * dialog for start-up.
 */
#include "TFrm_Company.h"

#include "core/shell/CompanyInfo.h"
#include "ui/InfoBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Creates a named line edit whose text cannot grow past maxLength characters; the grid it is added
// to becomes its parent.
QLineEdit* field(const char* name, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}
} // namespace

TFrm_Company::TFrm_Company(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TFrm_Company"));
    setWindowTitle(QStringLiteral("公司信息"));
    Edit3 = field("Edit3", 200);
    Edit3->setStyleSheet(QStringLiteral("color: red;"));
    Edit1 = field("Edit1", 50);
    Edit2 = field("Edit2", 100);
    Edit4 = field("Edit4", 50);
    Edit5 = field("Edit5", 10);
    Edit6 = field("Edit6", 100);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // QPlainTextEdit has no length limit, so any change past 500 characters cuts the text back to
    // its first 500. The cut fires textChanged again, which then finds 500 and stops. The cursor
    // is moved to the end after the text is replaced.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo1->toPlainText();
        if (text.size() > 500) {
            Memo1->setPlainText(text.left(500));
            Memo1->moveCursor(QTextCursor::End);
        }
    });
    for (QLineEdit* e : {Edit3, Edit1, Edit2, Edit4, Edit5, Edit6})
        e->installEventFilter(this);

    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    auto* nameLabel = new QLabel(QStringLiteral("公司名称："));
    nameLabel->setStyleSheet(QStringLiteral("color: red;"));
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(Edit3, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("联系人：")), 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("联系电话：")), 1, 2);
    grid->addWidget(Edit2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("传真：")), 2, 0);
    grid->addWidget(Edit4, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("邮编：")), 2, 2);
    grid->addWidget(Edit5, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("地址：")), 3, 0);
    grid->addWidget(Edit6, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("公司简介：")), 4, 0, Qt::AlignTop);
    grid->addWidget(Memo1, 4, 1, 1, 3);

    BitBtn2 = new QPushButton(QStringLiteral("保存(&S)"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Neither button is auto-default, so Return in a field presses neither save nor leave, and the
    // event filter can use it to move focus.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrm_Company::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    setFixedSize(553, 318);
}

void TFrm_Company::makeFirstRunPrompt()
{
    ShowSavedMessage = false;
    setWindowTitle(QStringLiteral("请填写您的公司或个人信息"));
    BitBtn1->setText(QStringLiteral("下次再说(&C)"));
    // The close box is gone because WindowCloseButtonHint is left out under CustomizeWindowHint.
    // Changing the flags hides a visible widget, so this belongs before the dialog is shown.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void TFrm_Company::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising, and
    // reloading then would wipe edits in progress.
    if (!event->spontaneous())
        FormShow();
}

void TFrm_Company::FormShow()
{
    const CompanyRecord r = ReadCompanyInfo();
    Edit3->setText(r.username);
    Edit1->setText(r.linkman);
    Edit2->setText(r.phone);
    Edit4->setText(r.fax);
    Edit5->setText(r.zip);
    Edit6->setText(r.adr);
    Memo1->setPlainText(r.remark);
    Edit3->setFocus();
}

void TFrm_Company::BitBtn2Click()
{
    // An empty message means the name is accepted; otherwise nothing is saved.
    const QString error = CompanyNameError(Edit3->text());
    if (!error.isEmpty()) {
        ShowInfoBox(error);
        Edit3->setFocus();
        return;
    }
    SaveCompanyInfo({Edit3->text(), Edit1->text(), Edit2->text(), Edit4->text(), Edit5->text(), Edit6->text(),
                     Memo1->toPlainText()});
    // makeFirstRunPrompt clears this flag, so the start-up prompt closes without a confirmation
    // box.
    if (ShowSavedMessage)
        ShowInfoBox(QStringLiteral("保存成功！"));
    Saved = true;
    accept();
}

bool TFrm_Company::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QList<QWidget*> order{Edit3, Edit1, Edit2, Edit4, Edit5, Edit6, Memo1};
            const int at = order.indexOf(qobject_cast<QWidget*>(watched));
            // Memo1 is only the target after Edit6; it has no filter, so Return in it still makes
            // a new line. For example, Return in Edit2 (index 2) focuses Edit4 (index 3).
            if (at >= 0 && at + 1 < order.size()) {
                order[at + 1]->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
