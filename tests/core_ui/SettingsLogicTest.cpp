/*
 * Tests the settings logic with no dialogs involved: typed option values are normalized before
 * storage, and only typeflag-zero rows of xt_accountset load as options. Numbering rules are
 * normalized, previewed and posted. The SettingsLogic fixture runs the schema upgrade after the
 * shell setup, and tests reach the tables through ShareDM1's shared connection. The preview tests
 * fix the code format. One test checks every combination of mark, code type, separator, start
 * number and flags, and expects the posted example to equal what NextBillCode returns for rule 4.
 */
#include "../ui/ShellTestSupport.h"

#include "core/BillCode.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/shell/NumberingRules.h"
#include "core/shell/SystemOptions.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace {

class SettingsLogic : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The upgrade runs after the base setup, which supplies ShareDM1. The tests expect the
        // upgraded tables to hold nine typeflag-zero option rows and four numbering rules.
        RunSchemaUpgrade();
    }
    db::Connection& conn() { return ShareDM1->ShareConn; }
};

// A row count outside 1..2000, non-numeric, negative or empty falls back to "4", and leading zeros
// are dropped ("0012" is stored as "12"). A yes/no row stores "0" only for "0" and "1" for "2" or
// "abc". Other rows keep the typed text, surrounding spaces included.
TEST(OptionValues, RowCountAndYesNoArePutRight)
{
    const OptionRow rowcnt{RowCountOptionId, QStringLiteral("rowcnt"), {}, {}, QStringLiteral("明细收据表格的行数")};
    const OptionRow yesNo{3, QStringLiteral("editminus"), {}, {}, YesNoOptionRemark};
    const OptionRow title{1, QStringLiteral("softname"), {}, {}, QStringLiteral("主窗口标题")};
    const struct
    {
        const OptionRow& row;
        QString typed;
        QString stored;
    } cases[] = {
        {rowcnt, QStringLiteral("0"), QStringLiteral("4")},     {rowcnt, QStringLiteral("2001"), QStringLiteral("4")},
        {rowcnt, QStringLiteral("abc"), QStringLiteral("4")},   {rowcnt, QString(), QStringLiteral("4")},
        {rowcnt, QStringLiteral("-3"), QStringLiteral("4")},    {rowcnt, QStringLiteral("2000"), QStringLiteral("2000")},
        {rowcnt, QStringLiteral("1"), QStringLiteral("1")},     {rowcnt, QStringLiteral("0012"), QStringLiteral("12")},
        {yesNo, QStringLiteral("2"), QStringLiteral("1")},      {yesNo, QStringLiteral("0"), QStringLiteral("0")},
        {yesNo, QStringLiteral("1"), QStringLiteral("1")},      {yesNo, QStringLiteral("abc"), QStringLiteral("1")},
        {title, QStringLiteral(" 我的学校 "), QStringLiteral(" 我的学校 ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeOptionValue(c.row, c.typed), c.stored) << c.typed.toStdString();
    // Toggling reads "2" as yes, as normalization does, so both "2" and "1" turn to "0", and "0"
    // turns to "1".
    EXPECT_EQ(ToggledYesNoValue(QStringLiteral("2")), QStringLiteral("0"));
    EXPECT_EQ(ToggledYesNoValue(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(ToggledYesNoValue(QStringLiteral("1")), QStringLiteral("0"));
}

TEST_F(SettingsLogic, OptionRowsAreThoseWithTypeflagZeroInTheirOrder)
{
    // A typeflag-1 row is added only so the test can show that loading leaves it out.
    conn().execute(QStringLiteral("insert into xt_accountset(accountsetid,cfgkey,cfgvalues,name,remark,typeflag) "
                                  "values(20,'hidden','x','隐藏','',1)"));
    const QList<OptionRow> rows = LoadOptionRows(conn());
    // Nine typeflag-zero rows come from the upgrade; loading the inserted row would make it ten.
    ASSERT_EQ(rows.size(), 9);
    QStringList remarks;
    for (const OptionRow& r : rows) {
        EXPECT_NE(r.key, QStringLiteral("hidden"));
        remarks << r.remark;
    }
    // The loaded order must equal the rows sorted by remark.
    QStringList sorted = remarks;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(remarks, sorted);
}

// Worked example with mark SJ, separator "-" and start 0001 on 12 April 2017: 年月 gives
// SJ-2017-04-0001 with the date separator and SJ-201704-0001 without it. Date parts follow the
// order the code type names them in, and 自定义 leaves the date out, giving SJ-0001.
TEST(NumberingPreviewTest, WorkedExamples)
{
    NumberingRule r;
    r.billMark = QStringLiteral("SJ");
    r.separator = QStringLiteral("-");
    r.startNo = QStringLiteral("0001");
    const QDate day(2017, 4, 12);
    const struct
    {
        QString codeType;
        bool dateSeparator;
        QString preview;
    } cases[] = {
        {QStringLiteral("年"), false, QStringLiteral("SJ-2017-0001")},
        {QStringLiteral("年月"), true, QStringLiteral("SJ-2017-04-0001")},
        {QStringLiteral("年月"), false, QStringLiteral("SJ-201704-0001")},
        {QStringLiteral("月年"), true, QStringLiteral("SJ-04-2017-0001")},
        {QStringLiteral("年月日"), false, QStringLiteral("SJ-20170412-0001")},
        {QStringLiteral("月日年"), true, QStringLiteral("SJ-04-12-2017-0001")},
        {QStringLiteral("自定义"), true, QStringLiteral("SJ-0001")},
    };
    for (const auto& c : cases) {
        r.codeType = c.codeType;
        r.dateSeparator = c.dateSeparator;
        EXPECT_EQ(NumberingPreview(r, day), c.preview) << c.codeType.toStdString();
    }
}

// Normalization turns the unknown type 年年 into 自定义, pads start "1" to "0001", cuts the ten-letter
// mark to its first eight letters and reduces "--" to "-".
TEST(NumberingPreviewTest, UnknownPatternAndTemplateArePutRight)
{
    NumberingRule r;
    r.codeType = QStringLiteral("年年");
    r.startNo = QStringLiteral("1");
    r.billMark = QStringLiteral("ABCDEFGHIJ");
    r.separator = QStringLiteral("--");
    NormalizeNumberingRule(r);
    EXPECT_EQ(r.codeType, QStringLiteral("自定义"));
    EXPECT_EQ(r.startNo, QStringLiteral("0001"));
    EXPECT_EQ(r.billMark, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(r.separator, QStringLiteral("-"));
}

// The preview of every form a rule can take is the first code NextBillCode gives on the
// same day for an empty table.
TEST_F(SettingsLogic, PreviewEqualsTheFirstCodeOfNextBillCode)
{
    // Rule 4's table is ss_sale, as the windows test shows. The comparison with a first code
    // therefore needs ss_sale to be empty.
    ASSERT_EQ(countRows(QStringLiteral("ss_sale")), 0);
    // This transaction is never committed, unlike the one in the posted-rule test below.
    db::Transaction tx(conn());
    QList<NumberingRule> rules = LoadNumberingRules(conn());
    ASSERT_EQ(rules.size(), 4);
    NumberingRule rule = rules.at(3);
    ASSERT_EQ(rule.id, 4);
    // The preview and NextBillCode must work from the same day, so the current date is passed to
    // the post.
    const QDate today = sys::today();
    for (const QString& mark : {QStringLiteral("SJ"), QString()})
        for (const QString& codeType : NumberingCodeTypes)
            for (const QString& separator : NumberingSeparators)
                for (const QString& startNo : {QStringLiteral("01"), QStringLiteral("0001"), QStringLiteral("00000001")})
                    for (bool dateSeparator : {false, true})
                        for (bool perDay : {false, true}) {
                            rule.billMark = mark;
                            rule.codeType = codeType;
                            rule.separator = separator;
                            rule.startNo = startNo;
                            rule.dateSeparator = dateSeparator;
                            rule.perDaySequence = perDay;
                            // PostNumberingRule normalizes the rule and fills rule.example, which
                            // is then compared with the code NextBillCode gives for rule 4.
                            PostNumberingRule(conn(), rule, today);
                            EXPECT_EQ(rule.example, NextBillCode(conn(), 4))
                                << (mark + codeType + separator + startNo).toStdString() << dateSeparator << perDay;
                        }
}

// Posting 年年 with start "1" stores 自定义 and 0001 and the example XM0001, while tablename aa_goods
// stays as it was.
TEST_F(SettingsLogic, PostedRuleKeepsItsTableAndStoresTheExample)
{
    db::Transaction tx(conn());
    NumberingRule rule = LoadNumberingRules(conn()).at(0);
    rule.codeType = QStringLiteral("年年");
    rule.startNo = QStringLiteral("1");
    PostNumberingRule(conn(), rule, QDate(2017, 4, 12));
    // The post is committed before it is read back through a separate Query.
    tx.commit();
    db::Query q(conn());
    q.open(QStringLiteral("select * from xt_billconfig where billconfigid=1"));
    EXPECT_EQ(q.asString(QStringLiteral("codetype")), QStringLiteral("自定义"));
    EXPECT_EQ(q.asString(QStringLiteral("startno")), QStringLiteral("0001"));
    EXPECT_EQ(q.asString(QStringLiteral("example")), QStringLiteral("XM0001"));
    EXPECT_EQ(q.asString(QStringLiteral("tablename")), QStringLiteral("aa_goods"));
}

} // namespace
