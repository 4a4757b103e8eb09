/*
 * Tests the goods list window and its edit dialog. The tests cover codes drawn when the code is
 * left empty, duplicate codes, how prices are normalised, picking or clearing a category through
 * the drop-down tree, edits and copies, filtering by category and search, deleting checked rows
 * when one delete fails, keys beyond 32 bits, and the batch menu commands. Most rows are inserted
 * straight into the tables with addGoods, addCategory and setGoodsType before openWindow builds
 * the window. Each test then drives the window's handlers and the dialog hooks, and compares the
 * table with the list's columns. In the list, column 0 holds the code, column 3 the category,
 * column 6 the price, and hidden values hold the code and the fixed flag.
 */
#include "MasterDataFixture.h"
#include "core/BillCode.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/ui/CategoryBox.h"
#include "masterdata/ui/CategoryTreeView.h"
#include "masterdata/ui/TForm_AA_Goods.h"
#include "masterdata/ui/TForm_AA_Goods_Edit1.h"
#include "masterdata/ui/TForm_AA_Tree.h"
#include "masterdata/ui/TForm_AA_Tree_Select1.h"
#include "ui/ListWindow.h"
#include "ui/TForm_AA_ShowBillInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace masterdata;

class GoodsTest : public MasterDataTest
{
protected:
    void openWindow()
    {
        // Rows added directly must not collide with the keys that the dialog draws.
        exec(QStringLiteral("delete from xt_tablekey where tablename='aa_goods'"));
        // The delete first leaves exactly one counter row for aa_goods, whatever an earlier setup
        // stored.
        exec(QStringLiteral("insert into xt_tablekey(tablename,maxkey) values('aa_goods',100)"));
        m_window = std::make_unique<TForm_AA_Goods>();
        m_window->show();
    }
    // levelcode carries the path (child "0101" sits under "01"), and a parent of -1 marks a
    // top-level category; namecode is left empty.
    void addCategory(int id, int parent, const QString& levelcode, const QString& code, const QString& name)
    {
        exec(QStringLiteral("insert into aa_goodstype(goodstypeid,parentid,levelcode,tablecode,name,namecode) "
                            "values(?,?,?,?,?,'')"),
             {id, parent, levelcode, code, name});
    }
    void setGoodsType(int goodsId, int typeId)
    {
        // Parameters are bound in the SQL's order, typeId first.
        exec(QStringLiteral("update aa_goods set goodstypeid=? where goodsid=?"), {typeId, goodsId});
    }
    QTreeWidgetItem* treeNode(QTreeWidget* tree, const QString& name)
    {
        // MatchRecursive searches every level; returns nullptr when no node has that exact text.
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList codes() const
    {
        // Only top-level rows are read, one code from column 0 each, in display order.
        QStringList list;
        for (int i = 0; i < m_window->ListView1->topLevelItemCount(); ++i)
            list << m_window->ListView1->topLevelItem(i)->text(0);
        return list;
    }
    std::unique_ptr<TForm_AA_Goods> m_window;
};

TEST_F(GoodsTest, AddWithAnEmptyCodeTakesTheNextItemCodeAndShowsIt)
{
    openWindow();
    // Computed before the add, so it is the code the save is expected to draw.
    const QString expected = NextBillCode(1);
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        dialog.Edit5->setText(QStringLiteral("学费"));
        dialog.Edit3->setText(QStringLiteral("120.5"));
        // Edit1 (the code) stays empty; BitBtn2 saves and closes.
        dialog.BitBtn2->click();
    };
    m_window->SpBtAdd->click();
    EXPECT_EQ(scalar(QStringLiteral("select tablecode from aa_goods")).toString(), expected);
    EXPECT_EQ(scalar(QStringLiteral("select price from aa_goods")).toDouble(), 120.5);
    ASSERT_EQ(m_window->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->text(0), expected);
    // Hidden column 1 holds the code as well, so it must match the code drawn on save.
    EXPECT_EQ(ListWindow::hiddenValue(m_window->ListView1->topLevelItem(0), 1), expected);
}

