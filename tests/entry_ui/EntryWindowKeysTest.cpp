/*
 * Checks key handling in the receipt entry window and its modification dialog, with the keyboard
 * rules installed and one student whose mnemonic is LS. activate shows a window and waits until it
 * is active so that real key events land. key sends each keystroke to whichever widget holds focus
 * at that moment. focusIn tells whether focus sits in a widget or any of its children.
 */
#include "EntryUiFixture.h"

#include "receipts/entry/ui/DropDownGrid.h"
#include "receipts/entry/ui/PickerComboBox.h"
#include "receipts/entry/ui/TForm_SS_Edit1.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"
#include "receipts/entry/ui/TFrame_SS_Sale_HideDetail1.h"
#include "receipts/entry/ui/TFrame_SS_Sale_ShowDetail1.h"
#include "ui/KeyboardRules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

// Keys in 单据录入 and 单据修改 beyond the Enter chain: stray Alt letters in 学员姓名 and
// Enter on the window's flat buttons.
class EntryWindowKeys : public EntryUiTest
{
protected:
    void SetUp() override
    {
        EntryUiTest::SetUp();
        InstallKeyboardRules();
        addStudent(1, QStringLiteral("XY0001"), QStringLiteral("李四"), QStringLiteral("LS"));
    }
    // A failed ASSERT in a void helper ends only the helper, so a test calling activate goes on
    // even if the window never became active.
    static void activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, k, mods);
    }
    static bool focusIn(const QWidget* w)
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == w || w->isAncestorOf(focus));
    }
};

TEST_F(EntryWindowKeys, StrayAltLettersTypeNothingInTheStudentBoxAndOpenNoSearch)
{
    TForm_SS_Sale window;
    activate(&window);
    // Both the simple and the itemised frame are checked; SpeedButton1 switches to whichever is
    // not showing.
    for (ReceiptFrameBase* f : {static_cast<ReceiptFrameBase*>(window.simpleFrame()),
                                static_cast<ReceiptFrameBase*>(window.itemisedFrame())}) {
        SCOPED_TRACE(f->metaObject()->className());
        if (!f->isVisible())
            window.SpeedButton1->click();
        ASSERT_TRUE(f->isVisible());
        // Focus begins in the student box, so the Alt keys below reach it.
        ASSERT_TRUE(focusIn(f->BoxCompany));
        key(Qt::Key_X, Qt::AltModifier);
        key(Qt::Key_Q, Qt::AltModifier);
        EXPECT_EQ(f->BoxCompany->currentText(), QString());
        // The lookup list stays hidden as well.
        EXPECT_FALSE(f->CompanyDB->isVisible());
        // The mnemonic then finds the student.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LS"));
        key(Qt::Key_Return);
        EXPECT_EQ(f->BoxCompany->currentText(), QStringLiteral("李四"));
    }
}

TEST_F(EntryWindowKeys, StrayAltLettersAtTheEndOfTheStudentInTheModificationDialogTypeNothing)
{
    qint64 saleId = 0;
    {
        TForm_SS_Sale window;
        window.show();
        TFrame_SS_Sale_HideDetail1* f = window.simpleFrame();
        f->BoxCompany->setEditText(QStringLiteral("李四"));
        f->BoxGoods->setEditText(QStringLiteral("学费"));
        f->Edit4->setText(QStringLiteral("100"));
        f->BitBtn1->click();
        saleId = f->SaleId;
    }
    ASSERT_GT(saleId, 0);
    TForm_SS_Edit1 dialog;
    dialog.SaleId = saleId;
    dialog.IsSimpleMode = true;
    activate(&dialog);
    ReceiptFrameBase* f = dialog.frame();
    f->BoxCompany->setFocus();
    // End puts the cursor after the stored name, where stray Alt letters would be appended.
    key(Qt::Key_End);
    key(Qt::Key_J, Qt::AltModifier);
    key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(f->BoxCompany->currentText(), QStringLiteral("李四"));
    EXPECT_FALSE(f->CompanyDB->isVisible());
}

TEST_F(EntryWindowKeys, EnterPressesTheModeSwitchAndTheImportButtons)
{
    TForm_SS_Sale window;
    activate(&window);
    ASSERT_TRUE(window.simpleFrame()->isVisible());
    // Return and keypad Enter are both tried; keypad Enter carries KeypadModifier, as a real
    // keypad key would.
    for (const auto& [enter, mods] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                      std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        SCOPED_TRACE(enter);
        // key() sends to whichever widget has focus, so the switch is focused again before every
        // press.
        window.SpeedButton1->setFocus();
        key(enter, mods);
        EXPECT_TRUE(window.itemisedFrame()->isVisible());
        EXPECT_EQ(window.SpeedButton1->text(), QStringLiteral("切换到无明细模式"));
        window.SpeedButton1->setFocus();
        key(enter, mods);
        EXPECT_TRUE(window.simpleFrame()->isVisible());
        EXPECT_EQ(window.SpeedButton1->text(), QStringLiteral("切换到有明细模式"));
    }
    for (QToolButton* import : {window.SpeedButton3, window.SpeedButton2}) {
        SCOPED_TRACE(import->text().toStdString());
        // The spy counts clicked emissions, so each Return must press the button exactly once.
        QSignalSpy pressed(import, &QToolButton::clicked);
        import->setFocus();
        key(Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1);
    }
}
