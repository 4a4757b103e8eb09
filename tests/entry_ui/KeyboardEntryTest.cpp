#include "MainWindowEntryFixture.h"
#include "masterdata/ui/MasterDataWindows.h"
#include "receipts/entry/ui/PickerComboBox.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"
#include "receipts/entry/ui/TFrame_SS_Sale_HideDetail1.h"
#include "receipts/entry/ui/TFrame_SS_Sale_ShowDetail1.h"
#include "ui/KeyboardRules.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

using namespace receipts;

// The cashier's day with the keyboard alone.
class KeyboardEntry : public MainWindowEntryTest
{
protected:
    void SetUp() override
    {
        MainWindowEntryTest::SetUp();
        RegisterMasterDataWindows();
        addStudent(1, QStringLiteral("XY0001"), QStringLiteral("李四"), QStringLiteral("LS"));
        addGoods(1, QStringLiteral("CF"), QStringLiteral("餐费"), 315);
    }

    int receipts(double total)
    {
        return count(QStringLiteral("ss_sale"),
                     QStringLiteral("companyname='李四' and totalamt=%1").arg(total));
    }
    bool menuOpened() const { return QApplication::activePopupWidget() != nullptr; }

    // 李四 by his mnemonic, then the item 餐费 by its code: the focus ends on the total.
    void typeSimpleReceipt(TFrame_SS_Sale_HideDetail1* f)
    {
        ASSERT_TRUE(focusIn(f->BoxCompany)) << focusName().toStdString();
        type(QStringLiteral("LS"));
        key(Qt::Key_Return);
        ASSERT_EQ(f->BoxCompany->currentText(), QStringLiteral("李四"));
        ASSERT_TRUE(focusIn(f->BoxSKFS)) << focusName().toStdString();
        key(Qt::Key_Tab); // 备注
        key(Qt::Key_Tab); // 收费项目
        ASSERT_TRUE(focusIn(f->BoxGoods)) << focusName().toStdString();
        type(QStringLiteral("CF"));
        key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(f->Edit4)) << focusName().toStdString();
        ASSERT_EQ(f->Edit4->text(), QStringLiteral("315"));
    }

    // 李四, then 餐费 on the first line, whose quantity cell opens for typing.
    void typeItemisedReceipt(TFrame_SS_Sale_ShowDetail1* f)
    {
        ASSERT_TRUE(focusIn(f->BoxCompany)) << focusName().toStdString();
        type(QStringLiteral("LS"));
        key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(f->BoxZG)) << focusName().toStdString();
        for (int i = 0; i < 5; ++i) // 主管 会计 收款人 收款方式 备注, then the item cell
            key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(f->BoxGoods)) << focusName().toStdString();
        type(QStringLiteral("CF"));
        key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(f->StringGrid1)) << focusName().toStdString();
    }
};

TEST_F(KeyboardEntry, SimpleReceiptsAreSavedByEnterThroughTheChainAndByAltS)
{
    TForm_SS_Sale* window = openEntry(true);
    ASSERT_TRUE(window);
    TFrame_SS_Sale_HideDetail1* f = window->simpleFrame();
    ASSERT_TRUE(f->isVisible());

    // Return and keypad Enter alike; 新单 by Alt+N starts the next receipt.
    int saved = 0;
    for (const auto& [enter, mods] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                      std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        SCOPED_TRACE(enter);
        typeSimpleReceipt(f);
        for (int i = 0; i < 5; ++i) // 总金额 大写金额 主管 会计 收款人
            key(enter, mods);
        ASSERT_EQ(QApplication::focusWidget(), f->BitBtn1) << focusName().toStdString();
        key(enter, mods);
        EXPECT_EQ(receipts(315), ++saved);
        EXPECT_FALSE(f->BitBtn1->isEnabled());
        key(Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(f->BitBtn1->isEnabled());
        EXPECT_FALSE(menuOpened());
    }

    // Alt+S from the total, without leaving it: the window's 保存新增, not the 系统 menu.
    typeSimpleReceipt(f);
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(menuOpened());
    EXPECT_EQ(receipts(315), ++saved);
    EXPECT_FALSE(f->BitBtn1->isEnabled());
}

TEST_F(KeyboardEntry, ItemisedReceiptsAreSavedByEnterThroughTheChainAndByAltSFromAFieldAndTheGrid)
{
    TForm_SS_Sale* window = openEntry(false);
    ASSERT_TRUE(window);
    TFrame_SS_Sale_ShowDetail1* f = window->itemisedFrame();
    ASSERT_TRUE(f->isVisible());

    // Enter: the header and the line, then from the total (clicked here; the keys that lead
    // out of the grid have tests of their own) by 大写金额 to 保存新增.
    typeItemisedReceipt(f);
    QTest::mouseClick(f->Edit3, Qt::LeftButton);
    ASSERT_TRUE(focusIn(f->Edit3)) << focusName().toStdString();
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->BitBtn1) << focusName().toStdString();
    key(Qt::Key_Return);
    EXPECT_EQ(receipts(315), 1);
    key(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(f->BitBtn1->isEnabled());

    // Alt+S from a header field.
    typeItemisedReceipt(f);
    QTest::mouseClick(f->BoxSKFS->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(focusIn(f->BoxSKFS)) << focusName().toStdString();
    type(QStringLiteral("XJ"));
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(menuOpened());
    EXPECT_EQ(count(QStringLiteral("ss_sale"), QStringLiteral("skfsname='XJ' and totalamt=315")), 1);
    key(Qt::Key_N, Qt::AltModifier);

    // Alt+S from the grid while a typed quantity is still in its cell: what is shown is saved.
    typeItemisedReceipt(f);
    f->StringGrid1->setCurrentCell(0, f->ColumnOf(caption::Qty));
    f->GoToCell(f->ColumnOf(caption::Qty), 1);
    type(QStringLiteral("2"));
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(menuOpened());
    EXPECT_EQ(receipts(630), 1);
}

TEST_F(KeyboardEntry, AltLettersWithoutAButtonOfTheWindowAndF10OpenTheMenu)
{
    openEntry(true);
    m_main->N36Click(); // 学员目录
    QMdiSubWindow* sub = m_main->MdiArea->activeSubWindow();
    ASSERT_TRUE(sub && sub->widget());
    ASSERT_EQ(sub->widget()->windowTitle(), QStringLiteral("学员目录"));
    const QKeySequence altS(QKeyCombination(Qt::AltModifier, Qt::Key_S));
    for (QAbstractButton* b : sub->widget()->findChildren<QAbstractButton*>())
        ASSERT_NE(QKeySequence::mnemonic(b->text()), altS) << b->text().toStdString();
    QWidget* field = nullptr;
    for (QWidget* w : sub->widget()->findChildren<QWidget*>())
        if (!field && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
            field = w;
    ASSERT_TRUE(field);
    const QAction* system = m_main->menuBar()->actions().value(0);
    ASSERT_TRUE(system);
    ASSERT_EQ(system->text(), QStringLiteral("系统(&S)"));

    for (const auto& [k, mods] : {std::pair{Qt::Key_S, Qt::KeyboardModifiers(Qt::AltModifier)},
                                  std::pair{Qt::Key_F10, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(k);
        // Back from the wait window that the list showed while loading, or from the menu.
        m_main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_main.get(); }));
        field->setFocus();
        ASSERT_TRUE(focusIn(sub)) << focusName().toStdString();
        key(k, mods);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu, system->menu());
        menu->close();
        QApplication::processEvents();
    }
}
