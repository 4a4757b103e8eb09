/*
 * Checks the keyboard path through six master-data edit dialogs. For each dialog, Enter from the
 * last field of its chain must land on the save button BitBtn1, and a second Enter must save.
 * Alt+S pressed while the caret is still in the name must also save, and both names must be stored
 * with their mnemonic code. The DialogCase table tells the single test how to build each dialog,
 * where its name and last fields are, which table receives the row, and what else a save needs.
 * The fixture installs the keyboard rules before any dialog is built. The helpers send keys to
 * whatever widget really has focus, commit Chinese text the way an input method does, and poll for
 * delayed button presses.
 */
#include "MasterDataFixture.h"
#include "masterdata/CodeLists.h"
#include "masterdata/ui/CodeListEditDialog.h"
#include "masterdata/ui/TForm_AA_Company_Edit1.h"
#include "masterdata/ui/TForm_AA_Goods_Edit1.h"
#include "masterdata/ui/TForm_AA_Staff_Edit1.h"
#include "masterdata/ui/TForm_AA_Tree_Edit1.h"
#include "platform/text/MnemonicCode.h"
#include "ui/KeyboardRules.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace masterdata;

namespace {

// One edit dialog as its list opens it for 新增: its name field, the last field of its
// Enter chain, and where a saved record lands.
struct DialogCase
{
    // Label passed to SCOPED_TRACE, so a failure names the dialog it occurred in.
    const char* caption;
    // Builds the dialog on its own, not through its list window, so it is shown without a modal
    // hook.
    std::function<std::unique_ptr<EditDialogBase>()> make;
    // The name field differs per dialog (Edit1 or Edit5), so it is fetched through the concrete
    // type.
    std::function<QLineEdit*(EditDialogBase&)> nameField;
    // Returns QWidget because the staff dialog ends its chain on a combo box rather than a line
    // edit.
    std::function<QWidget*(EditDialogBase&)> lastField;
    // Table name pasted into the SQL of saved and savedCode.
    const char* table;
    // Fills what else the save needs (the n-th record).
    std::function<void(EditDialogBase&, int)> fillRest = {};
};

// Unchecked downcast; it is correct only because each case pairs its accessors with its own
// factory's type.
template <class D>
D& as(EditDialogBase& d)
{
    return static_cast<D&>(d);
}

const std::vector<DialogCase>& dialogCases()
{
    // Built once on first use; none of the lambdas capture anything, so sharing them across runs
    // holds no state.
    static const std::vector<DialogCase> cases = {
        {"学员资料", [] { return std::make_unique<TForm_AA_Company_Edit1>(); },
         [](EditDialogBase& d) { return as<TForm_AA_Company_Edit1>(d).Edit1; },
         [](EditDialogBase& d) -> QWidget* { return as<TForm_AA_Company_Edit1>(d).Edit9; }, "aa_company"},
        {"项目资料", [] { return std::make_unique<TForm_AA_Goods_Edit1>(); },
         [](EditDialogBase& d) { return as<TForm_AA_Goods_Edit1>(d).Edit5; },
         [](EditDialogBase& d) -> QWidget* { return as<TForm_AA_Goods_Edit1>(d).Edit6; }, "aa_goods"},
        {"员工资料", [] { return std::make_unique<TForm_AA_Staff_Edit1>(); },
         [](EditDialogBase& d) { return as<TForm_AA_Staff_Edit1>(d).Edit5; },
         [](EditDialogBase& d) -> QWidget* { return as<TForm_AA_Staff_Edit1>(d).ComboBox1; }, "aa_staff"},
        {"收款方式", [] { return std::make_unique<CodeListEditDialog>(CodeListKind::PaymentMethods); },
         [](EditDialogBase& d) { return as<CodeListEditDialog>(d).Edit1; },
         [](EditDialogBase& d) -> QWidget* { return as<CodeListEditDialog>(d).Edit2; }, "aa_chargetype"},
        {"班级资料", [] { return std::make_unique<CodeListEditDialog>(CodeListKind::Classes); },
         [](EditDialogBase& d) { return as<CodeListEditDialog>(d).Edit1; },
         [](EditDialogBase& d) -> QWidget* { return as<CodeListEditDialog>(d).Edit2; }, "aa_stuclass"},
        {"分类资料", [] { return std::make_unique<TForm_AA_Tree_Edit1>(); },
         [](EditDialogBase& d) { return as<TForm_AA_Tree_Edit1>(d).Edit1; },
         [](EditDialogBase& d) -> QWidget* { return as<TForm_AA_Tree_Edit1>(d).Edit2; }, "aa_goodstype",
         [](EditDialogBase& d, int n) { as<TForm_AA_Tree_Edit1>(d).Edit2->setText(QStringLiteral("K%1").arg(n)); }},
    };
    return cases;
}

} // namespace

