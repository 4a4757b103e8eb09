/*
 * Drives the settings dialogs through their widgets. TForm_XT_Billconfig edits options in
 * DBGridEh2 and numbering rules in DBGridEh6. TForm_XT_MyConfig edits the logged-in staff member's
 * idle minutes and print flags, and TForm_Main::N14Click opens the billconfig dialog and reloads
 * the settings. Each test starts from the upgraded schema as administrator, and reads results back
 * with option() and rule(), which query xt_accountset and xt_billconfig on the shared connection.
 * The billconfig dialog holds a transaction while open: cell edits are normalized and posted into
 * it at once, BitBtn4 saves them, and BitBtn1 or reject drops them.
 */
#include "../ui/ShellTestSupport.h"

#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/ui/CoreSettingsWindows.h"
#include "core/ui/MainCommands.h"
#include "core/ui/TForm_Main.h"
#include "core/ui/TForm_XT_Billconfig.h"
#include "core/ui/TForm_XT_MyConfig.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class SettingsWindows : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RunSchemaUpgrade();
        loginAsAdministrator();
    }
    // Reads through the shared connection, so the value the dialog posted inside its still-open
    // transaction is visible here.
    QString option(const QString& key)
    {
        db::Query q(ShareDM1->ShareConn);
        q.open(QStringLiteral("select cfgvalues from xt_accountset where cfgkey=?"), {key});
        return q.asString(QStringLiteral("cfgvalues"));
    }
    // Returns any column of one numbering rule, picked by billconfigid.
    QString rule(int id, const QString& field)
    {
        db::Query q(ShareDM1->ShareConn);
        q.open(QStringLiteral("select * from xt_billconfig where billconfigid=?"), {id});
        return q.asString(field);
    }
    // Finds a row by cell text instead of index, so tests do not depend on row order. It returns
    // -1 when nothing matches, and every item in the column must exist because item() is
    // dereferenced unchecked.
    static int rowOf(QTableWidget* grid, int column, const QString& text)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, column)->text() == text)
                return r;
        return -1;
    }
};

// Each edit is normalized as it is set: "abc" shows 4, "0012" is stored as 12, and "2" on a yes/no
// row is stored as 1, which a double-click toggles to 0. Quitting through BitBtn1 leaves Saved
// false, ends the transaction and brings rowcnt back to 4.
TEST_F(SettingsWindows, PostedChangesStayInTheTransactionUntilSaved)
{
    TForm_XT_Billconfig dialog;
    dialog.show();
    ASSERT_TRUE(dialog.holdsTransaction());
    QTableWidget* grid = dialog.DBGridEh2;
    const int rowcnt = rowOf(grid, TForm_XT_Billconfig::OptionName, QStringLiteral("收据明细行数"));
    ASSERT_GE(rowcnt, 0);
    grid->item(rowcnt, TForm_XT_Billconfig::OptionValue)->setText(QStringLiteral("abc"));
    EXPECT_EQ(grid->item(rowcnt, TForm_XT_Billconfig::OptionValue)->text(), QStringLiteral("4"));
    grid->item(rowcnt, TForm_XT_Billconfig::OptionValue)->setText(QStringLiteral("0012"));
    EXPECT_EQ(option(QStringLiteral("rowcnt")), QStringLiteral("12")); // visible inside the held transaction

    const int minus = rowOf(grid, TForm_XT_Billconfig::OptionName, QStringLiteral("允许负数金额"));
    grid->item(minus, TForm_XT_Billconfig::OptionValue)->setText(QStringLiteral("2"));
    EXPECT_EQ(option(QStringLiteral("editminus")), QStringLiteral("1"));
    dialog.DBGridEh2DblClick(minus, TForm_XT_Billconfig::OptionValue);
    EXPECT_EQ(option(QStringLiteral("editminus")), QStringLiteral("0"));

    // A double-click on rule 1's per-day column shows √, yet after quitting, rule 1's notype reads
    // 0.
    dialog.DBGridEh6DblClick(0, TForm_XT_Billconfig::RulePerDay);
    EXPECT_EQ(dialog.DBGridEh6->item(0, TForm_XT_Billconfig::RulePerDay)->text(), QStringLiteral("√"));

    dialog.BitBtn1->click(); // 退出(&C)
    EXPECT_FALSE(dialog.Saved);
    EXPECT_FALSE(ShareDM1->ShareConn.inTransaction());
    EXPECT_EQ(option(QStringLiteral("rowcnt")), QStringLiteral("4"));
    EXPECT_EQ(option(QStringLiteral("editminus")), QStringLiteral("0"));
    EXPECT_EQ(rule(1, QStringLiteral("notype")), QStringLiteral("0"));
}