TEST_F(GoodsTest, AnEmptyCodeIsADuplicateWhileAnItemWithAnEmptyCodeExists)
{
    // The existing item's code is empty, so the new item's empty code compares equal to it and is
    // refused with 编号重复, leaving one row.
    addGoods(1, QString(), QStringLiteral("旧项目"), 1);
    openWindow();
    m_prompter->expect(QStringLiteral("编号重复！"));
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        dialog.Edit5->setText(QStringLiteral("新项目"));
        dialog.BitBtn1->click();
        dialog.BitBtn3->click();
    };
    m_window->SpBtAdd->click();
    EXPECT_EQ(count(QStringLiteral("aa_goods")), 1);
}

TEST_F(GoodsTest, PricesThatAreNoNonNegativeNumberBecomeZero)
{
    // Negatives, text and empty input all show "0"; valid non-negative numbers are kept as typed.
    const struct { const char* typed; const char* shown; } cases[] = {
        {"-3", "0"}, {"abc", "0"}, {"", "0"}, {"12.5", "12.5"}, {"0", "0"},
    };
    TForm_AA_Goods_Edit1 dialog;
    for (const auto& c : cases) {
        dialog.Edit3->setText(QString::fromUtf8(c.typed));
        // Edit3Exit is the leave handler that normalises the price text.
        dialog.Edit3Exit();
        EXPECT_EQ(dialog.Edit3->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(GoodsTest, ANegativePriceIsSavedAsZero)
{
    openWindow();
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        dialog.Edit1->setText(QStringLiteral("X1"));
        dialog.Edit5->setText(QStringLiteral("书本"));
        dialog.Edit3->setText(QStringLiteral("-7"));
        dialog.BitBtn2->click();
    };
    m_window->SpBtAdd->click();
    // -7 is stored as 0, and column 6 of the list shows the stored price.
    EXPECT_EQ(scalar(QStringLiteral("select price from aa_goods where tablecode='X1'")).toDouble(), 0.0);
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->text(6), QStringLiteral("0"));
}

TEST_F(GoodsTest, PickingTheRootOrTypingACategoryLeavesTheItemWithoutOne)
{
    addCategory(5, -1, QStringLiteral("01"), QStringLiteral("C1"), QStringLiteral("教材"));
    addGoods(1, QStringLiteral("A1"), QStringLiteral("书"), 3);
    setGoodsType(1, 5);
    openWindow();
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        // The dialog opens with the item's own category, both by text and by TypeId.
        EXPECT_EQ(dialog.BoxType->currentText(), QStringLiteral("教材"));
        EXPECT_EQ(dialog.TypeId, 5);
        QTreeWidget* tree = dialog.Form_AA_Tree_Select11->TreeView1;
        // 全部 is the tree's root; double-clicking it picks no category, which clears TypeId to 0
        // and empties the box.
        tree->setCurrentItem(treeNode(tree, QStringLiteral("全部")));
        dialog.TreeDblClick();
        EXPECT_EQ(dialog.TypeId, 0);
        EXPECT_TRUE(dialog.BoxType->currentText().isEmpty());
        dialog.BitBtn2->click();
    };
    m_window->SpBtEdit->click();
    EXPECT_EQ(scalar(QStringLiteral("select goodstypeid from aa_goods where goodsid=1")).toInt(), 0);
    EXPECT_TRUE(m_window->ListView1->topLevelItem(0)->text(3).isEmpty());

    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        dialog.Edit1->setText(QStringLiteral("A2"));
        dialog.Edit5->setText(QStringLiteral("笔"));
        dialog.BoxType->setFocus();
        // Typed letters open the tree but set no TypeId; BoxTypeExit then clears the text, so
        // typing alone never assigns a category.
        QTest::keyClicks(dialog.BoxType, QStringLiteral("jc"));
        EXPECT_TRUE(dialog.Form_AA_Tree_Select11->isVisible()) << "typing opens the tree";
        EXPECT_EQ(dialog.TypeId, 0);
        // Focus moves on first, so the exit handler runs as it would when the user leaves the box.
        dialog.Edit4->setFocus();
        dialog.BoxTypeExit();
        EXPECT_TRUE(dialog.BoxType->currentText().isEmpty());
        dialog.BitBtn2->click();
    };
    m_window->SpBtAdd->click();
    EXPECT_EQ(scalar(QStringLiteral("select goodstypeid from aa_goods where tablecode='A2'")).toInt(), 0);
}

