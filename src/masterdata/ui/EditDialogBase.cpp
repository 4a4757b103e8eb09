#include "EditDialogBase.h"

#include "core/DatabaseFaults.h"
#include "platform/sys/Prompter.h"
#include "platform/text/MnemonicCode.h"
#include "ui/InfoBox.h"
#include "ui/ListWindow.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EditDialogBase::EditDialogBase(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* outer = new QHBoxLayout(this);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel1"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Raised);
    m_grid = new QGridLayout(Panel);
    outer->addWidget(Panel, 1);

    auto* side = new QVBoxLayout;
    auto button = [this, side](const QString& text, const char* name, bool link) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        if (link) {
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("color: blue;"));
            b->setFocusPolicy(Qt::NoFocus);
        }
        side->addWidget(b);
        return b;
    };
    SpeedButton1 = button(QStringLiteral("前一记录(&B)"), "SpeedButton1", true);
    SpeedButton2 = button(QStringLiteral("后一记录(&N)"), "SpeedButton2", true);
    side->addStretch(1);
    BitBtn1 = button(QStringLiteral("保存新增(&S)"), "BitBtn1", false);
    BitBtn2 = button(QStringLiteral("保存退出(&A)"), "BitBtn2", false);
    BitBtn3 = button(QStringLiteral("取消退出(&C)"), "BitBtn3", false);
    outer->addLayout(side);

    connect(SpeedButton1, &QPushButton::clicked, this, &EditDialogBase::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &EditDialogBase::SpeedButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &EditDialogBase::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &EditDialogBase::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &EditDialogBase::BitBtn3Click);
}

QLabel* EditDialogBase::addField(const QString& label, QWidget* field, int row, int column, int span, bool enter)
{
    QLabel* l = nullptr;
    if (!label.isEmpty()) {
        l = new QLabel(label, Panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(l, row, column * 2);
    }
    m_grid->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
    field->installEventFilter(this);
    if (enter)
        m_enterOrder << field;
    return l;
}

void EditDialogBase::onLeave(QWidget* field, std::function<void()> handler)
{
    m_leaveHandlers.append({field, std::move(handler)});
}

void EditDialogBase::fillMnemonic(QLineEdit* name, QLineEdit* code)
{
    if (code->text().isEmpty() && !name->text().isEmpty())
        code->setText(GetMnemonicCode(name->text()));
}

void EditDialogBase::setMnemonicFields(QLineEdit* name, QLineEdit* code)
{
    m_mnemonicName = name;
    m_mnemonicCode = code;
}

bool EditDialogBase::SaveRecord(int mode)
{
    // A save by Alt+S or Enter straight from the name leaves no field first.
    if (m_mnemonicName && m_mnemonicCode)
        fillMnemonic(m_mnemonicName, m_mnemonicCode);
    return saveFields(mode);
}

void EditDialogBase::refuse(const QString& message, QWidget* focus)
{
    ShowInfoBox(message);
    if (focus)
        focus->setFocus();
}

void EditDialogBase::refuseFailedSave(QWidget* focus)
{
    refuse(FailedSaveMessage(QStringLiteral("保存失败！")), focus);
}

void EditDialogBase::hideWalk()
{
    SpeedButton1->hide();
    SpeedButton2->hide();
}

void EditDialogBase::LoadRecord(int kind)
{
    CurrentItem = OwnerList ? OwnerList->currentItem() : ListItem();
    loadValues(kind);
    if (!m_enterOrder.isEmpty()) {
        QWidget* first = m_enterOrder.first();
        first->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(first))
            edit->end(false);
    }
}

bool EditDialogBase::ConfirmLeave()
{
    if (CloseWithoutAsking || !isChanged())
        return true;
    sys::MessagePrompt prompt;
    prompt.icon = sys::PromptIcon::Question;
    prompt.caption = QStringLiteral("询问");
    prompt.text = QStringLiteral("当前数据已更改，是否保存？");
    prompt.buttons = sys::Yes | sys::No | sys::Cancel;
    prompt.defaultButton = sys::Yes;
    switch (sys::prompter().message(prompt)) {
    case sys::Yes:
        return SaveRecord(EditMode);
    case sys::No:
        return true;
    default:
        return false;
    }
}

void EditDialogBase::SpeedButton1Click() { walk(-1); }
void EditDialogBase::SpeedButton2Click() { walk(1); }

void EditDialogBase::BitBtn1Click()
{
    SaveRecord(0);
}

void EditDialogBase::BitBtn2Click()
{
    if (SaveRecord(EditMode))
        accept();
}

void EditDialogBase::BitBtn3Click()
{
    CloseWithoutAsking = true;
    reject();
}

void EditDialogBase::reject()
{
    if (ConfirmLeave())
        QDialog::reject();
}

void EditDialogBase::walk(int step)
{
    if (!OwnerList || !CurrentItem || OwnerList->ListView1->topLevelItemCount() == 0)
        return;
    if (!ConfirmLeave())
        return;
    ListView* list = OwnerList->ListView1;
    const int at = list->indexOfTopLevelItem(CurrentItem) + step;
    if (at < 0 || at >= list->topLevelItemCount())
        return;
    EditMode = 1;
    OwnerList->selectRow(list->topLevelItem(at));
    LoadRecord(1);
}

void EditDialogBase::rowSavedAfterEdit(const ListRow& row)
{
    if (OwnerList && CurrentItem)
        OwnerList->writeRow(CurrentItem, row);
    LoadRecord(2);
}

void EditDialogBase::rowSavedAfterAdd(const ListRow& row)
{
    if (OwnerList)
        OwnerList->selectRow(OwnerList->appendRow(row));
    EditMode = 0;
    LoadRecord(0);
}

void EditDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_prepared)
        return;
    m_prepared = true;
    prepare();
    LoadRecord(EditMode == 1 ? 1 : 0);
    CloseWithoutAsking = false;
}

void EditDialogBase::enterFrom(QWidget* field)
{
    const int at = m_enterOrder.indexOf(field);
    if (at >= 0 && at + 1 < m_enterOrder.size()) {
        m_enterOrder.at(at + 1)->setFocus();
        return;
    }
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        if (b->isEnabled() && b->isVisible()) {
            b->setFocus();
            return;
        }
}

bool EditDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && m_enterOrder.contains(field)) {
            enterFrom(field);
            return true;
        }
    }
    if (field && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            for (const auto& [w, handler] : m_leaveHandlers)
                if (w == field)
                    handler();
    }
    return QDialog::eventFilter(watched, event);
}
