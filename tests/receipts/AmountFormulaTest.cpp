#include "receipts/entry/AmountFormula.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

TEST(EvaluateFormula, WorkedExamplesAndErrors)
{
    const struct { const char* formula; const char* result; } cases[] = {
        {"", "公式错误，公式为空！"}, {"   ", "公式错误，公式为空！"},
        {"2 * 3", "6"},
        {"2 × 3", "公式错误，公式含有非法运算符！"}, {"1,5 * 2", "公式错误，公式含有非法运算符！"},
        {"1e3", "公式错误，公式含有非法运算符！"}, {"2\t* 3", "公式错误，公式含有非法运算符！"},
        {"( 1 + 2", "公式错误，没有配对的”)“！"}, {") (", "公式错误，没有配对的”)“！"},
        {"2 )", "公式错误！"},
        {"[ 1 + 2 ] * { 3 }", "9"}, {"2 * ( 1 - 3 )", "-4"}, {"5 - ( 1 - 3 )", "7"},
        {"* 5", "公式错误，首或尾字符是*/运算符！"}, {"5 *", "公式错误，首或尾字符是*/运算符！"},
        {"2 + 3 *", "公式错误，首或尾字符是*/运算符！"},
        {"2 * 3 *", "公式错误，尾字符是”+-*/”运算符！"}, {"5 * -", "公式错误，尾字符是”+-*/”运算符！"},
        {"7 / 0", "公式错误，除数为零，无意义！"}, {"7 / - 0", "公式错误，除数为零，无意义！"},
        {"7 / 0.0", "公式错误！"}, {"7 / 00", "公式错误！"},
        {"5 -", "公式错误，尾字符是“+-”运算符！"},
        {"5 + 3 -", "公式错误，尾字符是+-运算符！"}, {"5 + -", "公式错误，尾字符是+-运算符！"},
        {"1 + 2 * 3", "7"}, {"1 - 2 * 3", "-5"}, {"- 2 * - 3.5", "7"}, {"2 * - - 3", "6"},
        {"1 + - 2 + 3", "2"}, {"+ 2 * 3", "6"}, {"- 3.5 * 2", "-7"}, {"- - 2", "公式错误！"},
        {"-", "公式错误！"}, {"1 / 3", "0.333333"}, {"2 / 3", "0.666667"}, {"0.00001 * 1", "1E-5"},
        {"2 * - 3 + 4", "-2"}, {"4 - 2 * - 3", "10"}, {"2 - - - 3", "-1"}, {"2 * + 3", "公式错误！"},
        {"1 + + 2", "公式错误！"}, {"2 - + 3", "公式错误！"}, {".5 * 2", "1"}, {"5. * 2", "10"},
        {"1.2.3", "公式错误！"},
        // Beyond the worked examples.
        {"(0.00001)*2", "2E-5"}, {"((0.00001))*2", "2E-5"}, {"3*2.5", "7.5"}, {"0.1+0.2", "0.3"},
        {"0.0000005", "1E-6"}, {"0.0000004", "0"}, {"2*(7/0)", "公式错误！"},
        {"1000000000000000*10", "1E16"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvaluateFormula(QString::fromUtf8(c.formula)), QString::fromUtf8(c.result)) << c.formula;
}

TEST(EvaluateFormula, OutOfRangeIsAFormulaError)
{
    EXPECT_EQ(EvaluateFormula(QString(400, QLatin1Char('9'))), QStringLiteral("公式错误！"));
    const QString big = QStringLiteral("1") + QString(200, QLatin1Char('0'));
    EXPECT_EQ(EvaluateFormula(big + QStringLiteral("*") + big), QStringLiteral("公式错误！"));
    EXPECT_EQ(EvaluateFormula(big + QStringLiteral("+") + big).left(2), QStringLiteral("2E"));
}

TEST(EvaluateFormula, EveryErrorStartsWithTheSameWordsAndNothingThrows)
{
    const char* junk[] = {"(((", ")))", "{]", "*/", "+-*/", "((1)", "1)(2", "--", "..", "1..2*3", "-(-1)", "(-)"};
    for (const char* f : junk) {
        const QString r = EvaluateFormula(QString::fromLatin1(f));
        EXPECT_TRUE(r.startsWith(QStringLiteral("公式错误")) || text::parseNumber(r).has_value()) << f;
    }
}
