#pragma once

#include <QDialog>

class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The whole category tree: an editor (PickMode 0, 项目分类) or a picker of one node
// (PickMode 1, 更新项目类别), which the opener reads through Picked and the selected node.
class TForm_AA_Tree : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_AA_Tree(QWidget* parent = nullptr);

    int PickMode = 0;
    QString TableName = QStringLiteral("aa_goodstype");
    QString KeyField = QStringLiteral("goodstypeid");
    bool Picked = false;

    QPushButton* SpBtAdd1;   // 新增同级
    QPushButton* SpBtAdd2;   // 新增下级
    QPushButton* SpBtEdit;   // 修改
    QPushButton* SpBtDelete; // 删除
    QPushButton* SpeedButton1; // 开始更新
    QPushButton* SpBtClose;
    QTreeWidget* TreeView1;
    QAction* N1; // 刷新
    QAction* N2; // 全部删除
    QAction* N4; // 展开全部
    QAction* N5; // 只显示第一级

    // Hides the editing commands and shows 开始更新.
    void setPickerLayout();
    QTreeWidgetItem* selectedNode() const;

    void SpBtAdd1Click();
    void SpBtAdd2Click();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void N1Click();
    void N2Click();
    void TreeView1DblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openEditor(int mode, int parentId);
    int parentOfSelected() const;
    bool m_shownOnce = false;
};