// A double-click toggles only the value column of a yes/no row. On the title row, or on the name
// column of a yes/no row, nothing is stored.
TEST_F(SettingsWindows, DoubleClickOnlyTogglesYesNoValues)
{
    TForm_XT_Billconfig dialog;
    dialog.show();
    const int title = rowOf(dialog.DBGridEh2, TForm_XT_Billconfig::OptionName, QStringLiteral("软件标题"));
    dialog.DBGridEh2DblClick(title, TForm_XT_Billconfig::OptionValue);
    EXPECT_EQ(option(QStringLiteral("softname")), QString());
    const int minus = rowOf(dialog.DBGridEh2, TForm_XT_Billconfig::OptionName, QStringLiteral("允许负数金额"));
    dialog.DBGridEh2DblClick(minus, TForm_XT_Billconfig::OptionName);
    EXPECT_EQ(option(QStringLiteral("editminus")), QStringLiteral("0"));
    // The ellipsis button works on every row; its answer is trimmed, an empty one changes nothing.
    prompts->expectInput(QStringLiteral("值："), QStringLiteral("  我的学校  "));
    dialog.ValueEllipsisClick(title);
    EXPECT_EQ(option(QStringLiteral("softname")), QStringLiteral("我的学校"));
    prompts->expectInput(QStringLiteral("值："), QStringLiteral("   "));
    dialog.ValueEllipsisClick(title);
    // std::nullopt stands for a cancelled prompt, which leaves the value as the blank answer did.
    prompts->expectInput(QStringLiteral("值："), std::nullopt);
    dialog.ValueEllipsisClick(title);
    EXPECT_EQ(option(QStringLiteral("softname")), QStringLiteral("我的学校"));
    dialog.reject();
}

// Grid row 3 holds rule 4. Separator "-", type 年月 and the date-separator toggle preview
// SJ-2017-04-0001. Typing 年年 and start 1 shows 自定义 and previews SJ-0001.
TEST_F(SettingsWindows, TypedRuleCellsArePutRightAndPreviewed)
{
    TForm_XT_Billconfig dialog;
    dialog.show();
    QTableWidget* grid = dialog.DBGridEh6;
    grid->item(3, TForm_XT_Billconfig::RuleSeparator)->setText(QStringLiteral("-"));
    grid->item(3, TForm_XT_Billconfig::RuleCodeType)->setText(QStringLiteral("年月"));
    dialog.DBGridEh6DblClick(3, TForm_XT_Billconfig::RuleDateSeparator);
    EXPECT_EQ(grid->item(3, TForm_XT_Billconfig::RuleExample)->text(), QStringLiteral("SJ-2017-04-0001"));
    grid->item(3, TForm_XT_Billconfig::RuleCodeType)->setText(QStringLiteral("年年"));
    grid->item(3, TForm_XT_Billconfig::RuleStartNo)->setText(QStringLiteral("1"));
    EXPECT_EQ(grid->item(3, TForm_XT_Billconfig::RuleCodeType)->text(), QStringLiteral("自定义"));
    EXPECT_EQ(grid->item(3, TForm_XT_Billconfig::RuleExample)->text(), QStringLiteral("SJ-0001"));
    const int rows = grid->rowCount();
    grid->setFocus();
    // Down on the last row followed by Insert must not append a rule, so the row count stays the
    // same.
    grid->setCurrentCell(rows - 1, TForm_XT_Billconfig::RuleMark);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(grid->rowCount(), rows);
    // Saving sets Saved and stores the previewed example, while rule 4 keeps ss_sale as its table.
    dialog.BitBtn4->click();
    EXPECT_TRUE(dialog.Saved);
    EXPECT_EQ(rule(4, QStringLiteral("example")), QStringLiteral("SJ-0001"));
    EXPECT_EQ(rule(4, QStringLiteral("tablename")), QStringLiteral("ss_sale"));
}

// A value still in the open cell editor has not reached the item when Save is clicked. BitBtn4
// must commit that editor first, so 9 is stored.
TEST_F(SettingsWindows, AnOpenCellEditorIsPostedBySave)
{
    TForm_XT_Billconfig dialog;
    dialog.show();
    QTableWidget* grid = dialog.DBGridEh2;
    const int rowcnt = rowOf(grid, TForm_XT_Billconfig::OptionName, QStringLiteral("收据明细行数"));
    grid->setCurrentCell(rowcnt, TForm_XT_Billconfig::OptionValue);
    grid->editItem(grid->item(rowcnt, TForm_XT_Billconfig::OptionValue));
    // The open editor is the index widget of the current cell and must be a QLineEdit for its text
    // to be set.
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("9"));
    dialog.BitBtn4->click();
    EXPECT_TRUE(dialog.Saved);
    EXPECT_EQ(option(QStringLiteral("rowcnt")), QStringLiteral("9"));
}

