#include "ui/KeyboardRules.h"
#include "ui/WindowFocus.h"
#include "ui/WidgetPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The window that asks, with the field the user was in, and another window of the
// program that the window system may hand the focus to when a box closes.
struct Asker
{
    QDialog window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QWidget elsewhere;

    Asker()
    {
        InstallKeyboardRules();
        InstallWindowFocusRules();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        elsewhere.resize(200, 100);
        elsewhere.show();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        second->setFocus();
    }
};

const sys::MessagePrompt Question{sys::PromptIcon::Question, QStringLiteral("询问"),
                                  QStringLiteral("当前数据已更改，是否保存？"),
                                  sys::Yes | sys::No | sys::Cancel, sys::Yes};

// Answers the box once it is up: Tab to 否 and Enter, as the user does. `onClose` runs as
// the box closes, before the prompter returns.
void answerNoByKeyboard(std::function<void()> onClose = {})
{
    QTimer::singleShot(0, [onClose] {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, 20000));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (onClose)
            QObject::connect(box, &QDialog::finished, onClose);
        QAbstractButton* no = box->button(QMessageBox::No);
        for (int tabs = 0; tabs < 5 && QApplication::focusWidget() != no; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(no, Qt::Key_Return);
    });
}

} // namespace

TEST(PrompterFocus, TheAskingWindowHasItsFieldFocusedAgainAfterAKeyboardAnswer)
{
    Asker asker;
    answerNoByKeyboard();
    EXPECT_EQ(WidgetPrompter().message(Question), sys::No);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &asker.window; }, 20000));
    EXPECT_EQ(QApplication::focusWidget(), asker.second);
}

// The window system may give the focus to another window, or to none, when the box goes
// away; the asking window takes it back.
TEST(PrompterFocus, AFocusHandedElsewhereAsTheBoxClosesComesBack)
{
    Asker asker;
    answerNoByKeyboard([&] { asker.elsewhere.activateWindow(); });
    EXPECT_EQ(WidgetPrompter().message(Question), sys::No);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &asker.window; }, 20000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "no window");
    EXPECT_EQ(QApplication::focusWidget(), asker.second);
}
