/*
 * Edits the logged-in operator's preferences: an idle minute count and two print checkboxes. Each
 * show the program asks for reloads the fields from CurrentPreferences. Leaving the minute field
 * rewrites it with the value IdleMinutesFromText makes of it, so the user sees the number that
 * will be stored. Saving can come from the button or from Enter in the minute field. It normalizes
 * the field first and passes the three values to SaveMyPreferences, and the dialog closes only
 * when that succeeds.
 */
#include "TForm_XT_MyConfig.h"

#include "core/DatabaseFaults.h"
#include "core/shell/MyPreferences.h"
#include "ui/InfoBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_XT_MyConfig::TForm_XT_MyConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm_XT_MyConfig"));
    setWindowTitle(QStringLiteral("我的设置"));

    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The filter catches Enter in this field and turns it into a save, since no button is default.
    Edit1->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("打印单据前先预览"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("保存单据后直接打印预览"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* fields = new QVBoxLayout(panel);
    auto* minutes = new QHBoxLayout;
    minutes->addWidget(new QLabel(QStringLiteral("离开锁定时间：")));
    minutes->addWidget(Edit1);
    minutes->addWidget(new QLabel(QStringLiteral("分钟")));
    fields->addLayout(minutes);
    fields->addWidget(CheckBox1);
    fields->addWidget(CheckBox2);
    fields->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // With no auto-default button, Enter in the checkboxes presses neither button.
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    setFixedSize(347, 243);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_MyConfig::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::editingFinished, this, &TForm_XT_MyConfig::Edit1Exit);
}

void TForm_XT_MyConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window. Only
    // shows the program asks for reload the fields, so unsaved edits survive a restore.
    if (!event->spontaneous())
        FormShow();
}

void TForm_XT_MyConfig::FormShow()
{
    const MyPreferences p = CurrentPreferences();
    Edit1->setText(QString::number(p.idleMinutes));
    CheckBox1->setChecked(p.printPreview);
    CheckBox2->setChecked(p.defaultPrint);
    Edit1->setFocus();
}

void TForm_XT_MyConfig::Edit1Exit()
{
    // The text is set only when it differs, so a field that is already normal keeps its cursor and
    // emits no change.
    const QString shown = QString::number(IdleMinutesFromText(Edit1->text()));
    if (Edit1->text() != shown)
        Edit1->setText(shown);
}

void TForm_XT_MyConfig::BitBtn1Click()
{
    // Normalizing first makes the field show the same number that is saved below.
    Edit1Exit();
    if (!SaveMyPreferences({IdleMinutesFromText(Edit1->text()), CheckBox1->isChecked(), CheckBox2->isChecked()})) {
        // On failure the dialog stays open, so the user can try again or leave with 退出.
        ShowInfoBox(FailedSaveMessage(QStringLiteral("保存失败！")));
        Edit1->setFocus();
        return;
    }
    accept();
}

bool TForm_XT_MyConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1Click();
            // Returning true consumes the key, so the line edit and the dialog never see this
            // Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
