#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

TEST(GeneralNumber, ShortestTextWithFifteenDigits)
{
    const struct { double value; const char* text; } cases[] = {
        {100, "100"}, {0.1 + 0.2, "0.3"}, {-0.0, "0"}, {0, "0"}, {1.5, "1.5"},
        {-12.25, "-12.25"}, {123456789012345.0, "123456789012345"}, {1e20, "1E20"},
        {0.000001, "1E-6"}, {2.675, "2.675"}, {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::generalNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(ParseNumber, AcceptsOnlyPlainFiniteNumbers)
{
    const struct { const char* text; bool ok; double value; } cases[] = {
        {"12", true, 12}, {" 12.5 ", true, 12.5}, {"-3", true, -3}, {"+4.", true, 4}, {".5", true, 0.5},
        {"1e3", true, 1000}, {"", false, 0}, {"abc", false, 0}, {"inf", false, 0}, {"nan", false, 0},
        {"0x10", false, 0}, {"1,000", false, 0}, {"1.2.3", false, 0}, {"1e999", false, 0}, {"-", false, 0},
    };
    for (const auto& c : cases) {
        const auto r = text::parseNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(r.has_value(), c.ok) << c.text;
        if (r && c.ok) {
            EXPECT_DOUBLE_EQ(*r, c.value) << c.text;
        }
    }
}
