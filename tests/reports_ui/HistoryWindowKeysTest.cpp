/*
 * Drives the history window by key presses alone. Setup calls InstallKeyboardRules, saves two
 * receipts for today with bill codes SJ0001 and SJ0002, and opens the window active so focus and
 * key events reach it. key() sends each press to whichever widget has focus, and the bar actions
 * are checked through the list contents, a replaced dialog hook, the open popup and the window's
 * visibility.
 */
#include "ReportsUiFixture.h"

#include "receipts/reports/ui/TForm_SS_History.h"
#include "ui/KeyboardRules.h"
#include "ui/ListView.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

// 单据查询 worked with the keyboard alone: its bar buttons are pressed by Enter as by Space.
class HistoryWindowKeys : public ReportsUiTest
{
protected:
    void SetUp() override
    {
        ReportsUiTest::SetUp();
        InstallKeyboardRules();
        const auto fee = line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "10");
        const qint64 first = saveReceipt(QStringLiteral("甲"), today(), {fee});
        const qint64 second = saveReceipt(QStringLiteral("乙"), today(), {fee});
        // Bill codes are set by SQL so the keyword filter below has known values to match.
        exec(QStringLiteral("update ss_sale set billcode='SJ0001' where saleid=?"), {first});
        exec(QStringLiteral("update ss_sale set billcode='SJ0002' where saleid=?"), {second});
        m_window = std::make_unique<TForm_SS_History>();
        m_window->show();
        m_window->activateWindow();
        // Focus and key events need an active window, so setup stops if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    void TearDown() override
    {
        // A popup left open, such as the operator menu, is closed before the window goes.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_window.reset();
        ReportsUiTest::TearDown();
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < m_window->ListView1->topLevelItemCount(); ++i)
            out << m_window->ListView1->topLevelItem(i)->text(3);
        return out;
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Sends to the widget that has focus, as a real key press would, and fails if none does.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, k, mods);
    }
    std::unique_ptr<TForm_SS_History> m_window;
};

TEST_F(HistoryWindowKeys, AKeywordTabbedToQueryAndEnterFiltersTheList)
{
    // The list opens newest first with the keyword edit focused.
    ASSERT_EQ(names(), (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
    ASSERT_TRUE(m_window->Edit1->hasFocus());
    QTest::keyClicks(m_window->Edit1, QStringLiteral("0001"));
    // Tab from the keyword edit must reach the query button.
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m_window->SpeedButton3);
    key(Qt::Key_Return);
    EXPECT_EQ(names(), QStringList{QStringLiteral("甲")});

    // Keypad Enter alike, with the next keyword.
    m_window->Edit1->setText(QStringLiteral("0002"));
    m_window->SpeedButton3->setFocus();
    // Key_Enter with KeypadModifier is the number pad's Enter.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(names(), QStringList{QStringLiteral("乙")});
}

TEST_F(HistoryWindowKeys, EnterOnTheOtherBarButtonsPressesThem)
{
    int conditions = 0;
    // The condition dialog is replaced by a counter, so the button can be pressed without a modal
    // dialog.
    m_window->runConditionDialog = [&](QWidget*) {
        ++conditions;
        return BoundCondition();
    };
    m_window->SpeedButton4->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(conditions, 1) << "高级查询";

    m_window->SpdOperator->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), m_window->PopupMenu1) << "其它操作";
    m_window->PopupMenu1->close();

    m_window->SpeedButton2->setFocus();
    key(Qt::Key_Return);
    // Enter on the exit button must close the window.
    EXPECT_FALSE(m_window->isVisible()) << "退出";
}
