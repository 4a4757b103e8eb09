/*
 * Runs the receipt report queries against receipts saved through the fixture's writer. It checks
 * which receipts each keyword, range and advanced criterion finds, how the line list and summaries
 * close with a totals row, and that deleting a receipt removes its lines and logs the deletion.
 * Each test builds a condition with one of the condition builders and passes it to a loader, so
 * builders and loaders are checked together. Rows come back highest saleid first, and the expected
 * lists are written in that order. Range and month expectations are worked from the fixture's day,
 * 2024-05-06.
 */
#include "ReportsUiFixture.h"

#include "receipts/reports/ReceiptCriteria.h"
#include "receipts/reports/ReceiptLineDetails.h"
#include "receipts/reports/ReceiptQueries.h"
#include "receipts/reports/ReceiptSummaries.h"

#include <algorithm>

namespace {

// Collects column 3 of each row, which holds the name passed as student to saveReceipt, so results
// compare as lists of names in row order.
QStringList codes(const text::TextTable& rows)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, 3);
    return out;
}

} // namespace

TEST_F(ReportsUiTest, KeywordConditionsFindTheRightReceipts)
{
    saveReceipt(QStringLiteral("O'Neil"), today(), {line(QStringLiteral("X1"), QStringLiteral("学费"), "1", "12.5")});
    saveReceipt(QStringLiteral("张三"), today(),
                {line(QStringLiteral("X2"), QStringLiteral("书本费"), "1", "5"),
                 line(QStringLiteral("X3"), QStringLiteral("书本费"), "1", "5")});
    // This receipt is dated 2024-03-06, two months before the fixture's day. It is found under
    // 全部业务 but not under 本月业务 or 今日业务.
    saveReceipt(QStringLiteral("李四"), today().addMonths(-2), {line(QStringLiteral("X1"), QStringLiteral("学费"), "1", "12.5")});

    // Expected names are listed highest saleid first. For 12.5 over 全部业务, receipt 3 (李四) comes
    // before receipt 1 (O'Neil). Field 0 with an empty keyword finds everything in the range.
    struct Case { int field; QString keyword; QString range; QStringList expected; };
    const QList<Case> cases = {
        {3, QStringLiteral("O'Ne"), QStringLiteral("今日业务"), {QStringLiteral("O'Neil")}},
        {3, QStringLiteral("'; drop table ss_sale; --"), QStringLiteral("全部业务"), {}},
        {12, QStringLiteral("12.5"), QStringLiteral("全部业务"), {QStringLiteral("李四"), QStringLiteral("O'Neil")}},
        {12, QStringLiteral("12.5"), QStringLiteral("本月业务"), {QStringLiteral("O'Neil")}},
        {15, QStringLiteral("书本"), QStringLiteral("今日业务"), {QStringLiteral("张三")}},
        {0, QString(), QStringLiteral("今日业务"), {QStringLiteral("张三"), QStringLiteral("O'Neil")}},
    };
    for (const Case& c : cases) {
        const KeywordOutcome out = ReceiptKeywordCondition(c.field, c.keyword, c.range);
        ASSERT_EQ(out.status, KeywordOutcome::Condition) << c.keyword.toStdString();
        EXPECT_EQ(codes(LoadReceiptRows(out.condition)), c.expected) << c.keyword.toStdString();
    }
    // All three receipts are still there after every case ran, the quoted drop text included, so
    // that keyword was matched as text and not run.
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 3);
    // Field 12 takes only numbers, and a keyword that is not one yields NotANumber instead of a
    // condition. Field 17 yields Unchanged, with no condition to load.
    EXPECT_EQ(ReceiptKeywordCondition(12, QStringLiteral("abc"), QStringLiteral("今日业务")).status, KeywordOutcome::NotANumber);
    EXPECT_EQ(ReceiptKeywordCondition(17, QStringLiteral("x"), QStringLiteral("今日业务")).status, KeywordOutcome::Unchanged);
}

