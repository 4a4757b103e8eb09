/*
 * Runs the receipt entry window inside a real TForm_Main, with the keyboard rules and entry-window
 * registration added on top of EntryUiTest. openEntry stores the frame option, then builds and
 * activates the main window. It returns the entry form found in the active MDI subwindow. The key
 * helpers send input to whatever widget holds the focus. TearDown closes any leftover popup and
 * stops the SMS sender while the main window still exists, then lets the base fixture finish.
 */
#pragma once

#include "EntryUiFixture.h"
#include "core/ui/TForm_Main.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"
#include "ui/KeyboardRules.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// 单据录入 inside the main window, with the program's keyboard rules; every key is sent to
// the widget that has the focus, as the keyboard does.
class MainWindowEntryTest : public EntryUiTest
{
protected:
    void SetUp() override
    {
        EntryUiTest::SetUp();
        // Installed in SetUp, before any test builds a main window with openEntry.
        InstallKeyboardRules();
        RegisterReceiptEntryWindows();
    }
    void TearDown() override
    {
        // A popup left open by a test is closed before its owner windows are destroyed.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // Stopped while the main window still exists; the reset below destroys it.
        if (m_main)
            m_main->StopSmsSender();
        m_main.reset();
        EntryUiTest::TearDown();
    }

    TForm_SS_Sale* openEntry(bool simple)
    {
        // The frame shown follows the stored option, which the main window reads.
        exec(QStringLiteral("update xt_accountset set cfgvalues=? where accountsetid=4"), {simple ? 1 : 0});
        // The state flag is set to the same value as the stored option, so both agree.
        State().SimpleReceiptMode = simple;
        m_main = std::make_unique<TForm_Main>();
        m_main->resize(1366, 740);
        m_main->show();
        m_main->activateWindow();
        // Key helpers depend on a focus widget, which only an active window has.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
        QApplication::processEvents();
        // nullptr if no subwindow is active or its widget is not a TForm_SS_Sale.
        QMdiSubWindow* sub = m_main->MdiArea->activeSubWindow();
        return sub ? qobject_cast<TForm_SS_Sale*>(sub->widget()) : nullptr;
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        // With no focus there is nothing to send the key to; the assertion ends this helper.
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, k, mods);
    }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static bool focusIn(const QWidget* w)
    {
        const QWidget* focus = QApplication::focusWidget();
        // True for w itself or any descendant, such as the line edit inside a combo box.
        return focus && (focus == w || w->isAncestorOf(focus));
    }
    static QString focusName()
    {
        const QWidget* focus = QApplication::focusWidget();
        // Class and object name, for failure messages; "none" when nothing has the focus.
        return focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') + focus->objectName()
                     : QStringLiteral("none");
    }

    std::unique_ptr<TForm_Main> m_main;
};
