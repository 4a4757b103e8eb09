/*
 * Checks the keyboard rules installed by InstallKeyboardRules. An Alt or Alt+Shift combination
 * that nothing is bound to types nothing into the focused field, while a button's or menu's own
 * Alt letter still works, and AltGr, Ctrl+Alt and input-method text are still typed. The helpers
 * send a press and a release to the focus widget and build a dialog with a field and a save
 * button, shown and active.
 */
#include "ui/KeyboardRules.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A key as the keyboard delivers it: the shortcuts are tried first, then the focused field.
void press(Qt::Key key, Qt::KeyboardModifiers mods, const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    // Press and release both go to the focus widget, as a keyboard would deliver them.
    QTest::sendKeyEvent(QTest::Press, focus, key, text, mods);
    QTest::sendKeyEvent(QTest::Release, focus, key, text, mods);
}

void activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Alt+letters and Alt+digits that nothing takes, with Shift or without.
const std::tuple<Qt::Key, Qt::KeyboardModifiers, const char*> StrayAltKeys[] = {
    {Qt::Key_J, Qt::AltModifier, "j"}, {Qt::Key_G, Qt::AltModifier, "g"}, {Qt::Key_Y, Qt::AltModifier, "y"},
    {Qt::Key_H, Qt::AltModifier, "h"}, {Qt::Key_X, Qt::AltModifier, "x"}, {Qt::Key_1, Qt::AltModifier, "1"},
    {Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "K"},
};

struct Dialog
{
    QDialog window;
    // The field and the button are parented to the dialog, so they are freed with it.
    QLineEdit* field = new QLineEdit(&window);
    QPushButton* save = new QPushButton(QStringLiteral("保存(&S)"), &window);
    int saves = 0;

    Dialog()
    {
        InstallKeyboardRules();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(save);
        // Not auto-default, so only a click, or its Alt letter, raises saves.
        save->setAutoDefault(false);
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        activate(&window);
        field->setFocus();
    }
};

} // namespace

TEST(StrayAltLetters, AreSwallowedInADialogWhileItsOwnAltLetterStillPressesItsButton)
{
    Dialog d;
    // The field is filled through an input-method commit, so each stray key can be checked against
    // known text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("王五"));
    QApplication::sendEvent(d.field, &commit);
    for (const auto& [key, mods, text] : StrayAltKeys) {
        SCOPED_TRACE(text);
        press(key, mods, QString::fromLatin1(text));
        EXPECT_EQ(d.field->text(), QStringLiteral("王五"));
    }
    press(Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    // A button pressed by its Alt letter is pressed a moment later, as Qt does it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.saves == 1; }, 20000));
    EXPECT_EQ(d.field->text(), QStringLiteral("王五"));
}

TEST(StrayAltLetters, AltGrCtrlAltAndTheInputMethodStillType)
{
    Dialog d;
    // AltGr comes as its own modifier, as none at all (the layout's third level) or as
    // Ctrl+Alt.
    press(Qt::Key_E, Qt::GroupSwitchModifier, QStringLiteral("€"));
    // The third-level case: the key arrives with no modifier and a non-ASCII text.
    press(Qt::Key_L, Qt::NoModifier, QStringLiteral("ł"));
    press(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("王"));
    QApplication::sendEvent(d.field, &commit);
    // All four inputs are typed in order, and none of them pressed the save button.
    EXPECT_EQ(d.field->text(), QStringLiteral("€ł@王"));
    EXPECT_EQ(d.saves, 0);
}

TEST(StrayAltLetters, AreSwallowedInAWindowOfTheMainWindowWhileTheMenusKeepTheirLetters)
{
    InstallKeyboardRules();
    QMainWindow main;
    // The menu's own letter is S and its item's letter is X. Alt+X at top level matches neither,
    // so it is swallowed like Alt+Q.
    QMenu* system = main.menuBar()->addMenu(QStringLiteral("系统(&S)"));
    int exits = 0;
    QObject::connect(system->addAction(QStringLiteral("退出(&X)")), &QAction::triggered, [&] { ++exits; });
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* inner = new QWidget;
    auto* field = new QLineEdit(inner);
    (new QVBoxLayout(inner))->addWidget(field);
    area->addSubWindow(inner)->show();
    main.resize(800, 600);
    activate(&main);
    field->setFocus();

    press(Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    press(Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
    EXPECT_EQ(field->text(), QString());

    // Alt+S opens the menu; with Alt still held, X picks its item.
    press(Qt::Key_S, Qt::AltModifier, QStringLiteral("s"));
    ASSERT_EQ(QApplication::activePopupWidget(), system);
    // The key goes straight to the open popup, where X picks the exit item.
    QTest::keyClick(system, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(system->isVisible());
    EXPECT_EQ(field->text(), QString());
}
