#include "platform/db/BusyWait.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ResultRow.h"
#include "platform/db/SqlPieces.h"
#include "platform/db/Transaction.h"
#include "support/TestSupport.h"

#include <QFile>
#include <deque>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class DbLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        conn.open(folder.file("t.db"), db::OpenMode::Create);
        conn.execute("create table t (id integer primary key, name text collate nocase, amt double, flag integer, d datetime)");
    }
    int count(const QString& where = "1=1")
    {
        db::Query q(conn);
        q.open("select count(*) as n from t where " + where);
        return q.asInt("n");
    }
    TempFolder folder;
    db::Connection conn;
};

} // namespace

TEST_F(DbLayer, NullReadsAsZeroEmptyOrFalseAndFieldsByAnyCase)
{
    conn.execute("insert into t(id) values(1)");
    db::Query q(conn);
    q.open("select id, name, amt, flag, d from t");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInt("ID"), 1);
    EXPECT_EQ(q.asString("Name"), QString());
    EXPECT_EQ(q.asDouble("amt"), 0.0);
    EXPECT_FALSE(q.asBool("flag"));
    EXPECT_TRUE(q.isNull("d"));
    EXPECT_THROW(q.value("missing"), db::DbError);
}

TEST_F(DbLayer, BoundValuesKeepQuotesAndNumbersKeepTheirText)
{
    db::Query q(conn);
    q.execute("insert into t(id,name,amt,flag,d) values(?,?,?,?,?)",
              {1, "O'Neil; drop table t", 100.0, true, QDate(2017, 4, 12)});
    q.open("select * from t where name=?", {"o'neil; DROP TABLE T"}); // nocase compare
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString("name"), "O'Neil; drop table t");
    EXPECT_EQ(q.asString("amt"), "100");
    EXPECT_TRUE(q.asBool("flag"));
    EXPECT_EQ(q.asString("d"), "2017-04-12");
}

TEST_F(DbLayer, RefusesSeveralStatementsWrongParameterCountsAndNonFiniteNumbers)
{
    db::Query q(conn);
    EXPECT_THROW(q.execute("insert into t(id) values(1); delete from t"), db::DbError);
    EXPECT_THROW(q.execute("insert into t(id) values(?)", {}), db::DbError);
    EXPECT_THROW(q.execute("insert into t(id,amt) values(1,?)", {std::numeric_limits<double>::infinity()}), db::DbError);
    EXPECT_EQ(count(), 0);
    EXPECT_THROW(q.open("select nosuchcolumn from t"), db::DbError);
}

TEST_F(DbLayer, UnreadableTextInANumberFieldIsAConversionError)
{
    conn.execute("insert into t(id,name) values(1,'abc')");
    db::Query q(conn);
    q.open("select name from t");
    EXPECT_THROW(q.asInt("name"), db::DbError);
    EXPECT_THROW(q.asDouble("name"), db::DbError);
}

TEST(DbConnection, AMissingFileIsAnErrorAndIsNotCreated)
{
    TempFolder folder;
    db::Connection c;
    EXPECT_THROW(c.open(folder.file("none.mdb")), db::DbError);
    EXPECT_FALSE(QFile::exists(folder.file("none.mdb")));
}

