#include "TForm_AA_Goods.h"

#include "BatchRows.h"
#include "CatalogParts.h"
#include "CategoryTreeView.h"
#include "DialogRunner.h"
#include "FailureList.h"
#include "GoodsRows.h"
#include "TForm_AA_Goods_Edit1.h"
#include "TForm_AA_Tree.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace masterdata;

TForm_AA_Goods::TForm_AA_Goods(QWidget* parent)
    : ListWindow(checkedListOptions(QStringLiteral("项目目录"), GoodsHiddenFixed), parent)
{
    setObjectName(QStringLiteral("TForm_AA_Goods"));
    setColumns(goodsColumns());
    addSearchTreeFrame(this,
                       {QStringLiteral("按编号查询"), QStringLiteral("按名称查询"), QStringLiteral("按规格查询"),
                        QStringLiteral("按单位查询"), QStringLiteral("按条码查询"), QStringLiteral("模糊查询"),
                        QStringLiteral("显示全部")},
                       QStringLiteral("类别"), true, QStringLiteral("刷新类别"));
    FillCategoryTree(true, TreeView1);

    N5 = addCommand(QStringLiteral("复制项目"), [this] { N5Click(); });
    N6 = addCommand(QStringLiteral("更新项目类别"), [this] { N6Click(); });
    N7 = addCommand(QStringLiteral("设置固定项目"), [this] { N7Click(); });
    N8 = addCommand(QStringLiteral("取消固定项目"), [this] { N8Click(); });
    N5->setObjectName(QStringLiteral("N5"));
    N6->setObjectName(QStringLiteral("N6"));
    N7->setObjectName(QStringLiteral("N7"));
    N8->setObjectName(QStringLiteral("N8"));
}

void TForm_AA_Goods::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    Edit1->setFocus();
}

std::vector<ListRow> TForm_AA_Goods::loadRows()
{
    std::vector<ListRow> rows;
    for (const GoodsRecord& r : loadGoods(FilterText))
        rows.push_back(goodsRow(r));
    return rows;
}

QString TForm_AA_Goods::selectedLevelcode() const
{
    QTreeWidgetItem* node = selectedNode(TreeView1);
    if (!node)
        return QString();
    const NODEDATA n = nodeData(node);
    return n.id == -1 ? QString() : n.levelcode;
}

void TForm_AA_Goods::SpeedButton3Click()
{
    const auto item = GoodsSearch(std::max(0, ComboBox1->currentIndex()));
    const auto condition = goodsSearchCondition(item, Edit1->text(), selectedLevelcode());
    if (!condition)
        return;
    FilterText = *condition;
    LoadItems();
    Edit1->setFocus();
    Edit1->end(false);
}

void TForm_AA_Goods::TreeView1Click()
{
    if (!selectedNode(TreeView1))
        return;
    FilterText = goodsCategoryCondition(selectedLevelcode());
    LoadItems();
}

void TForm_AA_Goods::ComboBox1Change()
{
    if (ComboBox1->currentText() == QLatin1String("显示全部")) {
        const QString levelcode = selectedLevelcode();
        FilterText = levelcode.isEmpty() ? SqlCondition{QStringLiteral("1=1"), {}} : goodsCategoryCondition(levelcode);
        LoadItems();
    }
    Edit1->setFocus();
}

void TForm_AA_Goods::MenuItem4Click()
{
    FillCategoryTree(true, TreeView1);
}

void TForm_AA_Goods::openEditor(int mode)
{
    if (mode == 1 && !currentItem())
        return;
    TForm_AA_Goods_Edit1 dialog(this);
    dialog.EditMode = mode;
    dialog.OwnerList = this;
    if (mode == 1) {
        dialog.CurrentItem = currentItem();
    } else if (QTreeWidgetItem* node = selectedNode(TreeView1); node && nodeData(node).id > 0) {
        dialog.DefaultTypeId = nodeData(node).id;
        dialog.DefaultTypeName = nodeData(node).name;
    }
    runDialog(dialog);
}

void TForm_AA_Goods::SpBtAddClick() { openEditor(0); }
void TForm_AA_Goods::SpBtEditClick() { openEditor(1); }
void TForm_AA_Goods::N5Click() { openEditor(1); }

void TForm_AA_Goods::SpBtDeleteClick()
{
    deleteCheckedRows(*this, GoodsHiddenId, GoodsHiddenCode, deleteGoods, showFailureLines);
}

void TForm_AA_Goods::N6Click()
{
    if (!batchAllowed(*this))
        return;
    TForm_AA_Tree picker(this);
    picker.PickMode = 1;
    picker.KeyField = QStringLiteral("goodstypeid");
    picker.TableName = QStringLiteral("aa_goodstype");
    picker.setWindowTitle(QStringLiteral("商品分类"));
    picker.setPickerLayout();
    runDialog(picker);
    if (!picker.Picked)
        return;
    const int id = nodeData(picker.selectedNode()).id;
    const int typeId = id < 1 ? 0 : id;
    UpdateItems([typeId](qint64 goodsId) { return updateGoodsCategory(goodsId, typeId); });
}

void TForm_AA_Goods::N7Click()
{
    if (batchAllowed(*this))
        UpdateItems([](qint64 id) { return updateGoodsFixed(id, true); });
}

void TForm_AA_Goods::N8Click()
{
    // Clears the flag that 设置固定项目 sets.
    if (batchAllowed(*this))
        UpdateItems([](qint64 id) { return updateGoodsFixed(id, false); });
}

void TForm_AA_Goods::UpdateItems(const std::function<bool(qint64 id)>& change)
{
    updateCheckedRows(
        *this, GoodsHiddenId, GoodsHiddenCode, change,
        freshRowOf(loadGoodsItem, [](const GoodsRecord& r) { return goodsRow(r); }), showFailureLines);
}