TEST_F(ReportsUiTest, AdvancedLineCriteriaMustMeetOnOneLine)
{
    saveReceipt(QStringLiteral("甲"), today(),
                {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "1"), line(QStringLiteral("B2"), QStringLiteral("书本费"), "1", "1")});
    saveReceipt(QStringLiteral("乙"), today(), {line(QStringLiteral("A1"), QStringLiteral("书本费"), "1", "1")});
    // Month to date from 2024-05-06 covers both receipts, so only the line criteria decide.
    ReceiptCriteria c = MonthToDateCriteria(today());
    c.itemCode = QStringLiteral("A1");
    c.itemName = QStringLiteral("书本");
    // 甲 has A1 on one line and a 书本 name on another, so it fails. 乙 holds both on its single line
    // and is the only match.
    const BoundCondition condition = AdvancedReceiptCondition(c);
    EXPECT_TRUE(condition.sql.startsWith(QStringLiteral(" 1=1 ")));
    EXPECT_EQ(codes(LoadReceiptRows(condition)), QStringList{QStringLiteral("乙")});

    ReceiptCriteria none; // every box unticked
    // With nothing ticked no criterion applies, not even a date, so both receipts come back.
    EXPECT_EQ(LoadReceiptRows(AdvancedReceiptCondition(none)).rowCount(), 2);
    // A from day after the to day matches nothing; the days are not swapped.
    ReceiptCriteria reversed;
    reversed.from = today();
    reversed.to = today().addDays(-1);
    EXPECT_EQ(LoadReceiptRows(AdvancedReceiptCondition(reversed)).rowCount(), 0);
}

TEST_F(ReportsUiTest, LineDetailsCloseWithTotals)
{
    // With no lines the list is empty, and no totals row is added on its own.
    EXPECT_EQ(LoadLineDetailRows(LineListCondition(MonthToDateCriteria(today()))).rowCount(), 0);
    saveReceipt(QStringLiteral("甲"), today(),
                {line(QStringLiteral("A1"), QStringLiteral("学费"), "1.5", "0.1"), line(QStringLiteral("B2"), QStringLiteral("书本费"), "2", "0.2")});
    const auto rows = LoadLineDetailRows(LineListCondition(MonthToDateCriteria(today())));
    ASSERT_EQ(rows.rowCount(), 3);
    // Row 2 is the totals row. Field 18 sums quantities, 1.5 + 2 = 3.5. Field 20 sums 0.1 + 0.2
    // and shows 0.3, not the floating-point 0.30000000000000004. Fields 0 and 19 hold '-', and
    // field 22, which is filled on data rows, is empty here.
    const QStringList totals = rows.fields(2);
    EXPECT_EQ(totals.value(18), QStringLiteral("3.5"));
    EXPECT_EQ(totals.value(20), QStringLiteral("0.3"));
    EXPECT_EQ(totals.value(19), QStringLiteral("-"));
    EXPECT_EQ(totals.value(0), QStringLiteral("-"));
    EXPECT_EQ(totals.size(), 23);
    EXPECT_TRUE(totals.value(22).isEmpty());
    EXPECT_FALSE(rows.text(0, 22).isEmpty());
}

