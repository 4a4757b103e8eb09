/*
 * Tests the code-list window and its edit dialog across several list kinds: the context menu,
 * adding rows with quotes, refusing duplicates that differ only by case, edits that write only the
 * changed column, the save question on leaving, deleting one or all rows, and walking rows from
 * the dialog. Each test opens a window through openWindow and sets the fixture's m_onDialog hook
 * to drive the modal dialog that a button opens. It queues the prompts it expects on m_prompter,
 * clicks, and then checks the table through count or scalar and the window's list rows.
 */
#include "MasterDataFixture.h"
#include "masterdata/ui/CodeListEditDialog.h"
#include "masterdata/ui/CodeListWindow.h"
#include "platform/text/MnemonicCode.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace masterdata;

// Holds the window for the whole test body, so dialog hooks that run during a click can still
// reach m_window.
class CodeListTest : public MasterDataTest
{
protected:
    void openWindow(CodeListKind kind)
    {
        // The kind picks the table and captions; assigning again destroys any window opened
        // earlier in the same test.
        m_window = std::make_unique<CodeListWindow>(kind);
        m_window->show();
    }
    std::unique_ptr<CodeListWindow> m_window;
};

TEST_F(CodeListTest, ContextMenuStartsWithRefresh)
{
    openWindow(CodeListKind::PaymentMethods);
    // The separator item reads as "-", which pins both the order of the captions and the divider
    // after 全部删除.
    EXPECT_EQ(menuCaptions(m_window->PopupMenu1),
              (QStringList{QStringLiteral("刷新"), QStringLiteral("全部删除"), QStringLiteral("-"), QStringLiteral("导出Excel")}));
}

TEST_F(CodeListTest, AddsRowsWithQuotesAndRefusesDuplicatesIgnoringCase)
{
    openWindow(CodeListKind::Classes);
    // Queued once, for the second add, which differs from the first only by letter case.
    m_prompter->expect(QStringLiteral("班级重复！"));
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<CodeListEditDialog&>(d);
        dialog.Edit1->setText(QStringLiteral("O'Neil 班"));
        // Edit1Exit is the leave handler that fills Edit2 with the mnemonic code; setText moves no
        // focus, so it is called directly.
        dialog.Edit1Exit();
        EXPECT_EQ(dialog.Edit2->text(), GetMnemonicCode(QStringLiteral("O'Neil 班")));
        // BitBtn1 saves and keeps the dialog open with its fields emptied, which the next line
        // checks.
        dialog.BitBtn1->click();
        EXPECT_TRUE(dialog.Edit1->text().isEmpty()) << "cleared for the next row";
        dialog.Edit1->setText(QStringLiteral("o'neil 班"));
        dialog.BitBtn1->click();
        // BitBtn3 closes the dialog after the refused duplicate.
        dialog.BitBtn3->click();
    };
    m_window->SpBtAdd->click();
    // The SQL literal doubles the quote; exactly one row shows that the case-only duplicate was
    // never written.
    EXPECT_EQ(count(QStringLiteral("aa_stuclass"), QStringLiteral("name='O''Neil 班'")), 1);
    ASSERT_EQ(m_window->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->text(0), QStringLiteral("O'Neil 班"));
}

TEST_F(CodeListTest, EditWritesOnlyTheChangedCode)
{
    exec(QStringLiteral("insert into aa_unit(name,namecode,unitid) values('次','C',7)"));
    openWindow(CodeListKind::Units);
    // This update happens after the window has loaded '次', so the dialog still shows the old name.
    exec(QStringLiteral("update aa_unit set name='次次' where unitid=7")); // only a write of name would undo this
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<CodeListEditDialog&>(d);
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("次"));
        dialog.Edit2->setText(QStringLiteral("CI"));
        // BitBtn2 saves the edit and ends the dialog without a separate close.
        dialog.BitBtn2->click();
    };
    m_window->SpBtEdit->click();
    EXPECT_EQ(scalar(QStringLiteral("select name||'/'||namecode from aa_unit where unitid=7")).toString(),
              QStringLiteral("次次/CI"));
    // Column 1 of the list holds the code, refreshed to the saved value.
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->text(1), QStringLiteral("CI"));
}

TEST_F(CodeListTest, LeavingChangedDataAsks)
{
    exec(QStringLiteral("insert into aa_remark(name,namecode,remarkid) values('押金','YJ',3)"));
    openWindow(CodeListKind::ReceiptRemarks);
    // The first question is answered Cancel, so the dialog stays open; the second is answered No,
    // so it closes and nothing is saved.
    m_prompter->expect(QStringLiteral("当前数据已更改，是否保存？"), sys::Cancel);
    m_prompter->expect(QStringLiteral("当前数据已更改，是否保存？"), sys::No);
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<CodeListEditDialog&>(d);
        dialog.Edit1->setText(QStringLiteral("学费"));
        dialog.reject();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
        EXPECT_FALSE(dialog.isVisible());
    };
    m_window->SpBtEdit->click();
    EXPECT_EQ(scalar(QStringLiteral("select name from aa_remark")).toString(), QStringLiteral("押金"));
}

TEST_F(CodeListTest, DeletesTheSelectedRowAndAllRows)
{
    exec(QStringLiteral("insert into aa_chargetype(name,namecode,chargetypeid) values('现金','XJ',1),('微信','WX',2),('刷卡','SK',3)"));
    openWindow(CodeListKind::PaymentMethods);
    m_window->selectRow(m_window->ListView1->topLevelItem(1)); // by name: 刷卡 现金 微信 in the database's order
    // Reads the chosen name back, so the checks below do not depend on the sort order.
    const QString chosen = m_window->ListView1->topLevelItem(1)->text(0);
    m_prompter->expect(QStringLiteral("是否确定删除数据？"), sys::Yes);
    m_window->SpBtDeleteClick();
    EXPECT_EQ(count(QStringLiteral("aa_chargetype"), QStringLiteral("name='%1'").arg(chosen)), 0);
    EXPECT_EQ(m_window->ListView1->topLevelItemCount(), 2);
    m_prompter->expect(QStringLiteral("是否确定删除所有数据？"), sys::Yes);
    // N4Click asks to delete all data; on Yes it empties both the table and the list.
    m_window->N4Click();
    EXPECT_EQ(count(QStringLiteral("aa_chargetype")), 0);
    EXPECT_EQ(m_window->ListView1->topLevelItemCount(), 0);
}

TEST_F(CodeListTest, WalkStopsAtTheFirstRow)
{
    exec(QStringLiteral("insert into aa_unit(name,namecode,unitid) values('a','A',1),('b','B',2)"));
    openWindow(CodeListKind::Units);
    // The walk starts on the second row, 'b', so one step back reaches the first.
    m_window->selectRow(m_window->ListView1->topLevelItem(1));
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<CodeListEditDialog&>(d);
        // SpeedButton1 steps to the previous row, loads it into the dialog and moves the window's
        // current item with it.
        dialog.SpeedButton1->click();
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("a"));
        EXPECT_EQ(m_window->currentItem(), m_window->ListView1->topLevelItem(0));
        // A second step at the first row leaves both the dialog and the selection on 'a'.
        dialog.SpeedButton1->click();
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("a"));
        dialog.BitBtn3->click();
    };
    m_window->SpBtEdit->click();
}
