#include "MasterDataFixture.h"
#include "masterdata/ui/BlankDateEdit.h"
#include "masterdata/ui/TForm_AA_Company_Edit1.h"
#include "support/TestSupport.h"
#include "ui/KeyboardRules.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QDate Today(2026, 12, 12);

class BlankDateEditTest : public ::testing::Test
{
protected:
    testing_support::ScopedClock clock{QDateTime(Today, QTime(9, 0))};
    BlankDateEdit picker;

    void SetUp() override
    {
        picker.show();
        picker.setFocus();
    }
    QString shown() const { return picker.findChild<QLineEdit*>()->text(); }
};

// The keys that open a date picker's calendar, as they open every drop-down of the program.
const std::pair<Qt::Key, Qt::KeyboardModifiers> CalendarKeys[] = {{Qt::Key_Down, Qt::AltModifier},
                                                                  {Qt::Key_F4, Qt::NoModifier}};

// A key in the open calendar, where the keyboard's keys go.
void keyInCalendar(Qt::Key key)
{
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, key);
}

void escapeCalendar()
{
    keyInCalendar(Qt::Key_Escape);
}

} // namespace

TEST_F(BlankDateEditTest, ABlankPickerShowsBlankAndHoldsToday)
{
    EXPECT_TRUE(picker.isBlank());
    EXPECT_EQ(shown(), QString::fromLatin1(BlankDateEdit::BlankText));
    EXPECT_EQ(picker.date(), Today);
    EXPECT_EQ(picker.dateText(), QString());
}

TEST_F(BlankDateEditTest, ABlankPickerIsAsWideAsADate)
{
    picker.adjustSize();
    QLineEdit* edit = picker.findChild<QLineEdit*>();
    EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-12")));
}

TEST_F(BlankDateEditTest, TypedDatesMakeItDated)
{
    // Digit by digit, with and without the dashes.
    for (const char* typed : {"2026-09-01", "20260901"}) {
        SCOPED_TRACE(typed);
        picker.setBlank();
        QTest::keyClicks(&picker, QString::fromLatin1(typed));
        EXPECT_EQ(picker.dateText(), QStringLiteral("2026-09-01"));
        EXPECT_EQ(picker.date(), QDate(2026, 9, 1));
        EXPECT_EQ(shown(), QStringLiteral("2026-09-01"));
    }
}

TEST_F(BlankDateEditTest, UpAndDownFromBlankStartAtToday)
{
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        picker.setBlank();
        QTest::keyClick(&picker, key);
        EXPECT_EQ(picker.date(), Today) << key;
        EXPECT_EQ(picker.dateText(), QStringLiteral("2026-12-12")) << key;
    }
}

TEST_F(BlankDateEditTest, BackspaceAndDeleteBlankADatedPicker)
{
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        picker.setDateText(QStringLiteral("2024-06-01"));
        ASSERT_EQ(shown(), QStringLiteral("2024-06-01"));
        QTest::keyClick(&picker, key);
        EXPECT_TRUE(picker.isBlank()) << key;
        EXPECT_EQ(picker.dateText(), QString()) << key;
        EXPECT_EQ(shown(), QString::fromLatin1(BlankDateEdit::BlankText)) << key;
        EXPECT_EQ(picker.date(), Today) << key;
    }
}

TEST_F(BlankDateEditTest, LeavingABlankPickerKeepsItBlank)
{
    QLineEdit other;
    other.show();
    other.setFocus();
    picker.setFocus();
    other.setFocus();
    EXPECT_TRUE(picker.isBlank());
    EXPECT_EQ(shown(), QString::fromLatin1(BlankDateEdit::BlankText));
}

TEST_F(BlankDateEditTest, TheCalendarOpensOnTodaysMonthInChinese)
{
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 5, picker.height() / 2));
    QCalendarWidget* calendar = picker.calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), 2026);
    EXPECT_EQ(calendar->monthShown(), 12);
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(month);
    EXPECT_EQ(month->text(), QStringLiteral("十二月"));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(days);
    QStringList weekdays;
    for (int column = 0; column < days->model()->columnCount(); ++column)
        weekdays << days->model()->index(0, column).data().toString();
    EXPECT_TRUE(weekdays.contains(QStringLiteral("周一"))) << weekdays.join(QLatin1Char(' ')).toStdString();

    // Picking today's date, the one a blank picker already holds, dates it.
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(picker.isBlank());
    EXPECT_EQ(picker.dateText(), QStringLiteral("2026-12-12"));
}

TEST_F(BlankDateEditTest, AltDownAndF4OpenTheCalendarOnTodaysMonthAndEscLeavesItBlank)
{
    InstallKeyboardRules();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    for (const auto& [key, mods] : CalendarKeys) {
        SCOPED_TRACE(key);
        QTest::keyClick(&picker, key, mods);
        QCalendarWidget* calendar = picker.calendarWidget();
        ASSERT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->yearShown(), 2026);
        EXPECT_EQ(calendar->monthShown(), 12);
        EXPECT_TRUE(picker.isBlank()) << "opening writes no date";
        EXPECT_EQ(shown(), QString::fromLatin1(BlankDateEdit::BlankText));
        escapeCalendar();
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_TRUE(picker.isBlank());
        EXPECT_EQ(picker.dateText(), QString());
        EXPECT_EQ(shown(), QString::fromLatin1(BlankDateEdit::BlankText));
    }
}

class BlankDateInDialogTest : public MasterDataTest
{
};

TEST_F(BlankDateInDialogTest, ACalendarOpenedByKeysAndLeftByEscIsNoChange)
{
    InstallKeyboardRules();
    TForm_AA_Company_Edit1 dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const auto& [key, mods] : CalendarKeys) {
        SCOPED_TRACE(key);
        dialog.D_Date2->setFocus();
        QTest::keyClick(dialog.D_Date2, key, mods);
        ASSERT_TRUE(dialog.D_Date2->calendarWidget()->isVisible());
        escapeCalendar();
        EXPECT_TRUE(dialog.D_Date2->isBlank());
    }
    // Closing asks nothing: the scripted prompter fails on any question.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(BlankDateEditTest, MovingInTheCalendarChoosesNothingUntilADateIsPicked)
{
    InstallKeyboardRules();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    auto moveToTomorrow = [&] {
        QTest::keyClick(&picker, Qt::Key_F4);
        keyInCalendar(Qt::Key_Right);
        EXPECT_EQ(picker.calendarWidget()->selectedDate(), Today.addDays(1));
        EXPECT_EQ(shown(), QString::fromLatin1(BlankDateEdit::BlankText));
    };
    moveToTomorrow();
    escapeCalendar();
    EXPECT_TRUE(picker.isBlank());
    EXPECT_EQ(picker.dateText(), QString());
    EXPECT_EQ(shown(), QString::fromLatin1(BlankDateEdit::BlankText));

    moveToTomorrow();
    keyInCalendar(Qt::Key_Return);
    EXPECT_FALSE(picker.isBlank());
    EXPECT_EQ(picker.dateText(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(shown(), QStringLiteral("2026-12-13"));
}
