#include "CodeListEditDialog.h"

#include "ui/ListWindow.h"

#include <QLineEdit>
#include "ui/ListItem.h"

using namespace masterdata;

CodeListEditDialog::CodeListEditDialog(CodeListKind kind, QWidget* parent) : EditDialogBase(parent), m_kind(kind)
{
    const CodeListInfo& info = codeListInfo(kind);
    setObjectName(info.dialogObjectName);
    setWindowTitle(info.dialogCaption);
    resize(347, 163);
    Edit1 = new QLineEdit(Panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Edit2 = new QLineEdit(Panel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(50);
    addField(info.noun + QStringLiteral("："), Edit1, 0);
    addField(QStringLiteral("助记码："), Edit2, 1);
    setMnemonicFields(Edit1, Edit2);
    onLeave(Edit1, [this] { Edit1Exit(); });
    onLeave(Edit2, [this] { Edit2Exit(); });
}

void CodeListEditDialog::Edit1Exit() { fillMnemonic(Edit1, Edit2); }
void CodeListEditDialog::Edit2Exit() { fillMnemonic(Edit1, Edit2); }

void CodeListEditDialog::loadValues(int kind)
{
    if (kind == 0) {
        LoadedName.clear();
        LoadedNameCode.clear();
        Edit1->clear();
        Edit2->clear();
        return;
    }
    if (!CurrentItem)
        return;
    if (kind == 1) {
        Edit1->setText(CurrentItem->text(0));
        Edit2->setText(CurrentItem->text(1));
    }
    RecordId = ListWindow::hiddenValue(CurrentItem, 0).toInt();
    LoadedName = CurrentItem->text(0);
    LoadedNameCode = CurrentItem->text(1);
}

bool CodeListEditDialog::isChanged() const
{
    return Edit1->text() != LoadedName || Edit2->text() != LoadedNameCode;
}

bool CodeListEditDialog::saveFields(int mode)
{
    const CodeListInfo& info = codeListInfo(m_kind);
    const QString name = Edit1->text();
    const QString code = Edit2->text();
    if (name.isEmpty()) {
        refuse(info.noun + QStringLiteral("不能为空！"), Edit1);
        return false;
    }
    if (mode == 1 && CurrentItem) {
        RecordId = ListWindow::hiddenValue(CurrentItem, 0).toInt();
        if (name == LoadedName && code == LoadedNameCode)
            return true;
        if (name != LoadedName && codeListNameExists(m_kind, name)) {
            refuse(info.noun + QStringLiteral("重复！"), Edit1);
            return false;
        }
        const std::optional<QString> newName = name != LoadedName ? std::optional<QString>(name) : std::nullopt;
        const std::optional<QString> newCode = code != LoadedNameCode ? std::optional<QString>(code) : std::nullopt;
        if (!updateCodeListRow(m_kind, RecordId, newName, newCode)) {
            refuseFailedSave(Edit1);
            return false;
        }
        rowSavedAfterEdit({{name, code}, {QString::number(RecordId)}});
        return true;
    }
    if (codeListNameExists(m_kind, name)) {
        refuse(info.noun + QStringLiteral("重复！"), Edit1);
        return false;
    }
    const int id = insertCodeListRow(m_kind, name, code);
    if (id == 0) {
        refuseFailedSave(Edit1);
        return false;
    }
    RecordId = id;
    rowSavedAfterAdd({{name, code}, {QString::number(id)}});
    return true;
}
