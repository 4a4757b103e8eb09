#include "TForm_AA_Company_Select1.h"

#include "BarButtons.h"
#include "CatalogParts.h"
#include "ClassTree.h"
#include "DialogRunner.h"
#include "StudentRows.h"
#include "masterdata/StudentRecords.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace masterdata;

namespace {

// The picker's buttons are the bar buttons at a fixed size.
QPushButton* toolButton(QWidget* bar, QHBoxLayout* row, const QString& text, const char* name)
{
    QPushButton* b = addBarButton(bar, row, text, name);
    b->setFixedSize(63, 37);
    return b;
}

} // namespace

TForm_AA_Company_Select1::TForm_AA_Company_Select1(QWidget* parent)
    : ListWindow(checkedListOptions(QStringLiteral("选择学员"), StudentHiddenUseflag), parent)
{
    setObjectName(QStringLiteral("TForm_AA_Company_Select1"));
    QFont f(QStringLiteral("Tahoma"), 9);
    setFont(f);
    resize(827, 466);
    setColumns(studentColumns(true));
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    ToolButton1 = toolButton(bar, row, QStringLiteral("确定"), "ToolButton1");
    ToolButton4 = toolButton(bar, row, QStringLiteral("    退出    "), "ToolButton4");
    row->addWidget(new QLabel(QStringLiteral("关键词："), bar));
    Edit3 = new QLineEdit(bar);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    row->addWidget(Edit3);
    SpeedButton3 = new QPushButton(QStringLiteral("查询"), bar);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setFlat(true);
    SpeedButton3->setAutoDefault(false);
    row->addWidget(SpeedButton3);
    row->addStretch(1);
    setTopBar(bar);

    TreeView1 = addTreePage(this, QStringLiteral("班级"), true);
    fillClassTree(TreeView1);

    connect(ToolButton1, &QPushButton::clicked, this, &TForm_AA_Company_Select1::ToolButton1Click);
    connect(ToolButton4, &QPushButton::clicked, this, &ListWindow::closeWindow);
    connect(Edit3, &QLineEdit::returnPressed, this, &TForm_AA_Company_Select1::SpeedButton3Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm_AA_Company_Select1::SpeedButton3Click);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &TForm_AA_Company_Select1::TreeView1Click);
}

void TForm_AA_Company_Select1::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    Edit3->setFocus();
}

void TForm_AA_Company_Select1::closeEvent(QCloseEvent* event)
{
    emit closing();
    ListWindow::closeEvent(event);
}

void TForm_AA_Company_Select1::fillRows(ListRows& rows)
{
    scanStudents(FilterText, QStringLiteral("(useflag<>0) asc,tablecode asc"),
                 [&rows](const StudentRecord& r) { appendStudentRow(rows, r, false); });
}

void TForm_AA_Company_Select1::ToolButton1Click()
{
    if (ListView1->topLevelItemCount() > 0)
        Confirmed = 1;
    close();
}

void TForm_AA_Company_Select1::SpeedButton3Click()
{
    FilterText = studentPickerCondition(Edit3->text(), selectedClass(TreeView1));
    LoadStudents();
    Edit3->setFocus();
    Edit3->end(false);
}

void TForm_AA_Company_Select1::TreeView1Click()
{
    if (TreeView1->selectedItems().isEmpty())
        return;
    FilterText = studentClassCondition(selectedClass(TreeView1), rootSelected(TreeView1));
    LoadStudents();
}

QList<QPair<QString, QString>> TForm_AA_Company_Select1::checkedContacts() const
{
    QList<QPair<QString, QString>> picked;
    if (Confirmed != 1)
        return picked;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const ListItem item = ListView1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            picked.append({item->text(6), item->text(5)});
    }
    return picked;
}

QList<QPair<QString, QString>> PickStudentsForSms(QWidget* owner)
{
    QList<QPair<QString, QString>> picked;
    auto* picker = new TForm_AA_Company_Select1(owner);
    QObject context; // drops the connection should the picker outlive this call
    QObject::connect(picker, &TForm_AA_Company_Select1::closing, &context,
                     [&picked, picker] { picked = picker->checkedContacts(); });
    picker->setWindowState(Qt::WindowMaximized);
    runModalWindow(picker);
    return picked;
}
