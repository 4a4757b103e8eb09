#include "core/ProgramState.h"
#include "core/ReportFunctions.h"
#include "receipts/entry/AmountText.h"
#include "receipts/entry/ReceiptReportFunctions.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>
#include <cmath>

TEST(AmtToCN, CapitalFigures)
{
    const struct { double amount; const char* text; } cases[] = {
        {0, "零元整"}, {0.05, "伍分"}, {0.5, "伍角"}, {0.125, "壹角叁分"}, {0.001, "零元整"},
        {1.05, "壹元零伍分"}, {1.999, "贰元整"}, {10, "壹拾元整"}, {100.5, "壹佰元伍角"},
        {1001, "壹仟零壹元整"}, {10010, "壹万零壹拾元整"}, {60000.06, "陆万元零陆分"},
        {100100, "壹拾万零壹佰元整"}, {1000000, "壹佰万元整"}, {10001000, "壹仟万壹仟元整"},
        {100000000, "壹亿元整"}, {100000001, "壹亿零壹元整"}, {100000001000, "壹仟亿壹仟元整"},
        {12345.67, "壹万贰仟叁佰肆拾伍元陆角柒分"}, {-5, "负伍元整"}, {-0.5, "负伍角"},
        {-1234.5, "负壹仟贰佰叁拾肆元伍角"}, {1e13, "壹拾万亿元整"}, {1e15, ""}, {0.00001, "零元整"},
        {0.1 + 0.2, "叁角"}, {100, "壹佰元整"}, {999999999999999, "玖佰玖拾玖万亿玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整"},
        {NAN, ""}, {INFINITY, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmtToCN(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

// Capital figures tell the amount to the fen, rounded half away from zero on its decimal
// text, as the digit boxes do; a zero is never negative.
TEST(AmtToCN, TellsTheAmountToTheFenAsTheDigitBoxesDo)
{
    const struct { double amount; const char* text; const char* boxes; } cases[] = {
        {12.345, "壹拾贰元叁角伍分", "1235"}, {0.005, "壹分", "001"},       {1.005, "壹元零壹分", "101"},
        {2.675, "贰元陆角捌分", "268"},     {0.015, "贰分", "002"},       {3.14159, "叁元壹角肆分", "314"},
        {100.999, "壹佰零壹元整", "10100"}, {7.5, "柒元伍角", "750"},     {-0.001, "零元整", "000"},
        {-0.004, "零元整", "000"},          {-0.005, "负壹分", "-001"},  {-2.675, "负贰元陆角捌分", "-268"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmtToCN(c.amount), QString::fromUtf8(c.text)) << c.amount;
        QString boxes;
        for (int position = 9; position >= 0; --position)
            boxes += GetAmountDigit(position, c.amount);
        EXPECT_EQ(boxes, QString::fromLatin1(c.boxes)) << c.amount;
        EXPECT_EQ(AmtToCN(receipts::roundToFen(c.amount)), AmtToCN(c.amount)) << c.amount;
    }
}

TEST(RoundToFen, HalfAwayFromZeroOnTheDecimalText)
{
    const struct { double amount; double fen; } cases[] = {
        {12.345, 12.35}, {0.005, 0.01}, {1.005, 1.01}, {2.675, 2.68}, {0.015, 0.02}, {3.14159, 3.14},
        {100.999, 101}, {7.5, 7.5}, {-1.005, -1.01}, {-0.001, 0}, {1096, 1096}, {0.1 + 0.2, 0.3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(receipts::roundToFen(c.amount), c.fen) << c.amount;
    EXPECT_FALSE(std::signbit(receipts::roundToFen(-0.001)));
    EXPECT_TRUE(std::isnan(receipts::roundToFen(NAN)));
}

TEST(FixedNumber, RoundsTheDecimalTextHalfAwayFromZero)
{
    const struct { double value; int decimals; const char* text; } cases[] = {
        {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {2.675, 2, "2.68"}, {2.5, 0, "3"}, {-2.5, 0, "-3"},
        {1.005, 2, "1.01"}, {9.995, 2, "10.00"}, {0, 2, "0.00"}, {-0.001, 2, "0.00"}, {12.3, 2, "12.30"},
        {123456789, 2, "123456789.00"}, {1e-7, 6, "0.000000"}, {0.0000005, 6, "0.000001"},
        {1.0 / 3, 6, "0.333333"}, {2.0 / 3, 6, "0.666667"}, {1e20, 0, "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::fixedNumber(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
    EXPECT_EQ(text::fixedNumber(NAN, 2), QString());
}

TEST(FormatAmount, FollowsAmountDecimals)
{
    const struct { double value; int decimals; const char* text; } cases[] = {
        {2.5, -1, "2.5"}, {2.5, 0, "3"}, {2.5, 2, "2.50"}, {2.5, 5, "2.50000"}, {2.5, 7, "2.5"},
        {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {2.675, 2, "2.68"}, {7.5, 2, "7.50"}, {100, -1, "100"},
        // A line amount is kept to the fen whatever number of decimals shows it.
        {12.345, -1, "12.35"}, {12.345, 3, "12.350"}, {1.005, -1, "1.01"}, {0.001, -1, "0"}, {3.14159, 5, "3.14000"},
        {1.449, 1, "1.4"}, {1.449, 0, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmount(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
    State().AmountDecimals = 2;
    EXPECT_EQ(FormatAmount(2.5), QStringLiteral("2.50"));
    ResetProgramState();
}

TEST(GetAmountDigit, DigitBoxes)
{
    const struct { double amount; int position; const char* text; } cases[] = {
        {12.3, 0, "0"}, {12.3, 1, "3"}, {12.3, 2, "2"}, {12.3, 3, "1"}, {12.3, 4, ""},
        {0.05, 0, "5"}, {0.05, 1, "0"}, {0.05, 2, "0"}, {0.05, 3, ""},
        {12345678.9, 9, "1"}, {123456789, 9, "12"}, {1234567, 9, ""}, {1234567, 8, "1"},
        {-5, 3, "-"}, {-5, 2, "5"}, {100, 4, "1"}, {100, 3, "0"}, {100, 2, "0"}, {100, 5, ""},
        {0.125, 0, "3"}, {1, 10, ""}, {1, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAmountDigit(c.position, c.amount), QString::fromLatin1(c.text)) << c.amount << " @" << c.position;
}

TEST(ReceiptReportFunctions, AmtToCNBesideNumToCN)
{
    RegisterCoreReportFunctions();
    RegisterReceiptReportFunctions();
    EXPECT_TRUE(HasReportFunction(QStringLiteral("amttocn")));
    EXPECT_EQ(CallReportFunction(QStringLiteral("AMTTOCN"), {100.0}).toString(), QStringLiteral("壹佰元整"));
    EXPECT_EQ(CallReportFunction(QStringLiteral("AmtToCN"), {QStringLiteral("12.5")}).toString(), QStringLiteral("壹拾贰元伍角"));
    EXPECT_EQ(CallReportFunction(QStringLiteral("AmtToCN"), {QStringLiteral("abc")}).toString(), QString());
    EXPECT_EQ(CallReportFunction(QStringLiteral("numtocn"), {QStringLiteral("5")}).toString(), QStringLiteral("伍"));
    EXPECT_FALSE(CallReportFunction(QStringLiteral("NoSuchFunction"), {1}).isValid());
    const auto f = FindReportFunction(QStringLiteral("AmtToCN"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->declaration, QStringLiteral("function AmtToCN(dAmt: Double): String;"));
    EXPECT_EQ(f->category, QStringLiteral("小写金额转大写"));
}