TEST_F(GoodsTest, EnterOnTheCategoryClosesTheDropDownTreeAndMovesOn)
{
    addCategory(5, -1, QStringLiteral("01"), QStringLiteral("C1"), QStringLiteral("教材"));
    openWindow();
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.BoxType->setFocus();
        QTest::keyClicks(dialog.BoxType, QStringLiteral("jc"));
        ASSERT_TRUE(dialog.Form_AA_Tree_Select11->isVisible());
        // Enter in the box both closes the tree and moves focus to Edit4.
        QTest::keyClick(dialog.BoxType, Qt::Key_Return);
        EXPECT_TRUE(dialog.Edit4->hasFocus());
        EXPECT_FALSE(dialog.Form_AA_Tree_Select11->isVisible()) << "the tree no longer covers 规格, 单位, 单价 and 条码";
        dialog.BitBtn3->click();
    };
    m_window->SpBtAdd->click();
}

TEST_F(GoodsTest, ClicksOutsideTheDropDownTreeCloseIt)
{
    addCategory(5, -1, QStringLiteral("01"), QStringLiteral("C1"), QStringLiteral("教材"));
    openWindow();
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        TForm_AA_Tree_Select1* frame = dialog.Form_AA_Tree_Select11;
        EXPECT_FALSE(frame->isVisible());
        // showPopup shows the tree frame in place of a list; two calls in a row toggle it open and
        // then shut.
        dialog.BoxType->showPopup();
        ASSERT_TRUE(frame->isVisible());
        QTest::mouseClick(frame->TreeView1->viewport(), Qt::LeftButton);
        EXPECT_TRUE(frame->isVisible()) << "a click into the tree keeps it open";
        // A click on another field of the dialog closes the frame.
        QTest::mouseClick(dialog.Edit6, Qt::LeftButton);
        EXPECT_FALSE(frame->isVisible());
        dialog.BoxType->showPopup();
        dialog.BoxType->showPopup();
        EXPECT_FALSE(frame->isVisible()) << "the drop-down button toggles";
        dialog.BitBtn3->click();
    };
    m_window->SpBtAdd->click();
}

TEST_F(GoodsTest, ChangingOnlyTheFixedFlagWritesOnlyThatAndTurnsTheRowRed)
{
    addGoods(1, QStringLiteral("A1"), QStringLiteral("书"), 3);
    openWindow();
    exec(QStringLiteral("update aa_goods set name='改名' where goodsid=1")); // a write of name would undo this
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        // Only the fixed flag changes; the expected "改名/1" shows that name was not written back.
        dialog.CheckBox1->setChecked(true);
        dialog.BitBtn2->click();
    };
    m_window->SpBtEdit->click();
    EXPECT_EQ(scalar(QStringLiteral("select name||'/'||fixflag from aa_goods")).toString(), QStringLiteral("改名/1"));
    // A fixed item's row is drawn in pure red (255,0,0).
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
}

TEST_F(GoodsTest, CopyWithTheCodeUnchangedIsRefusedAndClosingAfterAnAddAsksNothing)
{
    addGoods(1, QStringLiteral("A1"), QStringLiteral("书"), 3);
    openWindow();
    m_prompter->expect(QStringLiteral("编号重复！"));
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        // The copy keeps the code A1, so this first save is refused; the only queued prompt is for
        // it.
        dialog.BitBtn1->click();
        dialog.Edit1->setText(QStringLiteral("A1'copy"));
        dialog.BitBtn1->click();
        EXPECT_TRUE(dialog.Edit1->text().isEmpty()) << "cleared for the next item";
        // No prompt is queued for this close, so an unexpected question would break the test.
        dialog.reject();
        EXPECT_FALSE(dialog.isVisible()) << "nothing typed since: no question";
    };
    // N5Click opens the dialog as a copy of the selected row, with its name and price already
    // filled.
    m_window->N5Click();
    // The quote in A1'copy is doubled in the SQL; name 书 and price 3 came from the copied row.
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("tablecode='A1''copy' and name='书' and price=3")), 1);
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->text(0), QStringLiteral("A1")) << "the copied row is untouched";
}

