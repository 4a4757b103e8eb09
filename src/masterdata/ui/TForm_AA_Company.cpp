#include "TForm_AA_Company.h"

#include "BatchRows.h"
#include "CatalogParts.h"
#include "ClassTree.h"
#include "DialogRunner.h"
#include "StudentRows.h"
#include "TForm_AA_Company_Edit1.h"
#include "TForm_AA_UpdateFlag1.h"
#include "TForm_AA_UpdateFlag2.h"
#include "ui/TForm_AA_ShowBillInfo.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

using namespace masterdata;

namespace {

// The student list shows its failure lines in the shared list, run modally.
void showFailures(QWidget* owner, const QString& lines)
{
    ShowFailureList(owner, lines);
}

} // namespace

TForm_AA_Company::TForm_AA_Company(QWidget* parent)
    : ListWindow(checkedListOptions(QStringLiteral("学员目录"), StudentHiddenUseflag), parent)
{
    setObjectName(QStringLiteral("TForm_AA_Company"));
    setColumns(studentColumns(false));
    addSearchTreeFrame(this,
                       {QStringLiteral("按学号查询"), QStringLiteral("按名称查询"), QStringLiteral("按联系人查询"),
                        QStringLiteral("按联系电话查询"), QStringLiteral("按地址查询"), QStringLiteral("模糊查询"),
                        QStringLiteral("显示全部")},
                       QStringLiteral("班级"), false, QStringLiteral("刷新班级"));
    fillClassTree(TreeView1);

    N4 = addCommand(QStringLiteral("更新班级"), [this] { N4Click(); });
    N6 = addCommand(QStringLiteral("更新性别"), [this] { N6Click(); });
    N5 = addCommand(QStringLiteral("更新下次交费"), [this] { N5Click(); });
    N4->setObjectName(QStringLiteral("N4"));
    N6->setObjectName(QStringLiteral("N6"));
    N5->setObjectName(QStringLiteral("N5"));
}

void TForm_AA_Company::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    Edit1->setFocus();
}

void TForm_AA_Company::fillRows(ListRows& rows)
{
    scanStudents(FilterText, QStringLiteral("tablecode asc"),
                 [&rows](const StudentRecord& r) { appendStudentRow(rows, r); });
}

void TForm_AA_Company::SpeedButton3Click()
{
    const auto item = StudentSearch(std::max(0, ComboBox1->currentIndex()));
    const auto condition = studentSearchCondition(item, Edit1->text(), selectedClass(TreeView1));
    if (!condition)
        return;
    FilterText = *condition;
    LoadStudents();
    Edit1->setFocus();
    Edit1->end(false);
}

void TForm_AA_Company::TreeView1Click()
{
    if (TreeView1->selectedItems().isEmpty())
        return;
    FilterText = studentClassCondition(selectedClass(TreeView1), rootSelected(TreeView1));
    LoadStudents();
}

void TForm_AA_Company::ComboBox1Change()
{
    if (ComboBox1->currentText() == QLatin1String("显示全部")) {
        FilterText = {QStringLiteral("1=1"), {}};
        LoadStudents();
    }
    Edit1->setFocus();
}

void TForm_AA_Company::MenuItem4Click()
{
    fillClassTree(TreeView1);
}

void TForm_AA_Company::openEditor(int mode)
{
    if (mode == 1 && !currentItem())
        return;
    TForm_AA_Company_Edit1 dialog(this);
    dialog.EditMode = mode;
    dialog.OwnerList = this;
    if (mode == 1)
        dialog.CurrentItem = currentItem();
    else
        dialog.DefaultClass = selectedClass(TreeView1);
    runDialog(dialog);
}

void TForm_AA_Company::SpBtAddClick() { openEditor(0); }
void TForm_AA_Company::SpBtEditClick() { openEditor(1); }

void TForm_AA_Company::SpBtDeleteClick()
{
    deleteCheckedRows(*this, StudentHiddenId, StudentHiddenCode, deleteStudent, showFailures);
}

void TForm_AA_Company::N4Click() { askAndUpdate(0, StudentColumn::ClassName); }
void TForm_AA_Company::N6Click() { askAndUpdate(1, StudentColumn::Sex); }

void TForm_AA_Company::askAndUpdate(int updateKind, StudentColumn column)
{
    if (!batchAllowed(*this))
        return;
    TForm_AA_UpdateFlag2 dialog(this);
    dialog.UpdateKind = updateKind;
    runDialog(dialog);
    if (dialog.Confirmed == 1)
        UpdateStudents(column, dialog.chosenText());
}

void TForm_AA_Company::N5Click()
{
    if (!batchAllowed(*this))
        return;
    TForm_AA_UpdateFlag1 dialog(this);
    runDialog(dialog);
    if (dialog.Confirmed == 1)
        UpdateStudents(StudentColumn::NextDate, dialog.NextDateText);
}

void TForm_AA_Company::UpdateStudents(StudentColumn column, const QString& value)
{
    updateCheckedRows(
        *this, StudentHiddenId, StudentHiddenCode, [&](qint64 id) { return updateStudentColumn(id, column, value); },
        freshRowOf(loadStudent, [](const StudentRecord& r) { return studentRow(r); }), showFailures);
}