TEST_F(ReportsUiTest, SummariesGroupByKind)
{
    addGoods(101, QStringLiteral("A1"), QStringLiteral("学费"), 10);
    addGoods(102, QStringLiteral("A1"), QStringLiteral("学费重复"), 10); // a code listed twice counts once
    saveReceipt(QStringLiteral("甲"), today(),
                {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "10"), line(QStringLiteral("A1"), QStringLiteral("学费"), "2", "20")},
                QStringLiteral("王主管"));
    saveReceipt(QStringLiteral("乙"), today(), {line(QStringLiteral("C9"), QStringLiteral("杂费"), "1", "5")});
    exec(QStringLiteral("delete from aa_goods where tablecode='C9'")); // an item no longer in the catalogue
    const BoundCondition month = LineListCondition(MonthToDateCriteria(today()));

    // Kind 0 groups by item code. C9, gone from the catalogue, keeps its code, quantity and amount
    // with three empty cells. A1 takes the name 学费 and sums 1 + 2 = 3 and 10 + 20 = 30, not
    // doubled by its two catalogue entries. The last row totals 4 and 35.
    const auto items = LoadSummaryRows(0, month);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].cells, (QStringList{QStringLiteral("C9"), {}, {}, {}, QStringLiteral("1"), QStringLiteral("5")}));
    EXPECT_EQ(items[1].cells.mid(0, 2), (QStringList{QStringLiteral("A1"), QStringLiteral("学费")}));
    EXPECT_EQ(items[1].cells.mid(4), (QStringList{QStringLiteral("3"), QStringLiteral("30")}));
    EXPECT_EQ(items[2].cells.mid(4), (QStringList{QStringLiteral("4"), QStringLiteral("35")}));

    // Kind 3 puts 甲 under 王主管 and 乙 under no supervisor, then adds the totals row: three rows in
    // all.
    const auto supervisors = LoadSummaryRows(3, month);
    ASSERT_EQ(supervisors.size(), 3u);
    // The group without a supervisor is a group, not the totals row.
    for (size_t i = 0; i + 1 < supervisors.size(); ++i)
        EXPECT_FALSE(supervisors[i].hidden.value(0).isEmpty());
    // hidden[0] is what sets the totals row apart: it is empty only there.
    EXPECT_TRUE(supervisors.back().hidden.value(0).isEmpty());
}

// A hundred lines of 0.07 add up to 7.00000000000001 in floating point; the money a list
// sums is shown to the fen, in the lines' totals row and in every summary.
TEST_F(ReportsUiTest, MoneySumsAreShownToTheFen)
{
    // One line is saved through the writer, then the recursive insert adds 99 more of 0.07, giving
    // 100 lines on the one receipt.
    const int id = saveReceipt(QStringLiteral("甲"), today(), {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "0.07")},
                               QStringLiteral("王主管"));
    exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<99) "
                        "insert into ss_saledetail(saleid,tablecode,name,qty,amt) select %1,'A1','学费',1,0.07 from n")
             .arg(id));
    const BoundCondition month = LineListCondition(MonthToDateCriteria(today()));

    const auto details = LoadLineDetailRows(month);
    // 100 line rows, plus a totals row at index 100 whose quantity is 100 and whose amount is 7.
    ASSERT_EQ(details.rowCount(), 101);
    EXPECT_EQ(details.fields(100).value(18), QStringLiteral("100"));
    EXPECT_EQ(details.fields(100).value(20), QStringLiteral("7"));

    // Kinds 0, 1 and 3 keep the amount in cells 5, 2 and 2. With one receipt each kind has a
    // single group and a totals row, and both must read 7.
    struct Case { int kind; int amountColumn; };
    for (const Case& c : {Case{0, 5}, Case{1, 2}, Case{3, 2}}) {
        const auto rows = LoadSummaryRows(c.kind, month);
        ASSERT_EQ(rows.size(), 2u) << c.kind;
        EXPECT_EQ(rows.front().cells.value(c.amountColumn), QStringLiteral("7")) << c.kind; // the group
        EXPECT_EQ(rows.back().cells.value(c.amountColumn), QStringLiteral("7")) << c.kind;  // the totals row
    }
}

