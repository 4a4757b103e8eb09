#pragma once

#include <QFrame>

class QTreeWidget;

// The drop-down tree of categories (with the root "全部") that the charge-item edit
// dialog shows below its category box; the host handles the double click.
class TForm_AA_Tree_Select1 : public QFrame
{
    Q_OBJECT

public:
    explicit TForm_AA_Tree_Select1(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;

    void LoadCategoryTree();
};
