#include "TForm_AA_Company_Edit1.h"

#include "BlankDateEdit.h"
#include "StudentRows.h"
#include "core/ProgramState.h"
#include "masterdata/CodeLists.h"
#include "platform/text/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include "ui/ListItem.h"

using namespace masterdata;

TForm_AA_Company_Edit1::TForm_AA_Company_Edit1(QWidget* parent) : EditDialogBase(parent)
{
    setObjectName(QStringLiteral("TForm_AA_Company_Edit1"));
    setWindowTitle(QStringLiteral("学员资料"));
    resize(690, 424);
    auto edit = [this](const char* name, int limit) {
        auto* e = new QLineEdit(Panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(limit);
        return e;
    };
    auto combo = [this](const char* name, bool editable) {
        auto* c = new QComboBox(Panel);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        if (editable)
            c->lineEdit()->setMaxLength(50);
        return c;
    };
    auto date = [this](const char* name) {
        auto* d = new BlankDateEdit(Panel);
        d->setObjectName(QString::fromLatin1(name));
        return d;
    };
    Edit6 = edit("Edit6", 50);
    Edit6->setToolTip(QStringLiteral("编号为空，系统默认编号"));
    Edit1 = edit("Edit1", 100);
    Edit2 = edit("Edit2", 100);
    ComboBox2 = combo("ComboBox2", true);
    ComboBox2->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    ComboBox1 = combo("ComboBox1", true);
    Edit3 = edit("Edit3", 50);
    Edit4 = edit("Edit4", 100);
    Edit5 = edit("Edit5", 100);
    D_Date1 = date("D_Date1");
    BoxChargetype = combo("BoxChargetype", false);
    BoxChargetype->setMaxVisibleItems(20);
    Edit10 = edit("Edit10", 50);
    Edit10->setToolTip(QStringLiteral("天数"));
    D_Date3 = date("D_Date3");
    D_Date2 = date("D_Date2");
    Edit9 = edit("Edit9", 50);
    CheckBox1 = new QCheckBox(QStringLiteral("已结业/退学"), Panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    addField(QStringLiteral("学号："), Edit6, 0, 0);
    addField(QStringLiteral("姓名："), Edit1, 0, 1);
    addField(QStringLiteral("助记码："), Edit2, 1, 0);
    addField(QStringLiteral("性别："), ComboBox2, 1, 1);
    addField(QStringLiteral("班级："), ComboBox1, 2, 0);
    addField(QStringLiteral("联系人："), Edit3, 2, 1);
    addField(QStringLiteral("联系电话："), Edit4, 3, 0);
    addField(QStringLiteral("地址："), Edit5, 3, 1);
    addField(QStringLiteral("入学日期："), D_Date1, 4, 0);
    addField(QStringLiteral("交费方式："), BoxChargetype, 4, 1);
    QLabel* days = addField(QStringLiteral("天数/日期："), Edit10, 5, 0);
    days->setStyleSheet(QStringLiteral("color: maroon;"));
    addField(QStringLiteral("下次交费："), D_Date3, 5, 1);
    addField(QStringLiteral("结业日期："), D_Date2, 6, 0);
    addField(QStringLiteral("备注："), Edit9, 7, 0, 2);
    addField(QString(), CheckBox1, 8, 0, 1, false);
    auto* note = new QLabel(QStringLiteral("说明：\n天数：如30天交费一次，那么直接填写 30\n日期：如每月5号交费，那么直接填写 5"), Panel);
    note->setStyleSheet(QStringLiteral("color: maroon;"));
    static_cast<QGridLayout*>(Panel->layout())->addWidget(note, 9, 0, 1, 4);

    setMnemonicFields(Edit1, Edit2);
    onLeave(Edit1, [this] { Edit1Exit(); });
    onLeave(Edit2, [this] { Edit2Exit(); });
    onLeave(Edit3, [this] { Edit3Exit(); });
    onLeave(Edit10, [this] { Edit10Exit(); });
}

void TForm_AA_Company_Edit1::prepare()
{
    ComboBox1->clear();
    ComboBox1->addItems(codeListNames(CodeListKind::Classes));
    BoxChargetype->clear();
    for (const QString& name : ChargeCycleNames)
        BoxChargetype->addItem(name);
}

void TForm_AA_Company_Edit1::exchangeNameAndLinkman()
{
    if (Edit1->text().isEmpty() && !Edit3->text().isEmpty())
        Edit1->setText(Edit3->text());
    else if (!Edit1->text().isEmpty() && Edit3->text().isEmpty())
        Edit3->setText(Edit1->text());
}

void TForm_AA_Company_Edit1::Edit1Exit()
{
    exchangeNameAndLinkman();
    fillMnemonic(Edit1, Edit2);
}

void TForm_AA_Company_Edit1::Edit2Exit() { fillMnemonic(Edit1, Edit2); }
void TForm_AA_Company_Edit1::Edit3Exit() { exchangeNameAndLinkman(); }

void TForm_AA_Company_Edit1::Edit10Exit()
{
    const auto n = text::parseNumber(Edit10->text());
    if (!n || *n < 0)
        Edit10->setText(QStringLiteral("0"));
}

StudentFields TForm_AA_Company_Edit1::shownFields() const
{
    StudentFields f;
    f.code = Edit6->text();
    f.name = Edit1->text();
    f.namecode = Edit2->text();
    f.sex = ComboBox2->currentText();
    f.className = ComboBox1->currentText();
    f.linkman = Edit3->text();
    f.phone = Edit4->text();
    f.adr = Edit5->text();
    f.indate = D_Date1->dateText();
    f.nextdate = D_Date3->dateText();
    f.outdate = D_Date2->dateText();
    f.chargetype = std::max(0, BoxChargetype->currentIndex());
    f.cycledays = text::parseNumber(Edit10->text()).value_or(0);
    f.useflag = CheckBox1->isChecked();
    f.remark = Edit9->text();
    return f;
}

void TForm_AA_Company_Edit1::loadValues(int kind)
{
    if (kind == 0) {
        Loaded = StudentFields();
        Loaded.className = DefaultClass;
        for (QLineEdit* e : {Edit6, Edit1, Edit2, Edit3, Edit4, Edit5, Edit9})
            e->clear();
        ComboBox2->setEditText(QString());
        ComboBox1->setEditText(DefaultClass);
        BoxChargetype->setCurrentIndex(0);
        Edit10->setText(QStringLiteral("0"));
        CheckBox1->setChecked(false);
        for (BlankDateEdit* d : {D_Date1, D_Date3, D_Date2})
            d->setBlank();
        return;
    }
    if (!CurrentItem)
        return;
    const ListRow row = ListWindow::rowOf(CurrentItem);
    StudentFields f;
    f.code = row.cells.value(0);
    f.name = row.cells.value(1);
    f.namecode = row.cells.value(2);
    f.sex = row.cells.value(3);
    f.className = row.cells.value(4);
    f.linkman = row.cells.value(5);
    f.phone = row.cells.value(6);
    f.adr = row.cells.value(7);
    f.indate = row.cells.value(8);
    f.cycledays = text::parseNumber(row.cells.value(11)).value_or(0);
    f.nextdate = row.cells.value(12);
    f.outdate = row.cells.value(13);
    f.remark = row.cells.value(14);
    f.useflag = row.hidden.value(StudentHiddenUseflag) != QLatin1String("0");
    f.chargetype = text::toIntOr(row.hidden.value(StudentHiddenChargeType), 0);
    RecordId = row.hidden.value(StudentHiddenId).toLongLong();
    if (kind == 1) {
        Edit6->setText(f.code);
        Edit1->setText(f.name);
        Edit2->setText(f.namecode);
        ComboBox2->setEditText(f.sex);
        ComboBox1->setEditText(f.className);
        Edit3->setText(f.linkman);
        Edit4->setText(f.phone);
        Edit5->setText(f.adr);
        Edit10->setText(row.cells.value(11));
        Edit9->setText(f.remark);
        BoxChargetype->setCurrentIndex(f.chargetype);
        CheckBox1->setChecked(f.useflag);
        D_Date1->setDateText(f.indate);
        D_Date3->setDateText(f.nextdate);
        D_Date2->setDateText(f.outdate);
    }
    // The pickers hold dates only; a stored time is not a change.
    f.indate = D_Date1->dateText();
    f.nextdate = D_Date3->dateText();
    f.outdate = D_Date2->dateText();
    Loaded = f;
}

bool TForm_AA_Company_Edit1::isChanged() const
{
    return !(shownFields() == Loaded);
}

bool TForm_AA_Company_Edit1::saveFields(int mode)
{
    Edit10Exit(); // a number that cannot be read never reaches the database
    StudentFields now = shownFields();
    now.code = now.code.trimmed();
    if (mode == 1 && now.code.isEmpty()) {
        refuse(QStringLiteral("学号不能为空！"), Edit6);
        return false;
    }
    if (now.name.isEmpty()) {
        refuse(QStringLiteral("姓名不能为空！"), Edit1);
        return false;
    }
    if (!cycleDaysAcceptable(now.chargetype, now.cycledays)) {
        refuse(QStringLiteral("天数/日期请填写0至31之间的整数！"), Edit10);
        return false;
    }
    const QString daysText = text::generalNumber(now.cycledays);
    if (mode == 1 && CurrentItem) {
        RecordId = ListWindow::hiddenValue(CurrentItem, StudentHiddenId).toLongLong();
        if (now == Loaded)
            return true;
        if (now.code != Loaded.code && studentCodeExists(now.code)) {
            refuse(QStringLiteral("编号重复！"), Edit6);
            return false;
        }
        if (!updateStudent(RecordId, now, Loaded)) {
            refuseFailedSave(Edit1);
            return false;
        }
        StudentRecord r{RecordId, now, now.indate, CurrentItem->text(9), now.nextdate, now.outdate, daysText};
        rowSavedAfterEdit(studentRow(r));
        return true;
    }
    if (studentCodeExists(now.code)) {
        refuse(QStringLiteral("学号重复！"), Edit6);
        return false;
    }
    RecordId = insertStudent(now);
    if (RecordId == 0) {
        refuseFailedSave(Edit6);
        return false;
    }
    StudentRecord r{RecordId, now, now.indate, QString(), now.nextdate, now.outdate, daysText};
    rowSavedAfterAdd(studentRow(r));
    return true;
}
