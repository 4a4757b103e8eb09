/*
 * Opens the receipt report windows through the main window's menu commands, in a 1366 by 738 main
 * window. It checks that each subwindow fits the MDI client area and lays out its criteria without
 * cutting or squashing them. open runs a command, lets events settle and returns the current
 * subwindow's widget cast to the expected form. The helpers check a ReceiptCriteriaPanel: both
 * dates show their full text, the second sits below the first, and each criterion's box and input
 * is at least its minimum size hint high, visible, and inside the enclosing scroll area's
 * viewport.
 */
#include "ReportsUiFixture.h"

#include "core/ui/TForm_Main.h"
#include "receipts/reports/ui/ReceiptCriteriaPanel.h"
#include "receipts/reports/ui/ReceiptReportWindows.h"
#include "receipts/reports/ui/TForm_SS_Detail1.h"
#include "receipts/reports/ui/TForm_SS_History.h"
#include "receipts/reports/ui/TForm_SS_Total1.h"
#include "ui/ChineseUi.h"
#include "ui/ListView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

namespace {

QRect placeIn(QWidget* w, QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

} // namespace

// The report windows inside the main window on a 1366×768 screen (less a 30-pixel title bar).
class ReportWindowsLayoutTest : public ReportsUiTest
{
protected:
    void SetUp() override
    {
        ReportsUiTest::SetUp();
        InstallChineseFonts(); // the program's font decides what fits
        RegisterReceiptReportWindows();
        main = std::make_unique<TForm_Main>();
        main->resize(1366, 738);
        main->show();
        // Lets the first show and layout finish before any command runs.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The SMS sender is stopped while the main window still exists. The window is then
        // destroyed before the base fixture tears down.
        main->StopSmsSender();
        main.reset();
        ReportsUiTest::TearDown();
    }
    template <class Window>
    Window* open(void (TForm_Main::*command)())
    {
        (main.get()->*command)();
        // Handles the events the command posted, so the new subwindow is current and laid out
        // before it is measured.
        QApplication::processEvents();
        QMdiSubWindow* sub = main->MdiArea->currentSubWindow();
        EXPECT_TRUE(sub);
        if (!sub)
            return nullptr;
        // The whole frame within the client area: nothing below or right of it is cut off.
        EXPECT_TRUE(main->MdiArea->viewport()->rect().contains(sub->geometry()))
            << sub->geometry().width() << "x" << sub->geometry().height() << " in "
            << main->MdiArea->viewport()->width() << "x" << main->MdiArea->viewport()->height();
        // Also returns null when the subwindow holds another widget type; each test catches this
        // with ASSERT_TRUE.
        return qobject_cast<Window*>(sub->widget());
    }
    // Each date shows in full, the second under the first.
    void expectFullDatesOneUnderTheOther(ReceiptCriteriaPanel* panel)
    {
        for (QDateEdit* d : {panel->DateTimePicker1, panel->DateTimePicker2}) {
            QLineEdit* edit = d->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            // The text area from textAreaWidth, less its 2-pixel spare on either side, must hold
            // the text as drawn in the editor's own font.
            EXPECT_GE(textAreaWidth(edit), edit->fontMetrics().horizontalAdvance(d->text())) << d->text().toStdString();
        }
        // The second picker's top must be at or below the first picker's bottom, both mapped into
        // the panel.
        EXPECT_GE(panel->DateTimePicker2->mapTo(panel, QPoint(0, 0)).y(),
                  panel->DateTimePicker1->mapTo(panel, QPoint(0, panel->DateTimePicker1->height())).y());
    }
    // Every criterion at its natural height and inside the window.
    void expectCriteriaUnsquashed(QWidget* window, ReceiptCriteriaPanel* panel)
    {
        QScrollArea* scroller = nullptr;
        // Walks up from the panel to the nearest enclosing QScrollArea.
        for (QWidget* up = panel; up && !scroller; up = up->parentWidget())
            scroller = qobject_cast<QScrollArea*>(up);
        ASSERT_TRUE(scroller);
        // Scrolled to the top so every check starts from the same position.
        scroller->verticalScrollBar()->setValue(0);
        for (int c = 0; c < ReceiptCriteriaPanel::CriterionCount; ++c) {
            QCheckBox* box = panel->box(ReceiptCriteriaPanel::Criterion(c));
            // Criteria with no check box are skipped, together with their inputs.
            if (!box)
                continue;
            for (QWidget* w : {static_cast<QWidget*>(box), panel->input(ReceiptCriteriaPanel::Criterion(c))}) {
                // Height is at least the minimum size hint, so the layout has not squashed the
                // widget.
                EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
                EXPECT_TRUE(w->isVisibleTo(window)) << w->objectName().toStdString();
                // Not under the scroll bar, nor cut at the right.
                EXPECT_LE(w->mapTo(scroller, QPoint(w->width(), 0)).x(), scroller->viewport()->width())
                    << w->objectName().toStdString();
            }
        }
    }
    std::unique_ptr<TForm_Main> main;
};

TEST_F(ReportWindowsLayoutTest, LineDetailsShowWholeDatesAndEveryCriterion)
{
    auto* window = open<TForm_SS_Detail1>(&TForm_Main::N18Click);
    ASSERT_TRUE(window);
    expectFullDatesOneUnderTheOther(window->Panel1);
    expectCriteriaUnsquashed(window, window->Panel1);
}

TEST_F(ReportWindowsLayoutTest, SummariesShowWholeDatesAndUnsquashedCriteria)
{
    auto* window = open<TForm_SS_Total1>(&TForm_Main::N10Click);
    ASSERT_TRUE(window);
    expectFullDatesOneUnderTheOther(window->Panel1);
    expectCriteriaUnsquashed(window, window->Panel1);
    EXPECT_GE(window->RadioGroup1->height(), window->RadioGroup1->minimumSizeHint().height());
}

TEST_F(ReportWindowsLayoutTest, QueryShowsWholeReceiptNumbersBesideThePrintedMark)
{
    const int saleId = saveReceipt(QStringLiteral("甲"), today(), {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "10")});
    exec(QStringLiteral("update ss_sale set printqty=1, billcode='SJ-2024-05-06-0001' where saleid=?"), {saleId});
    auto* window = open<TForm_SS_History>(&TForm_Main::N2Click);
    ASSERT_TRUE(window);
    ListView* list = window->ListView1;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    ASSERT_TRUE(list->topLevelItem(0)->isMarked());
    // The marked receipt's full number fits column 0, yet the column stays within 200 pixels.
    // Column 1 is fixed at 85.
    EXPECT_GE(list->columnWidth(0), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(0));
    EXPECT_LE(list->columnWidth(0), 200); // room for the number, not half the list
    EXPECT_EQ(list->columnWidth(1), 85);
}