TEST_F(GoodsTest, CategoryFilterTakesSubcategoriesAndTheRootTakesItemsWithoutOne)
{
    // Tree: 教材 "01" holds 课本 "0101"; 杂费 "02" stands alone; item 4 gets no category.
    addCategory(1, -1, QStringLiteral("01"), QStringLiteral("C1"), QStringLiteral("教材"));
    addCategory(2, 1, QStringLiteral("0101"), QStringLiteral("C11"), QStringLiteral("课本"));
    addCategory(3, -1, QStringLiteral("02"), QStringLiteral("C2"), QStringLiteral("杂费"));
    addGoods(1, QStringLiteral("A1"), QStringLiteral("书"), 3);
    addGoods(2, QStringLiteral("A2"), QStringLiteral("课本"), 3);
    addGoods(3, QStringLiteral("A3"), QStringLiteral("水"), 3);
    addGoods(4, QStringLiteral("A4"), QStringLiteral("无类"), 3);
    setGoodsType(1, 1);
    setGoodsType(2, 2);
    setGoodsType(3, 3);
    openWindow();
    // 教材 includes items in its subcategory 课本; the root 全部 includes every item, even item 4
    // without a category.
    const struct { const char* node; QStringList codes; } cases[] = {
        {"教材", {QStringLiteral("A1"), QStringLiteral("A2")}},
        {"课本", {QStringLiteral("A2")}},
        {"全部", {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4")}},
    };
    for (const auto& c : cases) {
        m_window->TreeView1->setCurrentItem(treeNode(m_window->TreeView1, QString::fromUtf8(c.node)));
        // TreeView1Click reloads the list for the current node.
        m_window->TreeView1Click();
        EXPECT_EQ(codes(), c.codes) << c.node;
    }
    // After the 全部 case, row 1 is A2, whose category column shows its own subcategory.
    EXPECT_EQ(m_window->ListView1->topLevelItem(1)->text(3), QStringLiteral("课本"));
}

TEST_F(GoodsTest, SearchFindsQuotesAndCombinesWithTheCategory)
{
    addCategory(1, -1, QStringLiteral("01"), QStringLiteral("C1"), QStringLiteral("教材"));
    addGoods(1, QStringLiteral("A1"), QStringLiteral("O'Book"), 3);
    addGoods(2, QStringLiteral("A2"), QStringLiteral("O'Pen"), 3);
    setGoodsType(1, 1);
    openWindow();
    // Index 1 selects the search field; the test relies on "O'" matching both names there.
    m_window->ComboBox1->setCurrentIndex(1);
    m_window->Edit1->setText(QStringLiteral("O'"));
    m_window->SpeedButton3Click();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    // Only the current node changes, with no TreeView1Click, so the next search applies both the
    // text and the category.
    m_window->TreeView1->setCurrentItem(treeNode(m_window->TreeView1, QStringLiteral("教材")));
    m_window->SpeedButton3Click();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("A1")});
    m_window->ComboBox1->setCurrentIndex(6); // 显示全部: the search does nothing
    m_window->Edit1->setText(QStringLiteral("zzz"));
    m_window->SpeedButton3Click();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("A1")});
}

TEST_F(GoodsTest, DeletingCheckedRowsKeepsAndReportsTheOneThatFails)
{
    addGoods(1, QStringLiteral("A1"), QStringLiteral("甲"), 1);
    addGoods(2, QStringLiteral("A2"), QStringLiteral("乙"), 1);
    addGoods(3, QStringLiteral("A3"), QStringLiteral("丙"), 1);
    // An SQLite trigger aborts the delete of goodsid 2 only, so exactly one of the three deletes
    // fails.
    exec(QStringLiteral("create trigger keep_a2 before delete on aa_goods when old.goodsid=2 "
                        "begin select raise(abort,'kept'); end"));
    openWindow();
    m_window->CheckAll();
    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    QString shown;
    // The failure report lists each failed code with its message; the test reads it and closes the
    // report.
    m_onDialog = [&](QDialog& d) {
        shown = static_cast<TForm_AA_ShowBillInfo&>(d).Memo1->toPlainText();
        d.reject();
    };
    m_window->SpBtDelete->click();
    EXPECT_EQ(shown, QStringLiteral("A2：删除失败！"));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("A2")});
    // The failed row stays in the list and stays checked, so the checked count is 1.
    EXPECT_EQ(m_window->CheckedCount, 1);
    EXPECT_EQ(count(QStringLiteral("aa_goods")), 1);
}

