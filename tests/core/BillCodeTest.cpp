#include "CoreFixture.h"
#include "core/BillCode.h"
#include "core/SchemaUpgrade.h"
#include "platform/db/DbError.h"

class BillCode : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        RunSchemaUpgrade();
    }
    void setRule(int id, const QString& mark, const QString& type, const QString& sep, const QString& startno,
                 bool dateSep, bool perPrefix)
    {
        db::Query q(conn());
        q.execute("update xt_billconfig set billmark=?,codetype=?,separator=?,startno=?,dateseparator=?,notype=? "
                  "where billconfigid=?",
                  {mark, type, sep, startno, dateSep, perPrefix, id});
    }
    void addReceipt(const QString& code)
    {
        db::Query q(conn());
        q.execute("insert into ss_sale(saleid,billcode) values((select ifnull(max(saleid),0)+1 from ss_sale),?)", {code});
    }
    void addStudent(const QString& code)
    {
        db::Query q(conn());
        q.execute("insert into aa_company(companyid,tablecode) values((select ifnull(max(companyid),0)+1 from aa_company),?)",
                  {code});
    }
    // Empties the students with their code marks, as the clearing of the database does.
    void clearStudents()
    {
        conn().execute("delete from aa_company");
        conn().execute("delete from xt_codemark where tablename='aa_company'");
    }
    testing_support::ScopedClock clock{QStringLiteral("2017-04-12 09:00:00")};
};

TEST_F(BillCode, FirstCodesOfEachDatePattern)
{
    const struct { const char* type; bool dateSep; const char* sep; const char* code; } cases[] = {
        {"年", true, "-", "SJ-2017-0001"},         {"年", false, "-", "SJ-2017-0001"},
        {"年月", true, "-", "SJ-2017-04-0001"},    {"年月", false, "-", "SJ-201704-0001"},
        {"月年", true, "-", "SJ-04-2017-0001"},    {"年月日", false, "-", "SJ-20170412-0001"},
        {"月日年", true, "-", "SJ-04-12-2017-0001"}, {"自定义", true, "-", "SJ-0001"},
        {"自定义", false, "-", "SJ-0001"},        {"其它", false, "-", "SJ-0001"},
        {"年月", true, "", "SJ2017040001"},        {"年月", false, "", "SJ2017040001"},
    };
    for (const auto& c : cases) {
        for (bool perPrefix : {false, true}) {
            setRule(4, "SJ", QString::fromUtf8(c.type), c.sep, "0001", c.dateSep, perPrefix);
            EXPECT_EQ(NextBillCode(4), QString::fromUtf8(c.code)) << c.type << " " << c.dateSep << " " << perPrefix;
        }
    }
}

TEST_F(BillCode, SequenceRules)
{
    // Per-prefix numbering starts again with a new month; earlier months do not count.
    setRule(4, "SJ", "年月", "-", "0001", true, true);
    addReceipt("SJ-2017-03-0041");
    EXPECT_EQ(NextBillCode(4), "SJ-2017-04-0001");
    // Running numbering continues over all codes, across dates and marks.
    setRule(4, "SJ", "年月", "-", "0001", true, false);
    EXPECT_EQ(NextBillCode(4), "SJ-2017-04-0042");
    // Two calls without storing give the same code.
    EXPECT_EQ(NextBillCode(4), "SJ-2017-04-0042");
}

TEST_F(BillCode, HighestStoredValuesAreReadByTheirTrailingDigits)
{
    const struct { const char* stored; const char* next; } cases[] = {
        {"12", "XY0013"}, {"00A1", "XY0002"}, {"XY0007", "XY0008"}, {"AB", "XY0001"},
    };
    setRule(2, "XY", "自定义", "", "0001", false, false);
    for (const auto& c : cases) {
        clearStudents();
        addStudent(c.stored);
        EXPECT_EQ(NextBillCode(2), c.next) << c.stored;
    }
}

