/*
 * Checks the program's keyboard rules on plain Qt widgets. In dialogs and in ordinary windows
 * alike, Enter or keypad Enter presses the focused push button, and only once while held. In a
 * dialog's field, Enter presses the default button, and nothing when there is none. Alt+Down and
 * F4 open a date edit's calendar popup without changing its date. Host is templated on the window
 * type and holds a field and two buttons whose clicks it counts.
 */
#include "ui/KeyboardRules.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with a field and two buttons that never become auto-default, as every
// window of the program makes them; the counts say how often each was pressed.
template <class Window>
struct Host
{
    Window window;
    QLineEdit* field = new QLineEdit(&window);
    QPushButton* save = new QPushButton(QStringLiteral("保存(&S)"), &window);
    QPushButton* cancel = new QPushButton(QStringLiteral("取消"), &window);
    int saves = 0;
    int cancels = 0;

    Host()
    {
        InstallKeyboardRules();
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(save), static_cast<QWidget*>(cancel)})
            layout->addWidget(w);
        // With auto-default off, Qt by itself would not press a focused button on Enter, even
        // inside a QDialog. Any press the tests see must therefore come from the installed rules.
        for (QPushButton* b : {save, cancel})
            b->setAutoDefault(false);
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancels; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Keypad Enter arrives as Key_Enter with KeypadModifier, so both forms are tried.
const std::pair<Qt::Key, Qt::KeyboardModifiers> EnterKeys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                               {Qt::Key_Enter, Qt::KeypadModifier}};

template <class Window>
void expectEnterPressesTheFocusedButton()
{
    Host<Window> host;
    for (const auto& [key, mods] : EnterKeys) {
        SCOPED_TRACE(key);
        // The counts are reset for each key so its two presses are counted on their own.
        host.saves = host.cancels = 0;
        host.save->setFocus();
        QTest::keyClick(host.save, key, mods);
        EXPECT_EQ(host.saves, 1);
        host.cancel->setFocus();
        QTest::keyClick(host.cancel, key, mods);
        EXPECT_EQ(host.cancels, 1);
        // Enter on cancel must not also press save, so save stays at 1.
        EXPECT_EQ(host.saves, 1);
    }
    // A held key presses once.
    host.saves = 0;
    host.save->setFocus();
    QTest::keyPress(host.save, Qt::Key_Return);
    // An event with its auto-repeat flag set, sent between one press and its release. It must add
    // no second press.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(host.save, &repeat);
    QTest::keyRelease(host.save, Qt::Key_Return);
    EXPECT_EQ(host.saves, 1);
}

} // namespace

TEST(KeyboardRules, EnterOnAFocusedButtonPressesItInDialogsAndOtherWindows)
{
    {
        SCOPED_TRACE("dialog");
        // The same checks run once with a QDialog as the window and once with a plain QWidget.
        expectEnterPressesTheFocusedButton<QDialog>();
    }
    {
        SCOPED_TRACE("window");
        expectEnterPressesTheFocusedButton<QWidget>();
    }
}

TEST(KeyboardRules, EnterInAFieldOfADialogStillPressesItsDefaultButton)
{
    Host<QDialog> host;
    host.field->setFocus();
    QTest::keyClick(host.field, Qt::Key_Return);
    // Neither button is the default yet, and neither is auto-default, so Enter in the field must
    // press nothing.
    EXPECT_EQ(host.saves + host.cancels, 0) << "no default button: nothing is pressed";
    // Once save is the default, Enter in the field presses it once.
    host.save->setDefault(true);
    QTest::keyClick(host.field, Qt::Key_Return);
    EXPECT_EQ(host.saves, 1);
    // The focused button, not the default, is the one Enter presses.
    host.cancel->setFocus();
    QTest::keyClick(host.cancel, Qt::Key_Return);
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(host.saves, 1);
}

TEST(KeyboardRules, AltDownAndF4OpenADatePickersCalendarWithoutChangingItsDate)
{
    InstallKeyboardRules();
    // A fixed date, so any change made by opening or closing the popup shows.
    const QDate date(2024, 3, 15);
    QDateEdit picker(date);
    picker.setCalendarPopup(true);
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    // Alt+Down and F4 are each tried in turn on the same picker.
    for (const auto& [key, mods] : {std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)},
                                    std::pair{Qt::Key_F4, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(key);
        picker.setFocus();
        QTest::keyClick(&picker, key, mods);
        QCalendarWidget* calendar = picker.calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        // Opening the calendar must neither move its selection nor change the picker's date.
        EXPECT_EQ(calendar->selectedDate(), date);
        EXPECT_EQ(picker.date(), date);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        // Escape goes to the popup's focus widget if it has one, otherwise to the popup itself. It
        // must close the calendar and leave the date alone.
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(picker.date(), date);
    }
}
