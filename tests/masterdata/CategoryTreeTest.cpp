#include "MasterDataFixture.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/ui/CategoryTreeView.h"
#include "masterdata/ui/TForm_AA_Tree.h"
#include "masterdata/ui/TForm_AA_Tree_Edit1.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace masterdata;

class CategoryTreeTest : public MasterDataTest
{
protected:
    QString levelOf(const QString& code)
    {
        return scalar(QStringLiteral("select levelcode from aa_goodstype where tablecode=?"), {code}).toString();
    }
    int idOf(const QString& code)
    {
        return scalar(QStringLiteral("select goodstypeid from aa_goodstype where tablecode=?"), {code}).toInt();
    }
    QString insert(const QString& code, int parent)
    {
        return InsertCategoryNode({QStringLiteral("名") + code, QString(), code}, parent);
    }
    void addRow(int id, int parent, const QString& levelcode, const QString& code)
    {
        exec(QStringLiteral("insert into aa_goodstype(goodstypeid,parentid,levelcode,tablecode,name,namecode) "
                            "values(?,?,?,?,?,'')"),
             {id, parent, levelcode, code, QStringLiteral("名") + code});
    }
    QTreeWidgetItem* node(QTreeWidget* tree, const QString& name)
    {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void openTree(int pickMode)
    {
        m_tree = std::make_unique<TForm_AA_Tree>();
        m_tree->PickMode = pickMode;
        m_tree->show();
    }
    std::unique_ptr<TForm_AA_Tree> m_tree;
};

TEST_F(CategoryTreeTest, LevelCodesFollowTheParentAndTheGreatestSibling)
{
    EXPECT_EQ(insert(QStringLiteral("T1"), -1), QString());
    EXPECT_EQ(insert(QStringLiteral("T1a"), idOf(QStringLiteral("T1"))), QString());
    EXPECT_EQ(insert(QStringLiteral("T1a1"), idOf(QStringLiteral("T1a"))), QString());
    EXPECT_EQ(insert(QStringLiteral("T2"), -1), QString());
    EXPECT_EQ(insert(QStringLiteral("T1b"), idOf(QStringLiteral("T1"))), QString());
    const struct { const char* code; const char* level; } cases[] = {
        {"T1", "01"}, {"T1a", "0101"}, {"T1a1", "010101"}, {"T2", "02"}, {"T1b", "0102"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levelOf(QString::fromLatin1(c.code)), QString::fromLatin1(c.level)) << c.code;
    EXPECT_EQ(scalar(QStringLiteral("select parentid from aa_goodstype where tablecode='T1a1'")).toInt(),
              idOf(QStringLiteral("T1a")));
}

TEST_F(CategoryTreeTest, InsertRefusalsComeInOrderAndWriteNothing)
{
    addRow(1, 2, QStringLiteral("01zz"), QStringLiteral("FULL"));
    addRow(2, -1, QStringLiteral("01"), QStringLiteral("P"));
    const int keysBefore = count(QStringLiteral("xt_tablekey"), QStringLiteral("tablename='aa_goodstype'"));
    const struct { const char* code; int parent; const char* message; } cases[] = {
        {"NEW", 2, "节点溢出！"},
        {"P", -1, "编号重复，请重新输入！"},
        {"NEW", 99, "您所选择的隶属于(父项)已被其他用户删除，请重新选择！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(insert(QString::fromLatin1(c.code), c.parent), QString::fromUtf8(c.message)) << c.code;
    EXPECT_EQ(count(QStringLiteral("aa_goodstype")), 2);
    EXPECT_EQ(count(QStringLiteral("xt_tablekey"), QStringLiteral("tablename='aa_goodstype'")), keysBefore);
}

TEST_F(CategoryTreeTest, FillNestsChildrenAndLeavesOrphansAtTheTop)
{
    addRow(1, -1, QStringLiteral("01"), QStringLiteral("A"));
    addRow(2, 1, QStringLiteral("0101"), QStringLiteral("B"));
    addRow(3, 42, QStringLiteral("0201"), QStringLiteral("C")); // parent row gone
    addRow(4, 4, QStringLiteral("03"), QStringLiteral("D"));    // its own parent
    QTreeWidget tree;
    FillCategoryTree(true, &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("全部"));
    EXPECT_EQ(nodeData(root).id, -1);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("名C"));
    EXPECT_EQ(tree.topLevelItem(2)->text(0), QStringLiteral("名D")) << "a node is never moved under itself";
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("名A"));
    EXPECT_FALSE(root->child(0)->isExpanded());
    EXPECT_EQ(nodeData(root->child(0)->child(0)).levelcode, QStringLiteral("0101"));
}

TEST_F(CategoryTreeTest, EditorAddsAtTheTopWithNothingSelectedAndBesideATopCategory)
{
    openTree(0);
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Tree_Edit1&>(d);
        dialog.Edit1->setText(QStringLiteral("O'Neil"));
        dialog.Edit2->setText(QStringLiteral("K'1"));
        dialog.BitBtn1->click();
        EXPECT_TRUE(dialog.Edit1->text().isEmpty());
        EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("K'1"));
        dialog.BitBtn3->click();
    };
    m_tree->SpBtAdd2Click();
    EXPECT_EQ(levelOf(QStringLiteral("K'1")), QStringLiteral("01"));
    ASSERT_EQ(m_tree->TreeView1->topLevelItemCount(), 1);
    m_tree->TreeView1->setCurrentItem(m_tree->TreeView1->topLevelItem(0));
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Tree_Edit1&>(d);
        dialog.Edit1->setText(QStringLiteral("第二"));
        dialog.Edit2->setText(QStringLiteral("K2"));
        dialog.BitBtn2->click();
    };
    m_tree->SpBtAdd1Click();
    EXPECT_EQ(levelOf(QStringLiteral("K2")), QStringLiteral("02"));
    EXPECT_EQ(m_tree->TreeView1->topLevelItemCount(), 2);
}