TEST_F(BillCode, NeverReturnsAStoredCode)
{
    setRule(2, "XY", "自定义", "", "01", false, false);
    addStudent("XY99");
    EXPECT_EQ(NextBillCode(2), "XY100");
    addStudent("XY100");
    EXPECT_EQ(NextBillCode(2), "XY101");
    addStudent("XY101");
    EXPECT_EQ(NextBillCode(2), "XY102");

    // A short hand-typed code takes the number the text maximum points at.
    clearStudents();
    setRule(2, "XY", "自定义", "", "0001", false, false);
    addStudent("XY0001");
    addStudent("XY0002");
    addStudent("9");
    addStudent("XY0010");
    EXPECT_EQ(NextBillCode(2), "XY0011");
}

TEST_F(BillCode, EmptyTableAndMissingRule)
{
    setRule(1, "", "自定义", "", "01", false, false);
    EXPECT_EQ(NextBillCode(1), "01");
    EXPECT_THROW(NextBillCode(99), db::DbError);
}

TEST_F(BillCode, CodesOfDeletedOrRenumberedRecordsAreNotGivenAgain)
{
    const struct { int rule; const char* table; const char* key; const char* code, *next, *afterRenumber; } cases[] = {
        {1, "aa_goods", "goodsid", "XM0007", "XM0008", "XM0009"},
        {2, "aa_company", "companyid", "XY0007", "XY0008", "XY0009"},
        {3, "aa_staff", "staffid", "YG007", "YG008", "YG009"},
        {4, "ss_sale", "saleid", "SJ201704120007", "SJ201704120008", "SJ201704120009"},
    };
    for (const auto& c : cases) {
        const QString table = QLatin1String(c.table);
        const QString column = c.rule == 4 ? QStringLiteral("billcode") : QStringLiteral("tablecode");
        db::Query q(conn());
        q.execute(QStringLiteral("insert into %1(%2,%3) values(900,?)").arg(table, QLatin1String(c.key), column),
                  {QLatin1String(c.code)});
        EXPECT_EQ(NextBillCode(c.rule), QLatin1String(c.next)) << c.table;
        q.execute(QStringLiteral("delete from %1 where %2=900").arg(table, QLatin1String(c.key)));
        EXPECT_EQ(NextBillCode(c.rule), QLatin1String(c.next)) << c.table << " after the delete";

        // A record given the next code and then another code typed by hand gives it up too.
        q.execute(QStringLiteral("insert into %1(%2,%3) values(901,?)").arg(table, QLatin1String(c.key), column),
                  {QLatin1String(c.next)});
        q.execute(QStringLiteral("update %1 set %2='手工' where %3=901").arg(table, column, QLatin1String(c.key)));
        EXPECT_EQ(NextBillCode(c.rule), QLatin1String(c.afterRenumber)) << c.table << " after renumbering";
    }
    // Per table and prefix the highest code as text and the highest number (here the same
    // code), however many codes left it.
    EXPECT_EQ(count("xt_codemark"), 8);
    EXPECT_EQ(count("xt_codemark", "kind=0"), 4);
}

TEST_F(BillCode, PerPrefixMarksKeepEachPeriodApart)
{
    setRule(4, "SJ", "年月", "-", "0001", false, true);
    addReceipt("SJ-201703-0041");
    addReceipt("SJ-201704-0005");
    conn().execute("delete from ss_sale");
    EXPECT_EQ(NextBillCode(4), "SJ-201704-0006");
    clock.set(QDateTime(QDate(2017, 5, 1), QTime(8, 0)));
    EXPECT_EQ(NextBillCode(4), "SJ-201705-0001");
}

TEST_F(BillCode, CodesAtOrBelowTheMarkOfTheirHeadAreSkipped)
{
    // A hand-typed code that left the table marks every code of its head up to it; the next
    // code is the first above the mark, however many lie below it.
    const struct { const char* left; const char* next; } cases[] = {
        {"XY00A5", "XY0100"}, {"XY999Z", "XY10000"}, {"XY0042", "XY0043"},
    };
    setRule(2, "XY", "自定义", "", "0001", false, false);
    for (const auto& c : cases) {
        clearStudents();
        addStudent(QLatin1String(c.left));
        conn().execute("update aa_company set tablecode='手工'");
        EXPECT_EQ(NextBillCode(2), QLatin1String(c.next)) << c.left;
    }
}
