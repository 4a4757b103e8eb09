#include "EntryUiFixture.h"
#include "core/ui/TForm_Main.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/entry/ui/TForm_AA_Company_Edit2.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

int openReminderLists()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TForm_AA_Company_Edit2*>(w) && w->isVisible())
            ++n;
    return n;
}

} // namespace

class MainWindowCommands : public EntryUiTest {};

TEST_F(MainWindowCommands, EntryOpensWithTheMainWindowAndEachReminderClickOpensANewList)
{
    RegisterReceiptEntryWindows();
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("王小明"), QStringLiteral("WXM"), false,
               QStringLiteral("2024-05-06"));
    {
        TForm_Main main;
        main.show();
        QApplication::processEvents();

        const auto children = main.MdiArea->subWindowList();
        ASSERT_EQ(children.size(), 1);
        EXPECT_NE(qobject_cast<TForm_SS_Sale*>(children.first()->widget()), nullptr);

        main.ToolButton17Click();
        main.ToolButton17Click();
        QApplication::processEvents();
        EXPECT_EQ(openReminderLists(), 2);
        // Opening 单据录入 again brings up the one window instead of a second.
        main.N1Click();
        EXPECT_EQ(main.MdiArea->subWindowList().size(), 1);
        main.StopSmsSender();
    }
    QApplication::processEvents();
    EXPECT_EQ(openReminderLists(), 0); // owned by the main window
}
