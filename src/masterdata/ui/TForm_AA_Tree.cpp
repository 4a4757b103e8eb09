#include "TForm_AA_Tree.h"

#include "BarButtons.h"
#include "CategoryTreeView.h"
#include "DialogRunner.h"
#include "TForm_AA_Tree_Edit1.h"
#include "platform/sys/Prompter.h"
#include "ui/InfoBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace masterdata;

namespace {

bool askYesNo(const QString& text)
{
    sys::MessagePrompt ask;
    ask.icon = sys::PromptIcon::Question;
    ask.caption = QStringLiteral("询问");
    ask.text = text;
    ask.buttons = sys::Yes | sys::No;
    ask.defaultButton = sys::Yes;
    return sys::prompter().message(ask) == sys::Yes;
}

} // namespace

TForm_AA_Tree::TForm_AA_Tree(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_AA_Tree"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(462, 473);
    setMinimumSize(470, 500);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeTopBar(this, &row);
    SpBtAdd1 = addBarButton(bar, row, QStringLiteral("新增同级"), "SpBtAdd1");
    SpBtAdd2 = addBarButton(bar, row, QStringLiteral("新增下级"), "SpBtAdd2");
    SpBtEdit = addBarButton(bar, row, QStringLiteral("修改"), "SpBtEdit");
    SpBtDelete = addBarButton(bar, row, QStringLiteral("删除"), "SpBtDelete");
    row->addStretch(1);
    SpeedButton1 = addBarButton(bar, row, QStringLiteral("开始更新"), "SpeedButton1");
    SpeedButton1->hide();
    SpBtClose = addBarButton(bar, row, QStringLiteral("退出"), "SpBtClose");
    layout->addWidget(bar);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setToolTip(QStringLiteral("单击右键操作"));
    TreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(TreeView1, 1);
    auto action = [this](const QString& text, const char* name) {
        auto* a = new QAction(text, TreeView1);
        a->setObjectName(QString::fromLatin1(name));
        TreeView1->addAction(a);
        return a;
    };
    N1 = action(QStringLiteral("刷新"), "N1");
    N1->setShortcut(QKeySequence(Qt::Key_F5));
    N1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    N2 = action(QStringLiteral("全部删除"), "N2");
    action(QString(), "N3")->setSeparator(true);
    N4 = action(QStringLiteral("展开全部"), "N4");
    N5 = action(QStringLiteral("只显示第一级"), "N5");

    connect(SpBtAdd1, &QPushButton::clicked, this, &TForm_AA_Tree::SpBtAdd1Click);
    connect(SpBtAdd2, &QPushButton::clicked, this, &TForm_AA_Tree::SpBtAdd2Click);
    connect(SpBtEdit, &QPushButton::clicked, this, &TForm_AA_Tree::SpBtEditClick);
    connect(SpBtDelete, &QPushButton::clicked, this, &TForm_AA_Tree::SpBtDeleteClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm_AA_Tree::TreeView1DblClick);
    connect(SpBtClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(N1, &QAction::triggered, this, &TForm_AA_Tree::N1Click);
    connect(N2, &QAction::triggered, this, &TForm_AA_Tree::N2Click);
    connect(N4, &QAction::triggered, TreeView1, &QTreeWidget::expandAll);
    connect(N5, &QAction::triggered, TreeView1, &QTreeWidget::collapseAll);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &TForm_AA_Tree::TreeView1DblClick);
}

void TForm_AA_Tree::setPickerLayout()
{
    for (QPushButton* b : {SpBtAdd1, SpBtAdd2, SpBtEdit, SpBtDelete})
        b->hide();
    N2->setVisible(false);
    SpeedButton1->show();
}

void TForm_AA_Tree::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FillCategoryTree(PickMode != 0, TreeView1);
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
}

QTreeWidgetItem* TForm_AA_Tree::selectedNode() const
{
    return masterdata::selectedNode(TreeView1);
}

int TForm_AA_Tree::parentOfSelected() const
{
    QTreeWidgetItem* node = selectedNode();
    return node && node->parent() ? nodeData(node->parent()).id : -1;
}

void TForm_AA_Tree::openEditor(int mode, int parentId)
{
    TForm_AA_Tree_Edit1 dialog(this);
    dialog.EditMode = mode;
    dialog.ParentId = parentId;
    dialog.TableName = TableName;
    dialog.KeyField = KeyField;
    if (mode == 2) {
        const NODEDATA n = nodeData(selectedNode());
        dialog.NodeId = n.id;
        dialog.Edit1->setText(n.name);
        dialog.Edit2->setText(n.tablecode);
    }
    runDialog(dialog);
    if (dialog.Saved)
        FillCategoryTree(false, TreeView1);
}

void TForm_AA_Tree::SpBtAdd1Click()
{
    openEditor(0, parentOfSelected());
}

void TForm_AA_Tree::SpBtAdd2Click()
{
    QTreeWidgetItem* node = selectedNode();
    openEditor(1, node ? nodeData(node).id : -1);
}

void TForm_AA_Tree::SpBtEditClick()
{
    if (!selectedNode())
        return;
    openEditor(2, parentOfSelected());
}

void TForm_AA_Tree::SpBtDeleteClick()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node || !askYesNo(QStringLiteral("是否确定删除数据？")))
        return;
    if (node->childCount() > 0) {
        ShowInfoBox(QStringLiteral("该类别包含下级分类，请先删除下级分类！"));
        return;
    }
    if (deleteCategory(nodeData(node).id))
        delete node;
    else
        ShowInfoBox(QStringLiteral("删除失败！"));
}

void TForm_AA_Tree::N1Click()
{
    FillCategoryTree(false, TreeView1);
}

void TForm_AA_Tree::N2Click()
{
    if (!askYesNo(QStringLiteral("是否确定删除所有数据？")))
        return;
    if (deleteAllCategories()) {
        TreeView1->clear();
        return;
    }
    ShowInfoBox(QStringLiteral("删除失败！"));
    FillCategoryTree(false, TreeView1);
}

void TForm_AA_Tree::TreeView1DblClick()
{
    if (PickMode == 0)
        return;
    if (!selectedNode()) {
        ShowInfoBox(QStringLiteral("请先选择类别！"));
        return;
    }
    Picked = true;
    accept();
}