// An item keyed past the largest 32-bit number is edited, updated in a batch and deleted
// by its own key.
TEST_F(GoodsTest, AnItemKeyedPast32BitsIsEditedUpdatedAndDeleted)
{
    // 3000000001 exceeds 2147483647, the largest signed 32-bit int, so a key cut to int would not
    // match this row.
    addGoods(3000000001, QStringLiteral("A1"), QStringLiteral("甲"), 1);
    openWindow();
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("甲"));
        dialog.Edit5->setText(QStringLiteral("甲改"));
        dialog.BitBtn2->click();
    };
    m_window->SpBtEdit->click();
    EXPECT_EQ(scalar(QStringLiteral("select name from aa_goods where goodsid=3000000001")).toString(), QStringLiteral("甲改"));
    EXPECT_EQ(count(QStringLiteral("aa_goods")), 1);

    m_window->ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    m_prompter->expect(QStringLiteral("修改成功！"));
    // N7Click sets the fixed flag on the checked rows and reports 修改成功; the check is made by the
    // full key.
    m_window->N7Click();
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("fixflag<>0 and goodsid=3000000001")), 1);

    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    // The row is still checked from the batch update, so the delete takes it by its 64-bit key.
    m_window->SpBtDelete->click();
    EXPECT_EQ(count(QStringLiteral("aa_goods")), 0);
}

TEST_F(GoodsTest, BatchCategoryAndFixedFlagRewriteTheRows)
{
    addCategory(1, -1, QStringLiteral("01"), QStringLiteral("C1"), QStringLiteral("教材"));
    addGoods(1, QStringLiteral("A1"), QStringLiteral("甲"), 1);
    addGoods(2, QStringLiteral("A2"), QStringLiteral("乙"), 1);
    addGoods(3, QStringLiteral("A3"), QStringLiteral("丙"), 1);
    setGoodsType(1, 1);
    setGoodsType(2, 1);
    openWindow();
    m_window->ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    m_window->ListView1->topLevelItem(1)->setCheckState(0, Qt::Checked);

    m_prompter->expect(QStringLiteral("修改成功！"));
    // N7Click fixes both checked rows and turns both red.
    m_window->N7Click();
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("fixflag<>0")), 2);
    for (int i : {0, 1})
        EXPECT_EQ(m_window->ListView1->topLevelItem(i)->foreground(0).color(), QColor(255, 0, 0));

    m_prompter->expect(QStringLiteral("修改成功！"));
    // N8Click clears the flag on the same rows; hidden column 3 then holds "0".
    m_window->N8Click();
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("fixflag<>0")), 0);
    EXPECT_EQ(ListWindow::hiddenValue(m_window->ListView1->topLevelItem(0), 3), QStringLiteral("0"));

    m_prompter->expect(QStringLiteral("请先选择类别！"));
    m_prompter->expect(QStringLiteral("修改成功！"));
    m_onDialog = [&](QDialog& d) {
        auto& picker = static_cast<TForm_AA_Tree&>(d);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("商品分类"));
        // Opened as a picker, the tree window hides its add button.
        EXPECT_FALSE(picker.SpBtAdd1->isVisible());
        // With nothing selected, the confirm button warns 请先选择类别 and leaves Picked false, so the
        // picker stays open.
        picker.SpeedButton1->click(); // nothing selected yet
        EXPECT_FALSE(picker.Picked);
        // Picking the root 全部 clears the category of the checked rows A1 and A2.
        picker.TreeView1->setCurrentItem(treeNode(picker.TreeView1, QStringLiteral("全部")));
        picker.SpeedButton1->click();
    };
    m_window->N6Click();
    EXPECT_EQ(count(QStringLiteral("aa_goods"), QStringLiteral("goodstypeid=0")), 3);
    EXPECT_TRUE(m_window->ListView1->topLevelItem(0)->text(3).isEmpty());
    // Goods 3 was never checked and had no category, so it is still 0.
    EXPECT_EQ(scalar(QStringLiteral("select goodstypeid from aa_goods where goodsid=3")).toInt(), 0);
}
