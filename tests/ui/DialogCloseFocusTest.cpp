#include "ui/HintFrame.h"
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
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// A list window with its field, and the edit dialog it opens.
struct ListWithDialog
{
    QWidget list;
    QLineEdit* field = new QLineEdit(&list);
    QDialog* dialog = new QDialog(&list);
    QLineEdit* name = new QLineEdit(dialog);

    ListWithDialog()
    {
        InstallWindowFocusRules();
        (new QVBoxLayout(&list))->addWidget(field);
        (new QVBoxLayout(dialog))->addWidget(name);
        list.resize(300, 200);
        list.show();
        list.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
        field->setFocus();
    }
};

const sys::MessagePrompt Question{sys::PromptIcon::Question, QStringLiteral("询问"),
                                  QStringLiteral("当前数据已更改，是否保存？"), sys::Yes | sys::No | sys::Cancel,
                                  sys::Yes};

// As the window manager may do when a dialog or box goes: the focus goes to no window.
void dropTheFocus()
{
    QApplication::setActiveWindow(nullptr);
}

bool waitUntilActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 20000);
}

std::string activeWindowName()
{
    QWidget* active = QApplication::activeWindow();
    return active ? active->metaObject()->className() : "no window";
}

// Answers the question that is up with 否, by the keyboard. `onClose` runs as the box closes.
void answerNoWhenAsked(std::function<void()> onClose = {})
{
    QTimer::singleShot(0, [onClose] {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, 20000));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (onClose)
            QObject::connect(box, &QDialog::finished, onClose);
        QTest::keyClick(box->button(QMessageBox::No), Qt::Key_Return);
    });
}

// Opens the edit dialog and leaves it with Esc. `onClose` runs as the dialog closes.
void leaveTheDialogByEsc(ListWithDialog& w, const std::function<void()>& onClose)
{
    const QMetaObject::Connection closing = QObject::connect(w.dialog, &QDialog::finished, onClose);
    QTimer::singleShot(0, [&w] {
        ASSERT_TRUE(waitUntilActive(w.dialog));
        QTest::keyClick(w.name, Qt::Key_Escape);
    });
    w.dialog->exec();
    QObject::disconnect(closing);
}

// Asks from the list and answers 否. `onClose` runs as the box closes.
void answerAQuestion(ListWithDialog&, const std::function<void()>& onClose)
{
    answerNoWhenAsked(onClose);
    EXPECT_EQ(WidgetPrompter().message(Question), sys::No);
}

struct Closing
{
    const char* name;
    std::function<void(ListWithDialog&, const std::function<void()>& onClose)> openAndClose;
};

const Closing Closings[] = {
    {"EditDialog", &leaveTheDialogByEsc},
    {"Question", &answerAQuestion},
};

class ClosingFocus : public ::testing::TestWithParam<Closing>
{
};

} // namespace

// Esc in an edit dialog, or 否 to a question: the list that opened it has the focus again, in
// its field, though the window system left the focus on no window.
TEST_P(ClosingFocus, TheWindowThatOpenedItHasTheFocusAgain)
{
    ListWithDialog w;
    GetParam().openAndClose(w, &dropTheFocus);
    EXPECT_TRUE(waitUntilActive(&w.list)) << activeWindowName();
    EXPECT_EQ(QApplication::focusWidget(), w.field);
}

// The program opens a window as a dialog or question closes (the receipt after 保存, say), while
// the window system has left the focus on no window: the new window keeps the focus, and the list
// that asked does not take it back.
TEST_P(ClosingFocus, AWindowShownRightAfterItKeepsTheFocus)
{
    ListWithDialog w;
    QWidget shown;
    auto* shownField = new QLineEdit(&shown);
    (new QVBoxLayout(&shown))->addWidget(shownField);
    shown.resize(200, 100);
    GetParam().openAndClose(w, [&] {
        dropTheFocus();
        shown.show();
    });
    ASSERT_TRUE(waitUntilActive(&shown)) << activeWindowName();
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeWindow(), &shown) << activeWindowName();
    EXPECT_EQ(QApplication::focusWidget(), shownField);
}

INSTANTIATE_TEST_SUITE_P(DialogCloseFocus, ClosingFocus, ::testing::ValuesIn(Closings),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc in an edit dialog, 否 to "当前数据已更改，是否保存？": the dialog closes right after the
// question, and the list that opened it has the focus again, in its field.
TEST(DialogCloseFocus, TheWindowThatOpenedADialogHasTheFocusAgainWhenItClosesAfterAQuestion)
{
    ListWithDialog w;
    QObject::connect(w.dialog, &QDialog::finished, w.dialog, &dropTheFocus);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitUntilActive(w.dialog));
        answerNoWhenAsked();
        if (WidgetPrompter().message(Question) == sys::No)
            w.dialog->reject();
    });
    w.dialog->exec();
    EXPECT_TRUE(waitUntilActive(&w.list)) << activeWindowName();
    EXPECT_EQ(QApplication::focusWidget(), w.field);
}

// A question asked as the edit dialog closes (保存成功, say) has no window to stay above; when it
// is answered, the focus still goes back to the list that opened the dialog.
TEST(DialogCloseFocus, AQuestionRightAfterADialogClosesHandsTheFocusOnToTheListThatOpenedIt)
{
    ListWithDialog w;
    leaveTheDialogByEsc(w, &dropTheFocus);
    answerAQuestion(w, &dropTheFocus);
    EXPECT_TRUE(waitUntilActive(&w.list)) << activeWindowName();
    EXPECT_EQ(QApplication::focusWidget(), w.field);
}

// Saving from the edit dialog puts the wait window up as the dialog closes; it never takes the
// focus, so when the work is done the list has the focus again.
TEST(DialogCloseFocus, AWaitWindowShownAsADialogClosesLeavesTheFocusToTheList)
{
    ListWithDialog w;
    HintFrame wait;
    leaveTheDialogByEsc(w, [&] {
        dropTheFocus();
        wait.showNow();
    });
    wait.hide();
    EXPECT_TRUE(waitUntilActive(&w.list)) << activeWindowName();
    EXPECT_EQ(QApplication::focusWidget(), w.field);
}

// A dialog that closes while another window of the program is active leaves that one be.
TEST(DialogCloseFocus, ADialogClosingBehindTheActiveWindowTakesNothing)
{
    ListWithDialog w;
    QWidget other;
    other.resize(200, 100);
    w.dialog->show();
    ASSERT_TRUE(waitUntilActive(w.dialog));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntilActive(&other));
    w.dialog->hide();
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeWindow(), &other);
}