// RegisterCoreSettingsWindows lets N14Click open the billconfig dialog, and onNextModal acts on it
// while it is modal. GridRowCount is the stored row count plus one: 4 loads as 5 and 10 as 11. A
// direct update to 3 followed by an unchanged save gives 4, so every save reloads.
TEST_F(SettingsWindows, SavingFromTheMenuReloadsTheSettings)
{
    RegisterCoreSettingsWindows();
    TForm_Main main;
    main.LoadSettings();
    EXPECT_EQ(State().GridRowCount, 5);
    onNextModal<TForm_XT_Billconfig>([](TForm_XT_Billconfig* d) {
        const int row = rowOf(d->DBGridEh2, TForm_XT_Billconfig::OptionName, QStringLiteral("收据明细行数"));
        d->DBGridEh2->item(row, TForm_XT_Billconfig::OptionValue)->setText(QStringLiteral("10"));
        d->BitBtn4->click();
    });
    main.N14Click();
    EXPECT_EQ(State().GridRowCount, 11);
    // The dialog's transaction is closed once the modal call returns.
    EXPECT_FALSE(ShareDM1->ShareConn.inTransaction());
    // Saving without a change still reloads.
    ShareDM1->ShareConn.execute(QStringLiteral("update xt_accountset set cfgvalues='3' where cfgkey='rowcnt'"));
    onNextModal<TForm_XT_Billconfig>([](TForm_XT_Billconfig* d) { d->BitBtn4->click(); });
    main.N14Click();
    EXPECT_EQ(State().GridRowCount, 4);
}

// For each typed value, Return accepts the dialog. 15 is kept, while -5 and abc become 0, both in
// State().IdleLockMinutes and in idlemin. Unchecking both boxes clears printpreview and
// defaultprint.
TEST_F(SettingsWindows, MyConfigSavesOnEnterAndPutsBadMinutesRight)
{
    loginAs(QStringLiteral("O'Neil"), QStringLiteral("收款人"));
    // The name is doubled-quoted in SQL, yet it is read back below by a bound parameter as O'Neil.
    ShareDM1->ShareConn.execute(QStringLiteral("insert into aa_staff(staffid,tablecode,name,type,loginflag,idlemin,"
                                               "printpreview,defaultprint) values(2,'YG002','O''Neil','收款人',1,0,1,1)"));
    State().PreviewBeforePrint = true;
    State().PreviewAfterSave = true;
    const struct
    {
        QString typed;
        int minutes;
    } cases[] = {{QStringLiteral("15"), 15}, {QStringLiteral("-5"), 0}, {QStringLiteral("abc"), 0}};
    for (const auto& c : cases) {
        TForm_XT_MyConfig dialog;
        dialog.show();
        // CheckBox1 starts checked because PreviewBeforePrint is true, which is set again at the
        // end of each pass.
        EXPECT_TRUE(dialog.CheckBox1->isChecked());
        dialog.Edit1->setText(c.typed);
        dialog.CheckBox1->setChecked(false);
        dialog.CheckBox2->setChecked(false);
        QTest::keyClick(dialog.Edit1, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(State().IdleLockMinutes, c.minutes);
        db::Query q(ShareDM1->ShareConn);
        q.open(QStringLiteral("select * from aa_staff where name=?"), {QStringLiteral("O'Neil")});
        EXPECT_EQ(q.asInt(QStringLiteral("idlemin")), c.minutes);
        EXPECT_FALSE(q.asBool(QStringLiteral("printpreview")));
        EXPECT_FALSE(q.asBool(QStringLiteral("defaultprint")));
        State().PreviewBeforePrint = true;
    }
    // Unchecking CheckBox2 left PreviewAfterSave false in the shared state.
    EXPECT_FALSE(State().PreviewAfterSave);
}

// Leaving Edit1 with -5 shows 0, but Escape rejects the dialog. IdleLockMinutes stays 7, and staff
// 1's stored idlemin is 0, not the 7 held in State.
TEST_F(SettingsWindows, MyConfigEscapeChangesNothingAndLeavingTheFieldShowsZero)
{
    State().IdleLockMinutes = 7;
    TForm_XT_MyConfig dialog;
    dialog.show();
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("7"));
    dialog.Edit1->setText(QStringLiteral("-5"));
    dialog.Edit1Exit();
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("0"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(State().IdleLockMinutes, 7);
    db::Query q(ShareDM1->ShareConn);
    q.open(QStringLiteral("select idlemin from aa_staff where staffid=1"));
    EXPECT_EQ(q.asInt(QStringLiteral("idlemin")), 0);
}

// The trigger aborts every update on aa_staff, so saving 20 fails. The dialog shows 保存失败！ and
// stays open, and IdleLockMinutes keeps 3, so the state changes only when the save succeeds.
TEST_F(SettingsWindows, MyConfigReportsAFailedSave)
{
    ShareDM1->ShareConn.execute(QStringLiteral("create trigger refuse before update on aa_staff "
                                               "begin select raise(abort,'refused'); end"));
    State().IdleLockMinutes = 3;
    TForm_XT_MyConfig dialog;
    dialog.show();
    dialog.Edit1->setText(QStringLiteral("20"));
    prompts->expect(QStringLiteral("保存失败！"));
    dialog.BitBtn1Click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(State().IdleLockMinutes, 3);
    // Closes the dialog left open by the failed save.
    dialog.reject();
}

} // namespace
