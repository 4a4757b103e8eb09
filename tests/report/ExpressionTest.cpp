/*
 * Checks how expandText turns bracketed expressions in layout text into values taken from an
 * EvalContext: dataset fields, arithmetic and concatenation, registered functions, and the page,
 * total-page and date values. Each case goes through the same call, so the expected strings pin
 * both the computed results and the empty output left behind by unknown names or broken syntax.
 */
#include "ReportTestHelpers.h"
#include "core/ReportFunctions.h"
#include "platform/report/Expression.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Builds two datasets: a header with one row, and lines with two rows, so reading outside a band
// can be told apart from reading a chosen band row. The header's 元 field holds the text "5" for
// the NumToCN cases.
QList<ReportDataset> datasets()
{
    ReportDataset header(QStringLiteral("frxDBDataset1"), {QStringLiteral("单据编号"), QStringLiteral("总金额"), QStringLiteral("元")});
    header.addRow({QStringLiteral("SK0001"), 125.0, QStringLiteral("5")});
    ReportDataset lines(QStringLiteral("frxDBDataset2"), {QStringLiteral("名称"), QStringLiteral("金额")});
    lines.addRow({QStringLiteral("学费"), 100.0});
    lines.addRow({QStringLiteral("书本费"), 25.5});
    return {header, lines};
}

} // namespace

TEST(Expression, TextSegmentsEvaluateAsTheLayerDefines)
{
    report_testing::registerAmtToCNStandIn();
    const auto ds = datasets();
    EvalContext c;
    c.datasets = &ds;
    c.page = 2;
    c.totalPages = 3;
    c.date = QDate(2024, 5, 1);
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Dataset and function names match in any case, the angle brackets are optional, and 125.0
    // prints as 125. Unknown functions, fields and datasets, an unclosed bracket and syntax errors
    // each expand to nothing while the text around them stays. A quoted ']' does not close the
    // bracket.
    const Case cases[] = {
        {"编号：[frxDBDataset1.\"单据编号\"]", "编号：SK0001"},
        {"[<frxDBDataset1.\"单据编号\">]", "SK0001"},
        {"[FRXDBDATASET1.\"总金额\"]", "125"},
        {"[frxDBDataset1.\"总金额\" + 0.5]", "125.5"},
        {"['a' + frxDBDataset1.\"总金额\" + 'b']", "a125b"},
        {"[AmtToCN(<frxDBDataset1.\"总金额\">)]", "壹佰贰拾伍元整"},
        {"[amttocn(frxDBDataset1.\"总金额\")]", "壹佰贰拾伍元整"},
        {"[NUMTOCN(<frxDBDataset1.\"元\">)][numtocn('5')]", "伍伍"},
        {"[NumToCN(<frxDBDataset1.\"千\">)]", "&#9447;"},
        {"[NoSuchFunction(1)]x", "x"},
        {"[frxDBDataset1.\"没有\"]|[nosuch.\"单据编号\"]|", "||"},
        {"第[Page]页/共[TotalPages]页 [Date]", "第2页/共3页 2024-05-01"},
        {"a[frxDBDataset1.\"单据编号\"", "a"},
        {"a[(1]b", "ab"},
        {"a['x]y']b", "ax]yb"},
        {"[1 +]", ""},
        {"[]", ""},
        {"no brackets", "no brackets"},
        {"[frxDBDataset2.\"名称\"]", "学费"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(expandText(QString::fromUtf8(t.text), c), QString::fromUtf8(t.expected)) << t.text;
}

TEST(Expression, BandRowsAndEmptyRowsReadTheLineDataset)
{
    report_testing::registerAmtToCNStandIn();
    const auto ds = datasets();
    EvalContext c;
    c.datasets = &ds;
    c.bandDataset = QStringLiteral("frxDBDataset2");
    c.bandRow = 1;
    EXPECT_EQ(expandText(QStringLiteral("[Line]:[frxDBDataset2.\"名称\"]=[frxDBDataset2.\"金额\"]"), c),
              QStringLiteral("2:书本费=25.5"));
    // A negative bandRow means a filled empty row. Line and the fields expand to nothing, and
    // NumToCN of that empty value gives the same text as a missing field does.
    c.bandRow = -1;
    EXPECT_EQ(expandText(QStringLiteral("[Line][frxDBDataset2.\"名称\"]|[NumToCN(frxDBDataset2.\"名称\")]"), c),
              QStringLiteral("|&#9447;"));
}

TEST(Expression, DeepNestingIsAnEmptyValueNotACrash)
{
    const QString deep = QStringLiteral("[") + QString(100000, QLatin1Char('(')) + QStringLiteral("1")
        + QString(100000, QLatin1Char(')')) + QStringLiteral("]");
    EvalContext c;
    EXPECT_EQ(expandText(deep, c), QString());
}
