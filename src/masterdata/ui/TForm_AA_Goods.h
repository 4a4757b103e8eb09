#pragma once

#include "masterdata/GoodsRecords.h"
#include "ui/ListWindow.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "项目目录": the charge items, narrowed by the category tree and the search bar.
class TForm_AA_Goods : public ListWindow
{
    Q_OBJECT

public:
    explicit TForm_AA_Goods(QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* SpeedButton3;
    QPushButton* SpBtAdd;
    QPushButton* SpBtEdit;
    QPushButton* SpBtDelete;
    QPushButton* SpBtClose;
    QTreeWidget* TreeView1;
    QAction* N5;  // 复制项目
    QAction* N6;  // 更新项目类别
    QAction* N7;  // 设置固定项目
    QAction* N8;  // 取消固定项目

    masterdata::SqlCondition FilterText{QStringLiteral("1=1"), {}};

    void LoadItems() { Reload(); }
    void SpeedButton3Click();
    void TreeView1Click();
    void ComboBox1Change();
    void MenuItem4Click(); // 刷新类别
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void N5Click();
    void N6Click();
    void N7Click();
    void N8Click();
    // Applies one change to the checked rows (the selected row when none is checked) and
    // rewrites each changed row from the database.
    void UpdateItems(const std::function<bool(qint64 id)>& change);

protected:
    std::vector<ListRow> loadRows() override;
    void rowActivated(const ListItem&) override { SpBtEditClick(); }
    void showEvent(QShowEvent* event) override;

private:
    void openEditor(int mode);
    // The selected category's level code; empty for none or the root "全部".
    QString selectedLevelcode() const;
};
