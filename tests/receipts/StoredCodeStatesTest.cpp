/*
 * Runs each scenario in the table against a freshly built data file whose text is kept in the
 * scenario's encoding. Each scenario upgrades the file's schema and rewrites the numbering rule's
 * config row. It then saves the typed receipts or inserts the typed students, saves new receipts,
 * and compares the codes they produce with the expected ones. Finally it checks that no code table
 * holds the same code twice, ignoring case. The fixture resets the shared program state around
 * each test and pins the clock, so date parts of codes are fixed.
 */
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "receipts/entry/ReceiptWriter.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace receipts;
using testing_support::ScopedClock;
using testing_support::TempFolder;

namespace {

// A file as outside tools and typing hands leave it, and the codes that the next saves must
// store: receipts numbered by rule 4, or the students that receipts create (rule 2).
struct StoredCodeState
{
    // Label passed to SCOPED_TRACE, so a failure names its scenario.
    const char* what;
    const char* encoding; // of the data file's text
    // Used as the billconfigid of the config row that is rewritten; 4 makes the loop read each
    // save's billCode, any other value reads the new student's tablecode.
    int rule;
    const char* mark;
    const char* codeType;
    const char* startno;
    // Written into the notype column of the config row.
    bool perPrefix;
    QStringList typedReceipts; // saved first, with these numbers typed in
    QStringList typedStudents; // student numbers typed in the student list
    QStringList expected;      // the codes of the next saves, in order
};

// Date-coded rows follow the pinned day: after typed SJ202605060007, the mark SJ, the date
// 20260506 and the number 0008 give SJ202605060008. In the lower-case rows, SJ20269999 fills the
// four digits, and typed codes up to sj202610001 still lift the next save to SJ202610002.
const StoredCodeState States[] = {
    {"UTF-16le file, mark whose low byte is 0xFF", "UTF-16le", 4, "寿", "自定义", "0001", true, {}, {},
     {"寿0001", "寿0002", "寿0003"}},
    {"UTF-16le file, mark whose low byte is 0xFF, per-prefix sequence after a typed number", "UTF-16le", 4, "寿",
     "自定义", "0001", true, {"寿0041"}, {}, {"寿0042", "寿0043"}},
    {"UTF-16le file, mark whose low byte is 0xFF, running sequence", "UTF-16le", 4, "寿", "自定义", "0001", false, {},
     {}, {"寿0001", "寿0002", "寿0003"}},
    {"UTF-16le file, ordinary mark by day", "UTF-16le", 4, "SJ", "年月日", "0001", true, {"SJ202605060007"}, {},
     {"SJ202605060008", "SJ202605060009", "SJ202605060010"}},
    {"UTF-16le file, ordinary mark, sequence across days", "UTF-16le", 4, "SJ", "年月日", "0001", false,
     {"SJ202605050041"}, {}, {"SJ202605060042", "SJ202605060043"}},
    {"UTF-16be file, mark ÿ", "UTF-16be", 4, "ÿ", "自定义", "0001", true, {}, {}, {"ÿ0001", "ÿ0002"}},
    {"lower-case code typed past the width", "UTF-8", 4, "SJ", "年", "0001", false,
     {"SJ20269999", "SJ202610000", "sj202610001"}, {}, {"SJ202610002", "SJ202610003"}},
    {"lower-case code typed past the width, sequence by year", "UTF-8", 4, "SJ", "年", "0001", true,
     {"SJ20269999", "SJ202610000", "sj202610001"}, {}, {"SJ202610002", "SJ202610003"}},
    {"student mark outside the BMP, a typed student number", "UTF-8", 2, "𠀀", "自定义", "0001", false, {}, {"ABCD"},
     {"𠀀0001", "𠀀0002", "𠀀0003"}},
    {"student mark outside the BMP, per-prefix sequence", "UTF-8", 2, "𠀀", "自定义", "0001", true, {}, {"ABCD"},
     {"𠀀0001", "𠀀0002", "𠀀0003"}},
    {"student mark outside the BMP, per-prefix sequence lifted by a code holding the mark further in", "UTF-8", 2,
     "𠀀", "自定义", "0001", true, {}, {"ABCD", "x𠀀0050", "𠀀0007"}, {"𠀀0051", "𠀀0052"}},
    {"student mark outside the BMP in a UTF-16le file", "UTF-16le", 2, "𠀀", "自定义", "0001", false, {},
     {"ABCD", "𠀀0001"}, {"𠀀0002", "𠀀0003"}},
};

class StoredCodeStates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears state that a previous test may have left; TearDown repeats it so this test leaves
        // none behind.
        ResetProgramState();
        State().CurOperatorName = QStringLiteral("系统管理员");
    }
    void TearDown() override { ResetProgramState(); }

    // A data file of the program's schema and first rows whose text is kept in `encoding`,
    // as an outside SQLite tool makes it.
    QString makeFile(const TempFolder& folder, const QString& encoding)
    {
        if (encoding == QLatin1String("UTF-8"))
            return testing_support::copyShippedDatabase(folder);
        const QString path = folder.file(QStringLiteral("velmodata18.0.mdb"));
        sqlite3* h = nullptr;
        // EXPECT rather than ASSERT, since gtest's ASSERT needs a void function; a bad file still
        // fails later at the encoding check.
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        QByteArray script = "pragma encoding='" + encoding.toUtf8() + "';";
        for (const char* name : {"/resources/schema.sql", "/resources/seed.sql"}) {
            QFile f(QStringLiteral(SR_SOURCE_DIR) + QLatin1String(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
            script += f.readAll();
        }
        char* error = nullptr;
        // The error text, when present, is printed with the failure; sqlite3_free accepts a null
        // pointer.
        EXPECT_EQ(sqlite3_exec(h, script.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(h);
        return path;
    }

    // Returns the first column of the first row as text, or an empty string when the query yields
    // no rows.
    QString text(db::Connection& c, const QString& sql, const db::Params& params = {})
    {
        db::Query q(c);
        q.open(sql, params);
        return q.eof() ? QString() : q.asString(q.fieldName(0));
    }

    // An empty typedNumber leaves billCode blank, so the save has to produce the code itself; the
    // date matches the pinned clock.
    static ReceiptDraft receipt(const QString& student, const QString& typedNumber = {})
    {
        ReceiptDraft d;
        d.kind = ReceiptDraft::Kind::Simple;
        d.header.billDate = QDate(2026, 5, 6);
        d.header.billCode = typedNumber;
        d.header.companyName = student;
        d.header.sex = QStringLiteral("男");
        d.header.className = QStringLiteral("一班");
        d.header.total = QStringLiteral("100");
        d.simpleItemName = QStringLiteral("学费");
        return d;
    }

    // Pins the current time to the same day as the receipt date, giving 20260506 in date-coded
    // numbers.
    ScopedClock m_clock{QStringLiteral("2026-05-06 10:00:00")};
};

} // namespace

TEST_F(StoredCodeStates, SavesStoreNoCodeTwiceAndContinueTheSequence)
{
    for (const StoredCodeState& s : States) {
        SCOPED_TRACE(s.what);
        TempFolder folder;
        db::Connection c;
        c.open(makeFile(folder, QString::fromUtf8(s.encoding)));
        // Stops the scenario if the file did not take the requested encoding, rather than silently
        // testing UTF-8.
        ASSERT_EQ(text(c, QStringLiteral("pragma encoding")), QString::fromUtf8(s.encoding));
        RunSchemaUpgrade(c);
        db::Query q(c);
        // An empty separator and a dateseparator of 0 join mark, date and number with nothing
        // between, as in SJ202605060008.
        q.execute(QStringLiteral("update xt_billconfig set billmark=?,codetype=?,separator='',startno=?,dateseparator=0,"
                                 "notype=? where billconfigid=?"),
                  {QString::fromUtf8(s.mark), QString::fromUtf8(s.codeType), QString::fromUtf8(s.startno), s.perPrefix,
                   s.rule});

        // Typed receipts all go to student 甲; each save must succeed, including a lower-case code
        // whose number follows upper-case ones.
        for (const QString& typed : s.typedReceipts)
            ASSERT_TRUE(SaveReceipt(c, receipt(QStringLiteral("甲"), typed)).ok) << typed.toStdString();
        // Students are inserted directly, as outside typing would leave them; companyid is max+1,
        // or 1 in an empty table.
        for (const QString& typed : s.typedStudents)
            q.execute(QStringLiteral("insert into aa_company(companyid,tablecode,name,sex,stuclass_name,useflag) "
                                     "values((select ifnull(max(companyid),0)+1 from aa_company),?,?,'男','一班',0)"),
                      {typed, QStringLiteral("手工") + typed});

        QStringList stored;
        for (int i = 0; i < s.expected.size(); ++i) {
            if (s.rule == 4) {
                const SaveOutcome out = SaveReceipt(c, receipt(QStringLiteral("甲")));
                ASSERT_TRUE(out.ok) << out.detail.toStdString();
                stored << out.billCode;
            } else {
                // A new name per save (新生1, 新生2, …) makes each receipt create its own student,
                // whose code is then looked up by that name.
                const QString student = QStringLiteral("新生%1").arg(i + 1);
                const SaveOutcome out = SaveReceipt(c, receipt(student));
                ASSERT_TRUE(out.ok) << out.detail.toStdString();
                stored << text(c, QStringLiteral("select tablecode from aa_company where name=?"), {student});
            }
        }
        // Comparing joined strings shows the whole produced sequence when one code is wrong.
        EXPECT_EQ(stored.join(QLatin1Char(' ')).toStdString(), s.expected.join(QLatin1Char(' ')).toStdString());

        // Grouping with collate nocase counts SJ202610001 and sj202610001 as one code; the check
        // expects an empty result, meaning no group has more than one row.
        for (const auto& [table, column] : {std::pair{"ss_sale", "billcode"}, std::pair{"aa_company", "tablecode"},
                                            std::pair{"aa_goods", "tablecode"}, std::pair{"aa_staff", "tablecode"}}) {
            EXPECT_EQ(text(c, QStringLiteral("select group_concat(code,' ') from (select %2 as code from %1 "
                                             "group by %2 collate nocase having count(*)>1)")
                                  .arg(QLatin1String(table), QLatin1String(column)))
                          .toStdString(),
                      "")
                << table << " holds a code twice";
        }
    }
}