TEST_F(CategoryTreeTest, EditingOnlyTheCodeWritesOnlyTheCode)
{
    addRow(1, -1, QStringLiteral("01"), QStringLiteral("A"));
    openTree(0);
    exec(QStringLiteral("update aa_goodstype set name='改名' where goodstypeid=1"));
    m_tree->TreeView1->setCurrentItem(m_tree->TreeView1->topLevelItem(0));
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Tree_Edit1&>(d);
        EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("A"));
        dialog.Edit2->setText(QStringLiteral("A'x"));
        dialog.BitBtn2->click();
    };
    m_tree->SpBtEditClick();
    EXPECT_EQ(scalar(QStringLiteral("select name||'/'||tablecode from aa_goodstype")).toString(), QStringLiteral("改名/A'x"));
}

TEST_F(CategoryTreeTest, EditingUnchangedValuesClosesWithoutAQuestionOrAWrite)
{
    addRow(1, -1, QStringLiteral("01"), QStringLiteral("A"));
    openTree(0);
    exec(QStringLiteral("update aa_goodstype set name='改名' where goodstypeid=1"));
    m_tree->TreeView1->setCurrentItem(m_tree->TreeView1->topLevelItem(0));
    bool closed = false;
    m_onDialog = [&](QDialog& d) {
        static_cast<TForm_AA_Tree_Edit1&>(d).BitBtn2->click();
        closed = !d.isVisible();
    };
    m_tree->SpBtEditClick();
    EXPECT_TRUE(closed);
    EXPECT_EQ(scalar(QStringLiteral("select name from aa_goodstype")).toString(), QStringLiteral("改名"));
}

TEST_F(CategoryTreeTest, DeleteRefusesParentsAndRemovesLeaves)
{
    addRow(1, -1, QStringLiteral("01"), QStringLiteral("A"));
    addRow(2, 1, QStringLiteral("0101"), QStringLiteral("B"));
    addGoods(1, QStringLiteral("G1"), QStringLiteral("书"), 1);
    exec(QStringLiteral("update aa_goods set goodstypeid=2"));
    openTree(0);
    m_tree->TreeView1->setCurrentItem(node(m_tree->TreeView1, QStringLiteral("名A")));
    m_prompter->expect(QStringLiteral("是否确定删除数据？"), sys::Yes);
    m_prompter->expect(QStringLiteral("该类别包含下级分类，请先删除下级分类！"));
    m_tree->SpBtDeleteClick();
    EXPECT_EQ(count(QStringLiteral("aa_goodstype")), 2);
    m_tree->TreeView1->setCurrentItem(node(m_tree->TreeView1, QStringLiteral("名B")));
    m_prompter->expect(QStringLiteral("是否确定删除数据？"), sys::Yes);
    m_tree->SpBtDeleteClick();
    EXPECT_EQ(count(QStringLiteral("aa_goodstype")), 1);
    EXPECT_EQ(node(m_tree->TreeView1, QStringLiteral("名B")), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("select goodstypeid from aa_goods")).toInt(), 2) << "items keep their id";

    m_prompter->expect(QStringLiteral("是否确定删除所有数据？"), sys::Yes);
    m_tree->N2Click();
    EXPECT_EQ(count(QStringLiteral("aa_goodstype")), 0);
    EXPECT_EQ(m_tree->TreeView1->topLevelItemCount(), 0);
}

TEST_F(CategoryTreeTest, PickerStartsWithoutSelectionAndLosesItsRootOnRefresh)
{
    addRow(1, -1, QStringLiteral("01"), QStringLiteral("A"));
    openTree(1);
    m_tree->setPickerLayout();
    EXPECT_EQ(m_tree->TreeView1->topLevelItem(0)->text(0), QStringLiteral("全部"));
    m_prompter->expect(QStringLiteral("请先选择类别！"));
    m_tree->TreeView1DblClick();
    EXPECT_FALSE(m_tree->Picked);
    m_tree->N1Click();
    EXPECT_EQ(node(m_tree->TreeView1, QStringLiteral("全部")), nullptr);
    m_tree->TreeView1->setCurrentItem(m_tree->TreeView1->topLevelItem(0));
    m_tree->SpeedButton1->click();
    EXPECT_TRUE(m_tree->Picked);
    EXPECT_EQ(nodeData(m_tree->selectedNode()).id, 1);
}

TEST_F(CategoryTreeTest, EditorIgnoresTheDoubleClick)
{
    addRow(1, -1, QStringLiteral("01"), QStringLiteral("A"));
    openTree(0);
    m_tree->TreeView1->setCurrentItem(m_tree->TreeView1->topLevelItem(0));
    m_tree->TreeView1DblClick();
    EXPECT_FALSE(m_tree->Picked);
    EXPECT_TRUE(m_tree->isVisible());
}