// Thirty lines of 0.1 and a hundred of 0.07 add up to 3.0000000000000013 and 7.000000000000009
// in floating point: every summary kind, its totals row and the line list show the quantities
// and the money the lines hold.
TEST_F(ReportsUiTest, QuantitySumsAreExactInEveryList)
{
    // Each group is one receipt: one line saved through the writer plus lines - 1 inserted, all
    // with qty and amt equal to value. So 甲 holds 30 × 0.1 and 乙 holds 100 × 0.07.
    struct Group { QString student; QString code; int lines; const char* value; QString sum; };
    const Group groups[] = {{QStringLiteral("甲"), QStringLiteral("A1"), 30, "0.1", QStringLiteral("3")},
                            {QStringLiteral("乙"), QStringLiteral("B2"), 100, "0.07", QStringLiteral("7")}};
    // Indexed by summary kind. Kinds 0 and 1 take no suffix. Kinds 2 to 5 take the suffix written
    // into stuclassname, zgname, kjname and skrname, so each group's key differs per kind.
    const QStringList suffixes = {{}, {}, QStringLiteral("班"), QStringLiteral("主管"), QStringLiteral("会计"),
                                  QStringLiteral("收款人")};
    for (const Group& g : groups) {
        const QString value = QString::fromLatin1(g.value);
        const int id = saveReceipt(g.student, today(), {line(g.code, QStringLiteral("学费"), value, value)});
        // %1 is lines - 1 because the saved receipt already has one line; for 甲, 29 more make 30.
        exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                            "insert into ss_saledetail(saleid,tablecode,name,qty,amt) select %2,'%3','学费',%4,%4 from n")
                 .arg(g.lines - 1)
                 .arg(id)
                 .arg(g.code, value));
        exec(QStringLiteral("update ss_sale set stuclassname=?,zgname=?,kjname=?,skrname=? where saleid=?"),
             {g.student + suffixes[2], g.student + suffixes[3], g.student + suffixes[4], g.student + suffixes[5], id});
    }
    const BoundCondition month = LineListCondition(MonthToDateCriteria(today()));

    for (int kind = 0; kind <= 5; ++kind) {
        const auto rows = LoadSummaryRows(kind, month);
        ASSERT_EQ(rows.size(), 3u) << kind;
        // Quantity and amount are the last two columns of every kind, so qty is the index where
        // they start.
        const int qty = int(SummaryColumns(kind).size()) - 2;
        for (const Group& g : groups) {
            // Kind 0 keys a group by item code, kind 1 by the plain student name, and kinds 2 to 5
            // by the student name plus the kind's suffix.
            const QString key = kind == 0 ? g.code : g.student + suffixes[kind];
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const TextRow& r) { return r.cells.value(0) == key; });
            ASSERT_NE(row, rows.end()) << kind << " " << key.toStdString();
            EXPECT_EQ(row->cells.mid(qty), (QStringList{g.sum, g.sum})) << kind << " " << key.toStdString();
        }
        // The totals row holds 3 + 7 = 10 for both quantity and amount.
        EXPECT_EQ(rows.back().cells.mid(qty), (QStringList{QStringLiteral("10"), QStringLiteral("10")})) << kind;
    }

    const auto details = LoadLineDetailRows(month);
    // 30 + 100 = 130 lines, plus the totals row.
    ASSERT_EQ(details.rowCount(), 131);
    EXPECT_EQ(details.fields(130).value(18), QStringLiteral("10"));
    EXPECT_EQ(details.fields(130).value(20), QStringLiteral("10"));
    // Filtering to B2 leaves 乙's 100 lines and a totals row of 7 and 7.
    ReceiptCriteria sevens = MonthToDateCriteria(today());
    sevens.itemCode = QStringLiteral("B2");
    const auto sevenRows = LoadLineDetailRows(LineListCondition(sevens));
    ASSERT_EQ(sevenRows.rowCount(), 101);
    EXPECT_EQ(sevenRows.fields(100).value(18), QStringLiteral("7"));
    EXPECT_EQ(sevenRows.fields(100).value(20), QStringLiteral("7"));
}

