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

// Answers the question that is up with 否, by the keyboard.
void answerNoWhenAsked()
{
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, 20000));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QTest::keyClick(box->button(QMessageBox::No), Qt::Key_Return);
    });
}

} // namespace

// Esc in an edit dialog, 否 to "当前数据已更改，是否保存？": the dialog closes right after the
// question, and the list that opened it has the focus again, in its field. Under X11 the
// window manager left the focus on no window of the program; the test platform hands it on
// by itself, so this guards the outcome with the focus taken away as the dialog finishes.
TEST(DialogCloseFocus, TheWindowThatOpenedADialogHasTheFocusAgainWhenItClosesAfterAQuestion)
{
    ListWithDialog w;
    // As the window manager may do when the dialog goes: the focus goes to no window.
    QObject::connect(w.dialog, &QDialog::finished, [] { QApplication::setActiveWindow(nullptr); });
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.dialog));
        answerNoWhenAsked();
        const sys::MessagePrompt question{sys::PromptIcon::Question, QStringLiteral("询问"),
                                          QStringLiteral("当前数据已更改，是否保存？"),
                                          sys::Yes | sys::No | sys::Cancel, sys::Yes};
        if (WidgetPrompter().message(question) == sys::No)
            w.dialog->reject();
    });
    w.dialog->exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.list; }, 20000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "no window");
    EXPECT_EQ(QApplication::focusWidget(), w.field);
}

// A dialog that closes while another window of the program is active leaves that one be.
TEST(DialogCloseFocus, ADialogClosingBehindTheActiveWindowTakesNothing)
{
    ListWithDialog w;
    QWidget other;
    other.resize(200, 100);
    w.dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.dialog));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w.dialog->hide();
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeWindow(), &other);
}