class EditDialogKeys : public MasterDataTest
{
protected:
    // Keyboard rules are installed after the base setup and before any dialog exists, so every
    // dialog is built under them.
    void SetUp() override
    {
        MasterDataTest::SetUp();
        InstallKeyboardRules();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // An ASSERT in this void helper returns only from key, so the caller's next assertion on
        // focus catches the failure.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, k, mods);
    }
    // Chinese comes from the input method, committed into the field.
    static void typeChinese(QWidget* field, const QString& text)
    {
        // A commit string inserts the text as finished input without any key events, the way an
        // input method delivers Chinese.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }
    int saved(const DialogCase& c, const QString& name)
    {
        return count(QString::fromLatin1(c.table), QStringLiteral("name='%1'").arg(name));
    }
    QString savedCode(const DialogCase& c, const QString& name)
    {
        return scalar(QStringLiteral("select namecode from %1 where name=?").arg(QString::fromLatin1(c.table)), {name})
            .toString();
    }
    // A button pressed by its Alt letter in a dialog is pressed a moment later, as Qt does it.
    bool waitFor(const std::function<bool()>& done)
    {
        // Polls every 10 ms for at most 20000 ms, then returns a final check, so a press that
        // lands at the last moment still counts.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 20000)
            QTest::qWait(10);
        return done();
    }
};

TEST_F(EditDialogKeys, EnterFromTheLastFieldReachesSaveAndPressesItAndAltSSavesStraightFromTheName)
{
    // Each case gets a fresh dialog that is closed at the end of its iteration.
    for (const DialogCase& c : dialogCases()) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<EditDialogBase> dialog = c.make();
        dialog->show();
        dialog->activateWindow();
        // The keys below go to the focus widget, so the dialog must be the active window first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QLineEdit* name = c.nameField(*dialog);

        // Enter: the name, then from the last field to 保存新增, which a second Enter presses.
        const QString first = QStringLiteral("王小明");
        name->setFocus();
        typeChinese(name, first);
        // Fills other required fields before the Enter chain, so the save is not refused for a
        // missing value.
        if (c.fillRest)
            c.fillRest(*dialog, 1);
        // Jumps straight to the last field; only the step from it to BitBtn1 is under test.
        c.lastField(*dialog)->setFocus();
        key(Qt::Key_Return);
        // ASSERT ends the whole test here, because pressing Enter anywhere else would not be a
        // save.
        ASSERT_EQ(QApplication::focusWidget(), dialog->BitBtn1);
        key(Qt::Key_Return);
        EXPECT_EQ(saved(c, first), 1);
        // No leave handler ran, so the code must be derived from the name during the save itself.
        EXPECT_EQ(savedCode(c, first), GetMnemonicCode(first));

        // Alt+S while the caret is still in the name: saved with its mnemonic code.
        const QString second = QStringLiteral("李四");
        // Second-record values, so the second save does not reuse the first record's extra fields.
        if (c.fillRest)
            c.fillRest(*dialog, 2);
        name->setFocus();
        typeChinese(name, second);
        key(Qt::Key_S, Qt::AltModifier);
        // Alt+S presses the button asynchronously, so the row is polled for instead of being
        // checked at once.
        EXPECT_TRUE(waitFor([&] { return saved(c, second) == 1; }));
        EXPECT_EQ(savedCode(c, second), GetMnemonicCode(second));

        // BitBtn3 closes the dialog before the unique_ptr destroys it.
        dialog->BitBtn3->click();
    }
}