TEST_F(ReportsUiTest, DeleteRemovesReceiptAndLinesAndLogsIt)
{
    const int id = saveReceipt(QStringLiteral("甲"), today(), {line(QStringLiteral("A1"), QStringLiteral("学费"), "1", "10")});
    // DeleteReceipt takes both the saleid and the bill code read back from ss_sale.
    const QString code = scalar(QStringLiteral("select billcode from ss_sale where saleid=?"), {id}).toString();
    ASSERT_TRUE(DeleteReceipt(id, code));
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 0);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail")), 0);
    // Exactly one delete entry is logged in xt_log for this billid.
    EXPECT_EQ(count(QStringLiteral("xt_log"), QStringLiteral("opcontent='【删除】单据' and billid=%1").arg(id)), 1);
    // The receipt's op log lists its add entry and then its delete entry, in that order. An id
    // with no receipt gives no rows.
    const auto log = LoadBillOpLogRows(id, 1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].cells.value(2), QStringLiteral("【新增】单据"));
    EXPECT_EQ(log[1].cells.value(2), QStringLiteral("【删除】单据"));
    EXPECT_TRUE(LoadBillOpLogRows(9999, 1).empty());
}

// The day filters are ranges on the stored text: each must pick exactly the rows whose first ten
// characters fall on the days, as the stored texts read, and an index must serve it.
TEST_F(ReportsUiTest, DayRangesPickTheSameReceiptsAsTheirStoredDaysAndUseTheIndex)
{
    // Twelve receipts with billdate in several text forms, given ids 1 to 12 in this order. The
    // last is stored as NULL and no day filter picks it.
    const QStringList stored = {QStringLiteral("2024-04-30"),          QStringLiteral("2024-04-30 23:59:59"),
                                QStringLiteral("2024-05-01"),          QStringLiteral("2024-05-05 23:59:59"),
                                QStringLiteral("2024-05-06"),          QStringLiteral("2024-05-06 00:00:00"),
                                QStringLiteral("2024-05-06 23:59:59"), QStringLiteral("2024-05-07"),
                                QStringLiteral("2024-05-31 12:00:00"), QStringLiteral("2024-06-01"),
                                QStringLiteral("2025-05-06"),          QString()};
    for (int i = 0; i < stored.size(); ++i)
        exec(QStringLiteral("insert into ss_sale(saleid,billcode,companyname,billdate) values(?,?,?,?)"),
             {i + 1, QStringLiteral("B%1").arg(i + 1), stored[i], stored[i].isEmpty() ? QVariant() : QVariant(stored[i])});
    auto saleIds = [](const text::TextTable& rows) {
        QStringList ids;
        for (int r = 0; r < rows.rowCount(); ++r)
            ids << rows.text(r, 18); // the hidden saleid after the 18 cells
        return ids;
    };
    // Reads the ids that the reference where clause picks straight from ss_sale, highest first,
    // the order LoadReceiptRows must also give.
    auto expected = [&](const QString& where) {
        QStringList ids;
        db::Query q(ShareDM1->ShareConn);
        q.open(QStringLiteral("select saleid from ss_sale where ") + where + QStringLiteral(" order by saleid desc"));
        for (; !q.eof(); q.next())
            ids << q.asString(QStringLiteral("saleid"));
        return ids;
    };
    ReceiptCriteria mayFirstToSixth;
    mayFirstToSixth.from = QDate(2024, 5, 1);
    mayFirstToSixth.to = QDate(2024, 5, 6);
    ReceiptCriteria backwards;
    backwards.from = QDate(2024, 5, 6);
    backwards.to = QDate(2024, 5, 1);
    struct Case
    {
        BoundCondition condition;
        QString storedDays;
    };
    // Worked from 2024-05-06, today picks ids 5 to 7, the month ids 3 to 9, and May 1 to 6 ids 3
    // to 7. Id 11 shares the month and day but not the year. The reversed range is compared with
    // the clause 0, which picks nothing.
    const QList<Case> cases = {
        {ReceiptRangeCondition(QStringLiteral("今日业务")), QStringLiteral("substr(billdate,1,10)='2024-05-06'")},
        {ReceiptRangeCondition(QStringLiteral("本月业务")), QStringLiteral("substr(billdate,1,7)='2024-05'")},
        {AdvancedReceiptCondition(mayFirstToSixth),
         QStringLiteral("substr(billdate,1,10)>='2024-05-01' and substr(billdate,1,10)<='2024-05-06'")},
        {AdvancedReceiptCondition(backwards), QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedDays.toStdString());
        const QStringList ids = saleIds(LoadReceiptRows(c.condition));
        // Stops a case from passing because both sides are empty; only the reversed range may find
        // nothing.
        EXPECT_FALSE(c.storedDays != QLatin1String("0") && ids.isEmpty());
        EXPECT_EQ(ids, expected(c.storedDays));

        // Plans the condition alone after '1=1 and'. For every case, the reversed one included,
        // some step's detail must name ix_ss_sale_billdate.
        db::Query plan(ShareDM1->ShareConn);
        plan.open(QStringLiteral("explain query plan select saleid from ss_sale a where 1=1 and ") + c.condition.sql,
                  c.condition.params);
        QStringList steps;
        for (; !plan.eof(); plan.next())
            steps << plan.asString(QStringLiteral("detail"));
        EXPECT_TRUE(steps.join(QLatin1Char('\n')).contains(QStringLiteral("ix_ss_sale_billdate"))) << steps.join('\n').toStdString();
    }
}

