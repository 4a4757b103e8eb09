#include "import/ImportCells.h"

#include <QDate>
#include <gtest/gtest.h>
#include <cmath>

using namespace dataimport;

TEST(ImportCells, NumbersAsPeopleWriteThem)
{
    const struct { const char* text; double value; } read[] = {
        {"1,200.50", 1200.5}, {"￥80", 80}, {"¥80", 80}, {"１２００", 1200}, {" 35.5 ", 35.5}, {"\u3000３５．５\u3000", 35.5},
        {"-￥1,000", -1000}, {"￥-12.5", -12.5}, {"¥ 1,234,567.8", 1234567.8}, {"1e3", 1000}, {".5", 0.5},
        {"1200", 1200}, {"０", 0}, {"－３", -3},
    };
    for (const auto& c : read) {
        const auto v = sheetNumber(QString::fromUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    for (const char* text : {"", " ", "abc", "1,2", "12,34.5", "1,200,00", "￥", "-", "1.2.3", "--1", "-￥-1", "1 200",
                             "inf", "nan", "0x10", "80元", "1,,200"})
        EXPECT_FALSE(sheetNumber(QString::fromUtf8(text)).has_value()) << text;
    EXPECT_EQ(wholeNumber(QStringLiteral("３")), 3);
    EXPECT_EQ(wholeNumber(QStringLiteral("1,000")), 1000);
    EXPECT_FALSE(wholeNumber(QStringLiteral("2.5")).has_value());
    EXPECT_FALSE(wholeNumber(QStringLiteral("1e20")).has_value());
}

TEST(ImportCells, DatesAsPeopleWriteThem)
{
    const QString from1904 = QDate(1904, 1, 1).addDays(45383).toString(QStringLiteral("yyyy-MM-dd"));
    const struct { const char* text; bool date1904; QString date; } cases[] = {
        {"45383", false, QStringLiteral("2024-04-01")},
        {"45383.5", false, QStringLiteral("2024-04-01 12:00:00")},
        {"45383", true, from1904},
        {"2023年9月3日", false, QStringLiteral("2023-09-03")},
        {"2023年09月03日 8:30", false, QStringLiteral("2023-09-03 08:30:00")},
        {"2023年9月3日8:30:15", false, QStringLiteral("2023-09-03 08:30:15")},
        {"２０２３年９月３日", false, QStringLiteral("2023-09-03")},
        {"2023.9.3", false, QStringLiteral("2023-09-03")},
        {"2023/9/3", false, QStringLiteral("2023-09-03")},
        {"2023-9-3", false, QStringLiteral("2023-09-03")},
        {" 2023-09-03 00:00:00 ", false, QStringLiteral("2023-09-03")},
        {"2023/9/3 14:05", false, QStringLiteral("2023-09-03 14:05:00")},
        {"2023-09-03T14:05:06", false, QStringLiteral("2023-09-03 14:05:06")},
        {"08:15:00", false, QStringLiteral("08:15:00")},
        {"", false, QString()},
        {"不是日期", false, QString()},
        {"2023年13月1日", false, QString()},
        {"2023-2-30", false, QString()},
        {"2023-9-3 25:00", false, QString()},
        {"0.5", false, QString()},     // a bare time serial is no day
        {"99999999", false, QString()}, // past the last day a sheet holds
        {"-3", false, QString()},
        {"2023年9月", false, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateCellText(QString::fromUtf8(c.text), c.date1904), c.date) << c.text;
}
