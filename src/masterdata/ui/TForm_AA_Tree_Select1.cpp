#include "TForm_AA_Tree_Select1.h"

#include "CategoryTreeView.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TForm_AA_Tree_Select1::TForm_AA_Tree_Select1(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Form_AA_Tree_Select11"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    resize(211, 120);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setToolTip(QStringLiteral("提示：双击选择。选择全部则类别为空。"));
    QPalette p = TreeView1->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    TreeView1->setPalette(p);
    layout->addWidget(TreeView1);
    hide();
}

void TForm_AA_Tree_Select1::LoadCategoryTree()
{
    masterdata::FillCategoryTree(true, TreeView1);
}