// What is typed is searched for as it stands: LIKE's wildcards match only themselves, and a
// keyword longer than any field is no error.
TEST_F(ReportsUiTest, KeywordsMatchLiterallyInTheQueryAndTheAdvancedConditions)
{
    // If % and _ were LIKE wildcards, 5000 would match 50% and every name would match _.
    for (const char* name : {"O'Neil", "50%优惠", "A_B", "张三", "5000"})
        saveReceipt(QString::fromUtf8(name), today(), {line(QStringLiteral("X1"), QStringLiteral("学费"), "1", "1")});
    // The keyword is 100000 copies of one character, far longer than any stored name.
    const QString longKeyword(100000, QChar(0x957F));
    struct Case
    {
        QString keyword;
        QStringList expected;
    };
    // A backslash finds nothing, since no name holds one. A keyword with a NUL followed by X finds
    // only 50%优惠, which holds neither.
    const QList<Case> cases = {
        {QStringLiteral("%"), {QStringLiteral("50%优惠")}},
        {QStringLiteral("_"), {QStringLiteral("A_B")}},
        {QStringLiteral("50%"), {QStringLiteral("50%优惠")}},
        {QStringLiteral("O'Neil"), {QStringLiteral("O'Neil")}},
        {QStringLiteral("\\"), {}},
        {QStringLiteral("%") + QChar(0) + QStringLiteral("X"), {QStringLiteral("50%优惠")}},
        {longKeyword, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword.left(10).toStdString());
        // Field 3 over 全部业务 is matched against the name, as is the advanced student criterion
        // below.
        const KeywordOutcome out = ReceiptKeywordCondition(3, c.keyword, QStringLiteral("全部业务"));
        ASSERT_EQ(out.status, KeywordOutcome::Condition);
        EXPECT_EQ(codes(LoadReceiptRows(out.condition)), c.expected);

        ReceiptCriteria criteria;
        criteria.student = c.keyword;
        EXPECT_EQ(codes(LoadReceiptRows(AdvancedReceiptCondition(criteria))), c.expected);
        // With student cleared, the same keyword as item name finds nothing, since every line here
        // is named 学费.
        criteria.student.reset();
        criteria.itemName = c.keyword;
        EXPECT_EQ(LoadReceiptRows(AdvancedReceiptCondition(criteria)).rowCount(), 0);
    }
}
