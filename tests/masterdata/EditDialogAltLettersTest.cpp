#include "MasterDataFixture.h"
#include "masterdata/ui/TForm_AA_Staff.h"
#include "masterdata/ui/TForm_AA_Staff_Edit1.h"
#include "ui/KeyboardRules.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

class EditDialogAltLetters : public MasterDataTest
{
};

// 员工目录 → 新增, 姓名 王五, then Alt letters that no button of the dialog takes: they
// type nothing, and Alt+S saves the name as it was typed.
TEST_F(EditDialogAltLetters, StrayAltLettersInAnEditDialogLeaveTheNameAsTyped)
{
    InstallKeyboardRules();
    TForm_AA_Staff list;
    list.show();
    bool ran = false;
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Staff_Edit1&>(d);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_TRUE(dialog.Edit1->hasFocus());
        QTest::keyClick(dialog.Edit1, Qt::Key_Return);
        ASSERT_TRUE(dialog.Edit5->hasFocus());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("王五"));
        QApplication::sendEvent(dialog.Edit5, &commit);
        for (Qt::Key letter : {Qt::Key_J, Qt::Key_G, Qt::Key_Y, Qt::Key_H, Qt::Key_X})
            QTest::keyClick(dialog.Edit5, letter, Qt::AltModifier);
        EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("王五"));
        QTest::keyClick(dialog.Edit5, Qt::Key_S, Qt::AltModifier);
        // Qt presses a button by its Alt letter a moment later.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return count(QStringLiteral("aa_staff"), QStringLiteral("name like '王五%'")) > 0; }, 20000));
        dialog.BitBtn3->click();
        ran = true;
    };
    list.SpBtAdd->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(count(QStringLiteral("aa_staff"), QStringLiteral("name='王五'")), 1);
    EXPECT_EQ(count(QStringLiteral("aa_staff"), QStringLiteral("name like '王五%'")), 1);
}