TEST(DbConnection, AFileThatIsNotADatabaseIsRefused)
{
    TempFolder folder;
    QFile f(folder.file("x.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    db::Connection c;
    EXPECT_THROW(c.open(folder.file("x.mdb")), db::DbError);
    EXPECT_FALSE(c.isOpen());
}

TEST(DbConnection, NewFilesAreReadableByTheOwnerOnly)
{
    TempFolder folder;
    db::Connection c;
    c.open(folder.file("new.mdb"), db::OpenMode::Create);
    EXPECT_EQ(QFile::permissions(folder.file("new.mdb")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(DbLayer, TransactionRollsBackUnlessCommitted)
{
    {
        db::Transaction tx(conn);
        conn.execute("insert into t(id) values(1)");
    }
    EXPECT_EQ(count(), 0);
    {
        db::Transaction tx(conn);
        conn.execute("insert into t(id) values(2)");
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(conn.inTransaction());
}

TEST_F(DbLayer, NestedTransactionUndoesOnlyWhatItBegan)
{
    db::Transaction outer(conn);
    conn.execute("insert into t(id) values(1)");
    {
        db::Transaction inner(conn);
        EXPECT_TRUE(inner.isNested());
        conn.execute("insert into t(id) values(2)");
    } // rolled back: only row 2 goes
    EXPECT_TRUE(conn.inTransaction());
    {
        db::Transaction inner(conn);
        conn.execute("insert into t(id) values(3)");
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count("id=2"), 0);
}

TEST_F(DbLayer, RollbackAfterSQLiteEndedTheTransactionItselfIsHarmless)
{
    db::Transaction tx(conn);
    conn.execute("insert into t(id) values(1)");
    conn.execute("rollback"); // as SQLite does after an I/O error
    tx.rollback();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 0);
}

TEST(DbConnection, AQueryThatOutlivesItsConnectionRefusesToRun)
{
    TempFolder folder;
    auto conn = std::make_unique<db::Connection>();
    conn->open(folder.file("q.db"), db::OpenMode::Create);
    db::Query q(*conn);
    q.open("select 1 as one");
    conn.reset();
    EXPECT_THROW(q.open("select 1"), db::DbError);
}

namespace {

// Records what the connection shows and asks; before each answer it runs `beforeAnswer`
// (the other program letting go, say) and then gives the next of `answers` (none: give up).
class RecordingBusyWait : public db::BusyWait
{
public:
    RecordingBusyWait()
    {
        signAfterMs = 20;
        giveUpAfterMs = 200;
    }
    void waiting() override { events << "sign"; }
    void waitOver() override { events << "over"; }
    bool retry() override
    {
        events << "ask";
        if (beforeAnswer)
            beforeAnswer();
        if (answers.empty())
            return false;
        const bool again = answers.front();
        answers.pop_front();
        return again;
    }
    QStringList events;
    std::function<void()> beforeAnswer;
    std::deque<bool> answers;
};

} // namespace

// A lock of another program is waited for a moment with a sign, then the user decides; a
// statement runs again only where that is safe: outside a transaction, or a commit.
TEST_F(DbLayer, ALockOfAnotherProgramIsWaitedForVisiblyAndRetriedOnlyWhereSafe)
{
    conn.execute("insert into t(id) values(1)");
    auto wait = std::make_shared<RecordingBusyWait>();
    db::Connection ui;
    ui.setBusyWait(wait);
    ui.open(folder.file("t.db"));

    // Given up: the statement fails as locked and nothing was written.
    conn.execute("begin exclusive");
    try {
        ui.execute("update t set name='x'");
        ADD_FAILURE() << "the locked update ran";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code() & 0xff, 5); // SQLITE_BUSY
    }
    EXPECT_EQ(wait->events, (QStringList{"sign", "over", "ask"}));

    // Waiting once more after the other program let go: the transaction runs.
    wait->events.clear();
    wait->beforeAnswer = [&] { conn.execute("commit"); };
    wait->answers = {true};
    {
        db::Transaction tx(ui);
        ui.execute("update t set name='y'");
        tx.commit();
    }
    EXPECT_EQ(wait->events, (QStringList{"sign", "over", "ask"}));
    EXPECT_EQ(count("name='y'"), 1);

    // A commit kept waiting by a reader may be asked about; given up, nothing is stored.
    wait->events.clear();
    wait->beforeAnswer = {};
    {
        db::Transaction tx(ui);
        ui.execute("update t set name='z'");
        conn.execute("begin");
        conn.execute("select count(*) from t");
        EXPECT_THROW(tx.commit(), db::DbError);
        conn.execute("rollback");
    }
    EXPECT_EQ(wait->events, (QStringList{"sign", "over", "ask"}));
    EXPECT_EQ(count("name='z'"), 0);

    // Any other statement inside a transaction is never run again: it fails at once.
    wait->events.clear();
    conn.execute("begin immediate");
    ui.execute("begin");
    EXPECT_THROW(ui.execute("update t set name='w'"), db::DbError);
    EXPECT_FALSE(wait->events.contains("ask"));
    ui.execute("rollback");
    conn.execute("rollback");
    EXPECT_EQ(count("name='w'"), 0);
}

TEST_F(DbLayer, ScanReadsEachRowByIndexAsTheGettersDo)
{
    db::Query q(conn);
    q.execute("insert into t(id,name,amt,flag,d) values(1,'张三',12.5,-1,'2017-04-12 08:30:00')");
    q.execute("insert into t(id,name,amt,flag,d) values(2,null,0.1+0.2,null,null)");
    q.execute("insert into t(id,name,amt,flag,d) values(3,'7',100.0,'x',1)");
    q.open("select id,name,amt,flag,d from t order by id");
    std::vector<QStringList> byName;
    for (; !q.eof(); q.next()) {
        QStringList row;
        for (const char* f : {"id", "name", "amt", "flag", "d"})
            row << q.asString(QString::fromLatin1(f));
        byName.push_back(row);
    }
    std::vector<QStringList> scanned;
    std::vector<std::pair<qint64, double>> numbers;
    QString scratch;
    q.scan("select id,name,amt,flag,d from t where id>? order by id", {0}, [&](const db::ResultRow& r) {
        QStringList row;
        for (int c = 0; c < r.count(); ++c) {
            row << r.text(c);
            EXPECT_EQ(r.textView(c, scratch).toString(), r.text(c));
        }
        scanned.push_back(row);
        numbers.emplace_back(r.toInt64(0), r.number(2));
        EXPECT_EQ(r.isNull(1), scanned.size() == 2);
    });
    EXPECT_EQ(scanned, byName);
    EXPECT_EQ(numbers, (std::vector<std::pair<qint64, double>>{{1, 12.5}, {2, 0.1 + 0.2}, {3, 100}}));
    EXPECT_FALSE(q.isOpen());
}

TEST_F(DbLayer, ScanErrorsRiseAndLeaveTheQueryUsable)
{
    db::Query q(conn);
    q.execute("insert into t(id,name) values(1,'a'),(2,'b')");
    EXPECT_THROW(q.scan("select nosuch from t", {}, [](const db::ResultRow&) {}), db::DbError);
    int seen = 0;
    EXPECT_THROW(q.scan("select id from t", {}, [&](const db::ResultRow&) {
        if (++seen == 1)
            throw std::runtime_error("stop");
    }), std::runtime_error);
    EXPECT_EQ(seen, 1);
    q.execute("update t set name='c' where id=2"); // no read lock left behind
    EXPECT_EQ(count("name='c'"), 1);
}

// SQLite reads a LIKE pattern only up to a NUL, so a keyword holding one must be cut there
// before it is escaped: "ab<NUL>cd" finds what "ab" finds, not only the names ending in "ab".
TEST_F(DbLayer, AKeywordIsCutAtANulCharacter)
{
    db::Query q(conn);
    int id = 0;
    for (const char* name : {"xab", "abcd", "zabz", "cd", "a", "b%"})
        q.execute("insert into t(id,name) values(?,?)", {++id, QString::fromLatin1(name)});
    auto matches = [&](const QString& keyword) {
        QStringList names;
        q.open("select name from t where " + db::likeParam("name") + " order by id", {db::containsPattern(keyword)});
        for (; !q.eof(); q.next())
            names << q.asString("name");
        return names;
    };
    const QChar nul(0);
    const struct { QString keyword; QStringList names; } cases[] = {
        {QStringLiteral("ab") + nul + QStringLiteral("cd"), {"xab", "abcd", "zabz"}},
        {QStringLiteral("a") + nul, {"xab", "abcd", "zabz", "a"}},
        {QStringLiteral("%") + nul + QStringLiteral("x"), {"b%"}},
        {QStringLiteral("cd") + nul + nul + QStringLiteral("ab"), {"abcd", "cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.keyword).replace(nul, QStringLiteral("<NUL>")).toStdString());
        EXPECT_EQ(matches(c.keyword), c.names);
        EXPECT_EQ(matches(c.keyword), matches(c.keyword.left(c.keyword.indexOf(nul))));
    }
}
