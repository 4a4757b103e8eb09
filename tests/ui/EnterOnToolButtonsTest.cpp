/*
 * Checks that, once the keyboard rules are installed, Enter and keypad Enter press a focused tool
 * button, flat push button or command link exactly once per press, even while the key
 * auto-repeats. Those presses must never reach the dialog's default button. A focused check box is
 * the exception: it leaves Enter to the default button. Host builds one dialog holding one of each
 * button plus the default 保存 button, and counts every clicked signal per button.
 */
#include "ui/KeyboardRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The flat buttons of the program's windows: a bar button, a link-like push button and a
// command link; the dialog's default button counts what Enter leaves to the dialog.
struct Host
{
    QDialog window;
    QToolButton* tool = new QToolButton(&window);
    QPushButton* link = new QPushButton(QStringLiteral("后一记录(&N)"), &window);
    QCommandLinkButton* command = new QCommandLinkButton(QStringLiteral("查询"), &window);
    QCheckBox* check = new QCheckBox(QStringLiteral("登陆标志"), &window);
    QPushButton* fallback = new QPushButton(QStringLiteral("保存"), &window);
    // Clicks per button. operator[] inserts a zero, so a button that was never pressed reads 0.
    std::map<QAbstractButton*, int> presses;

    Host()
    {
        InstallKeyboardRules();
        tool->setText(QStringLiteral("查询"));
        tool->setAutoRaise(true);
        link->setFlat(true);
        // Makes 保存 the default, so any Enter that slips past the focused button shows up as a
        // press of fallback.
        fallback->setDefault(true);
        auto* layout = new QVBoxLayout(&window);
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(tool), static_cast<QAbstractButton*>(link),
                                   static_cast<QAbstractButton*>(command), static_cast<QAbstractButton*>(check),
                                   static_cast<QAbstractButton*>(fallback)}) {
            layout->addWidget(b);
            // Each button's count is keyed by its own pointer, which is captured with this.
            QObject::connect(b, &QAbstractButton::clicked, [this, b] { ++presses[b]; });
        }
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(EnterOnButtons, PressesTheFocusedToolLinkOrCommandButtonOnceEvenWhenHeld)
{
    Host host;
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(host.tool), static_cast<QAbstractButton*>(host.link),
                                    static_cast<QAbstractButton*>(host.command)}) {
        SCOPED_TRACE(button->metaObject()->className());
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        // One Return and one keypad Enter must give two presses.
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(host.presses[button], 2);

        QTest::keyPress(button, Qt::Key_Return);
        // The last constructor argument marks this event as an auto-repeat. It sits between one
        // press and its release, so a held key counts only one more press, three in all.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(button, &repeat);
        QTest::keyRelease(button, Qt::Key_Return);
        EXPECT_EQ(host.presses[button], 3);
    }
    // Zero here proves that none of the six Enters on the three buttons reached the dialog's
    // default button.
    EXPECT_EQ(host.presses[host.fallback], 0);
}

TEST(EnterOnButtons, ACheckBoxLeavesEnterToTheDialogsDefaultButton)
{
    Host host;
    host.check->setFocus();
    // The check box must neither toggle nor count a click. The single Enter goes to fallback
    // instead.
    QTest::keyClick(host.check, Qt::Key_Return);
    EXPECT_EQ(host.presses[host.fallback], 1);
    EXPECT_EQ(host.presses[host.check], 0);
    EXPECT_FALSE(host.check->isChecked());
}
