#include "TForm_AA_Staff_Edit1.h"

#include "ui/ListWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include "ui/ListItem.h"

using namespace masterdata;

TForm_AA_Staff_Edit1::TForm_AA_Staff_Edit1(QWidget* parent) : EditDialogBase(parent)
{
    setObjectName(QStringLiteral("TForm_AA_Staff_Edit1"));
    setWindowTitle(QStringLiteral("员工资料"));
    resize(347, 260);
    auto edit = [this](const char* name, int limit) {
        auto* e = new QLineEdit(Panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(limit);
        return e;
    };
    CheckBox1 = new QCheckBox(QStringLiteral("登陆标志"), Panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    addField(QString(), CheckBox1, 0, 0, 1, false);
    Edit1 = edit("Edit1", 50);
    Edit1->setToolTip(QStringLiteral("编号为空，系统默认编号"));
    Edit5 = edit("Edit5", 100);
    Edit2 = edit("Edit2", 100);
    ComboBox1 = new QComboBox(Panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("管理员"), QStringLiteral("主管"), QStringLiteral("会计"), QStringLiteral("收款人")});
    ComboBox1->lineEdit()->setMaxLength(50);
    addField(QStringLiteral("编号："), Edit1, 1);
    addField(QStringLiteral("姓名："), Edit5, 2);
    addField(QStringLiteral("助记码："), Edit2, 3);
    addField(QStringLiteral("类型："), ComboBox1, 4);
    setMnemonicFields(Edit5, Edit2);
    onLeave(Edit5, [this] { fillMnemonic(Edit5, Edit2); });
    onLeave(Edit2, [this] { fillMnemonic(Edit5, Edit2); });
}

StaffFields TForm_AA_Staff_Edit1::shownFields() const
{
    return {Edit1->text(), Edit5->text(), Edit2->text(), ComboBox1->currentText(), CheckBox1->isChecked()};
}

void TForm_AA_Staff_Edit1::loadValues(int kind)
{
    if (kind == 0) {
        Loaded = {QString(), QString(), QString(), QStringLiteral("管理员"), true};
        Edit1->clear();
        Edit5->clear();
        Edit2->clear();
        ComboBox1->setCurrentIndex(0);
        ComboBox1->setEditText(Loaded.type);
        CheckBox1->setChecked(true);
        return;
    }
    if (!CurrentItem)
        return;
    const ListRow row = ListWindow::rowOf(CurrentItem);
    Loaded = {row.cells.value(0), row.cells.value(1), row.cells.value(2), row.cells.value(3),
              row.hidden.value(1).toInt() != 0};
    RecordId = row.hidden.value(0).toInt();
    if (kind == 1) {
        Edit1->setText(Loaded.code);
        Edit5->setText(Loaded.name);
        Edit2->setText(Loaded.namecode);
        ComboBox1->setEditText(Loaded.type);
        CheckBox1->setChecked(Loaded.loginflag);
    }
}

bool TForm_AA_Staff_Edit1::isChanged() const
{
    return !(shownFields() == Loaded);
}

bool TForm_AA_Staff_Edit1::saveFields(int mode)
{
    StaffFields now = shownFields();
    now.code = now.code.trimmed();
    if (mode == 1 && now.code.isEmpty()) {
        refuse(QStringLiteral("编号不能为空！"), Edit1);
        return false;
    }
    if (now.name.isEmpty()) {
        refuse(QStringLiteral("姓名不能为空！"), Edit5);
        return false;
    }
    if (mode == 1 && CurrentItem) {
        RecordId = ListWindow::hiddenValue(CurrentItem, 0).toInt();
        if (leavesNoLoginAdministrator(RecordId, now)) {
            refuse(QStringLiteral("操作被阻止！\r\n原因：员工目录中至少要有一个类型为“管理员”的员工！\r\n建议：类型中选择“管理员”！\r\n"
                                  "如果该员工有多个类型可以填写为“管理员/主管/会计/收款人”等！"),
                   ComboBox1);
            return false;
        }
        if (now == Loaded)
            return true;
        if (now.code != Loaded.code && staffCodeExists(now.code)) {
            refuse(QStringLiteral("编号重复！"), Edit1);
            return false;
        }
        if (!updateStaff(RecordId, now, Loaded)) {
            refuseFailedSave(Edit1);
            return false;
        }
        rowSavedAfterEdit({{now.code, now.name, now.namecode, now.type},
                           {QString::number(RecordId), now.loginflag ? QStringLiteral("1") : QStringLiteral("0")}});
        return true;
    }
    if (staffCodeExists(now.code)) {
        refuse(QStringLiteral("编号重复！"), Edit5);
        return false;
    }
    RecordId = insertStaff(now);
    if (RecordId == 0) {
        refuseFailedSave(Edit1);
        return false;
    }
    rowSavedAfterAdd({{now.code, now.name, now.namecode, now.type},
                      {QString::number(RecordId), now.loginflag ? QStringLiteral("1") : QStringLiteral("0")}});
    return true;
}
