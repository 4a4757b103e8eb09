/*
 * Pins the shell's text helpers to fixed inputs and exact outputs: lunar date lines, weekday
 * names, clipped substrings, tab keys, panel widths, version strings, release-note spans and the
 * scripted prompter.
 */
#include "core/shell/LunarDate.h"
#include "core/shell/ReleaseNotesLayout.h"
#include "core/shell/ShellTexts.h"
#include "core/ui/TForm_XT_UpdateLog.h"
#include "platform/sys/ScriptedPrompter.h"

#include <gtest/gtest.h>

TEST(LunarDate, DateTextsAgreeWithPublishedCalendars)
{
    // Covers leap months, the last day of 腊月 before 正月初一, and the supported range from 1900 to
    // 2100; dates outside it, and invalid dates, give empty text.
    const struct { QDate date; const char16_t* lunar; } cases[] = {
        {QDate(2017, 4, 12), u"丁酉(鸡)年三月十六"},
        {QDate(2017, 7, 23), u"丁酉(鸡)年闰六月初一"},
        {QDate(2019, 2, 4), u"戊戌(狗)年腊月三十"},
        {QDate(2019, 2, 5), u"己亥(猪)年正月初一"},
        {QDate(2001, 5, 23), u"辛巳(蛇)年闰四月初一"},
        {QDate(2001, 6, 21), u"辛巳(蛇)年五月初一"},
        {QDate(2020, 1, 24), u"己亥(猪)年腊月三十"},
        {QDate(2000, 2, 5), u"庚辰(龙)年正月初一"},
        {QDate(2020, 1, 25), u"庚子(鼠)年正月初一"},
        {QDate(2023, 3, 22), u"癸卯(兔)年闰二月初一"},
        {QDate(2024, 2, 10), u"甲辰(龙)年正月初一"},
        {QDate(2026, 12, 12), u"丙午(马)年十一月初四"},
        // The leap month that rules of thumb put after the eighth month.
        {QDate(2033, 12, 22), u"癸丑(牛)年闰十一月初一"},
        {QDate(2034, 2, 19), u"甲寅(虎)年正月初一"},
        {QDate(1900, 1, 31), u"庚子(鼠)年正月初一"},
        {QDate(2100, 2, 9), u"庚申(猴)年正月初一"},
        {QDate(1899, 12, 31), u""},
        {QDate(2101, 1, 1), u""},
        {QDate(), u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LunarDateText(c.date), QString::fromUtf16(c.lunar)) << c.date.toString().toStdString();
}

TEST(LunarDate, WeekdayAndDateLine)
{
    EXPECT_EQ(WeekdayText(QDate(2017, 4, 16)), QStringLiteral("星期天"));
    EXPECT_EQ(WeekdayText(QDate(2017, 4, 15)), QStringLiteral("星期六"));
    EXPECT_EQ(DateLineText(QDate(2017, 4, 12)), QStringLiteral("今天是：2017-04-12 星期三 丁酉(鸡)年三月十六"));
    EXPECT_EQ(DateLineText(QDate(2026, 12, 12)), QStringLiteral("今天是：2026-12-12 星期六 丙午(马)年十一月初四"));
}

TEST(ShellTexts, SubTextClipsStartAndCountToTheText)
{
    // start is 1-based: {1,3} and {0,3} both give "abc", since a start below 1 counts as 1 with
    // the count kept, so {-4,2} gives "ab". {5,10} starts at 'e' and is clipped to "ef", and start
    // 7 lies past the end.
    const struct { int start, count; const char* expected; } cases[] = {
        {0, 3, "abc"}, {1, 3, "abc"}, {5, 10, "ef"}, {7, 1, ""}, {2, 0, ""}, {-4, 2, "ab"}, {6, 1, "f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubText(QStringLiteral("abcdef"), c.start, c.count), QString::fromLatin1(c.expected))
            << c.start << "," << c.count;
}

TEST(ShellTexts, TabKeysAndPanelWidths)
{
    // Some captions are padded with six trailing spaces to form their key; CaptionOfTabKey strips
    // them again.
    EXPECT_EQ(TabKey(QStringLiteral("系统日志")), QStringLiteral("系统日志      "));
    EXPECT_EQ(TabKey(QStringLiteral("单据录入")), QStringLiteral("单据录入"));
    EXPECT_EQ(CaptionOfTabKey(QStringLiteral("升级日志      ")), QStringLiteral("升级日志"));
    const std::array<int, 8> expected{68, 136, 409, 136, 341, 136, 136, 50};
    // Concrete widths for a 1366-wide window pin the eight-panel layout.
    EXPECT_EQ(StatusPanelWidths(1366), expected);
}

TEST(ShellTexts, VersionText)
{
    // The fourth part is zero-padded to four digits, and a longer one is kept. A missing fourth
    // part becomes 0000, and unparseable input gives "()".
    EXPECT_EQ(FormatVersionText(QStringLiteral("18.0.1.7"), 2017041201), QStringLiteral("18.0.1.0007(Build2017041201)"));
    EXPECT_EQ(FormatVersionText(QStringLiteral("18.0.1.33499"), 2017041201), QStringLiteral("18.0.1.33499(Build2017041201)"));
    EXPECT_EQ(FormatVersionText(QStringLiteral("18.0.0"), 2017041201), QStringLiteral("18.0.0.0000(Build2017041201)"));
    EXPECT_EQ(FormatVersionText(QString(), 2017041201), QStringLiteral("()(Build2017041201)"));
    EXPECT_EQ(FormatVersionText(QStringLiteral("x.y"), 1), QStringLiteral("()(Build1)"));
}

TEST(ReleaseNotes, SpansCoverContactsHeadingsAndClosingLine)
{
    const QString text = TForm_XT_UpdateLog::ReleaseNotesText();
    ASSERT_FALSE(text.isEmpty());
    const QList<TextSpan> spans = ReleaseNotesSpans(text);
    int headings = 0;
    for (const TextSpan& s : spans) {
        const QString covered = text.mid(s.start, s.length);
        switch (s.kind) {
        case TextSpan::Contact:
            // The first line is 170 dashes, so with its newline the second line starts at offset
            // 171, where the contacts begin.
            EXPECT_EQ(s.start, 171);
            EXPECT_TRUE(covered.startsWith(QStringLiteral("官方网站：")));
            EXPECT_TRUE(covered.contains(QStringLiteral("在线联系：")));
            EXPECT_FALSE(covered.endsWith(QLatin1Char('\n')));
            break;
        case TextSpan::Heading:
            ++headings;
            EXPECT_TRUE(covered.endsWith(QStringLiteral("升级内容："))) << covered.toStdString();
            EXPECT_EQ(covered.size(), 13);
            break;
        case TextSpan::Closing: EXPECT_EQ(covered, QStringLiteral("2015年5月正式版发布！")); break;
        }
    }
    EXPECT_EQ(headings, 18);
    EXPECT_EQ(text.split(QLatin1Char('\n')).first(), QString(170, QLatin1Char('-')));
}

TEST(ScriptedPrompter, AnswersInOrderAndReportsTheUnexpected)
{
    QStringList failures;
    sys::ScriptedPrompter p([&](const QString& w) { failures << w; });
    p.expect(QStringLiteral("是否确定退出？"), sys::Yes).expectContaining(QStringLiteral("成功"));
    EXPECT_TRUE(p.askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定退出？")));
    p.information(QStringLiteral("提示"), QStringLiteral("保存成功！"));
    EXPECT_TRUE(p.allAnswered());
    // Not in the script: reported, and the safe answer comes back.
    EXPECT_FALSE(p.askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定重置登陆密码为空？")));
    EXPECT_EQ(failures.size(), 1);
    // An unscripted save dialog is reported too and returns an empty name.
    EXPECT_EQ(p.saveFileName(QStringLiteral("导出Excel"), {}, {}), QString());
    EXPECT_EQ(failures.size(), 2);
}
