#include "platform/text/DateText.h"
#include "platform/text/IniFile.h"
#include "platform/text/MnemonicCode.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(MnemonicCode, InitialsOfTheSyllablesAsciiKept)
{
    const struct { const char* name; const char* code; } cases[] = {
        {"张三", "ZS"}, {"岚帆学校", "LFXX"}, {"王小明A班", "WXMAB"}, {"", ""},
        {"3班 (上午)", "3BSW"}, {"abc1", "abc1"}, {"，。！", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMnemonicCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

TEST(DateText, OneZeroPaddedFormAndTolerantReading)
{
    EXPECT_EQ(text::dateText(QDate(2017, 4, 2)), "2017-04-02");
    EXPECT_EQ(text::dateTimeText(QDateTime(QDate(2017, 4, 2), QTime(8, 5, 9))), "2017-04-02 08:05:09");
    EXPECT_EQ(text::dateText(QDate()), "");
    EXPECT_EQ(text::parseDateTime("2017/4/2 8:05").toString("yyyy-MM-dd hh:mm:ss"), "2017-04-02 08:05:00");
    EXPECT_EQ(text::parseDateTime("2017-04-02T08:05:09").toString("yyyy-MM-dd hh:mm:ss"), "2017-04-02 08:05:09");
    EXPECT_FALSE(text::parseDate("2017-02-30").isValid());
    EXPECT_FALSE(text::parseDate("12").isValid());
}

TEST(IniFile, SectionsAndKeysWithoutCaseBadIntegersGiveTheDefault)
{
    TempFolder folder;
    QFile f(folder.file("config.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF[other]\r\nautoupdate=1\r\nSM_WEBTYPE = x1\r\n; note\r\n[Else]\r\nAutoupdate=5\r\n");
    f.close();
    text::IniFile ini;
    ASSERT_TRUE(ini.load(folder.file("config.ini")));
    EXPECT_EQ(ini.intValue("Other", "Autoupdate", 0), 1);
    EXPECT_EQ(ini.intValue("Other", "SM_WebType", 7), 7);
    EXPECT_EQ(ini.intValue("Other", "Missing", 3), 3);
    ini.setValue("OTHER", "SM_WebType", "1");
    ASSERT_TRUE(ini.save(folder.file("config.ini")));
    text::IniFile again;
    again.load(folder.file("config.ini"));
    EXPECT_EQ(again.intValue("other", "sm_webtype", 0), 1);
    EXPECT_EQ(again.intValue("else", "autoupdate", 0), 5);
}
