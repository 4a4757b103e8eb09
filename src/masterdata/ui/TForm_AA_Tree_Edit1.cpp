#include "TForm_AA_Tree_Edit1.h"

#include "masterdata/CategoryTree.h"
#include "platform/text/MnemonicCode.h"
#include "ui/InfoBox.h"

#include <QLineEdit>

using namespace masterdata;

TForm_AA_Tree_Edit1::TForm_AA_Tree_Edit1(QWidget* parent) : EditDialogBase(parent)
{
    setObjectName(QStringLiteral("TForm_AA_Tree_Edit1"));
    setWindowTitle(QStringLiteral("分类资料"));
    resize(347, 138);
    Edit1 = new QLineEdit(Panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Edit2 = new QLineEdit(Panel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(50);
    addField(QStringLiteral("名称："), Edit1, 0);
    addField(QStringLiteral("编号："), Edit2, 1);
    hideWalk();
}

void TForm_AA_Tree_Edit1::loadValues(int)
{
    // The opener presets the fields in mode 2; they are the reference for "changed".
    LoadedName = EditMode == 2 ? Edit1->text() : QString();
    LoadedCode = EditMode == 2 ? Edit2->text() : QString();
}

bool TForm_AA_Tree_Edit1::isChanged() const
{
    return Edit1->text() != LoadedName || Edit2->text() != LoadedCode;
}

bool TForm_AA_Tree_Edit1::saveFields(int)
{
    const QString name = Edit1->text();
    const QString code = Edit2->text();
    if (name.trimmed().isEmpty()) {
        refuse(QStringLiteral("名称不能为空！"), Edit1);
        return false;
    }
    if (code.trimmed().isEmpty()) {
        refuse(QStringLiteral("编号不能为空！"), Edit2);
        return false;
    }
    if (EditMode == 2) {
        const bool nameChanged = name != LoadedName;
        const bool codeChanged = code != LoadedCode;
        if (!nameChanged && !codeChanged)
            return true;
        if (codeChanged && categoryCodeExists(code)) {
            refuse(QStringLiteral("编号重复！"), Edit2);
            return false;
        }
        if (!updateCategory(NodeId, nameChanged ? &name : nullptr, codeChanged ? &code : nullptr)) {
            refuseFailedSave(Edit1);
            return false;
        }
        LoadedName = name;
        LoadedCode = code;
        Saved = true;
        return true;
    }
    const QString message = InsertCategoryNode({name, GetMnemonicCode(name), code}, ParentId);
    if (!message.isEmpty()) {
        refuse(message, Edit1);
        return false;
    }
    Edit1->clear();
    LoadedName.clear();
    LoadedCode = code;
    Edit1->setFocus();
    Saved = true;
    return true;
}
