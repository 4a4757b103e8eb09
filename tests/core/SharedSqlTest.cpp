/*
 * Tests the shared SQL helpers on a database brought to the current schema: quoting text, handing
 * out per-table keys from xt_tablekey, inserting with a new key, updating, deleting, selecting and
 * writing xt_log rows. Before each TEST_F the fixture runs the base setup and then the schema
 * upgrade, so the tables the tests use exist. Several tests run the helpers inside a caller's
 * db::Transaction to check that a failing helper undoes only its own work and leaves the caller's
 * transaction open.
 */
#include "CoreFixture.h"
#include "core/SchemaUpgrade.h"
#include "core/SharedSql.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

class SharedSql : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        RunSchemaUpgrade();
    }
};

TEST(QuoteSqlText, DoublesEveryQuoteAndAddsNone)
{
    EXPECT_EQ(QuoteSqlText("O'Neil's"), "O''Neil''s");
    EXPECT_EQ(QuoteSqlText(""), "");
    EXPECT_EQ(QuoteSqlText("a''b"), "a''''b");
}

TEST_F(SharedSql, KeysStartAtOneAndAreGivenAgainAfterARollback)
{
    {
        // The transaction is never committed, so leaving the block rolls back both the keys and
        // the new xt_tablekey row, and the next key for ss_sale is 1 again.
        db::Transaction tx(conn());
        EXPECT_EQ(NextTableKey("ss_sale"), 1);
        EXPECT_EQ(scalar("select maxkey from xt_tablekey where tablename='ss_sale'"), "1");
        EXPECT_EQ(NextTableKey("ss_sale"), 2);
        EXPECT_EQ(NextTableKey("SS_SALE"), 3); // table names compare without case
    }
    db::Transaction tx(conn());
    EXPECT_EQ(NextTableKey("ss_sale"), 1);
    // Each table has its own counter; in the upgraded file aa_staff's stored maxkey is 1, so it
    // gives 2.
    EXPECT_EQ(NextTableKey("aa_staff"), 2);
    tx.commit();
    EXPECT_EQ(count("xt_tablekey", "tablename='ss_sale'"), 1);
}

TEST_F(SharedSql, InsertWithNewKeyReturnsTheKeyOrZeroAndLeavesTheCounterOnFailure)
{
    EXPECT_EQ(InsertWithNewKey("aa_unit", "name,namecode,unitid", "?,?", {"个", "G"}), 1);
    EXPECT_EQ(InsertWithNewKey("aa_unit", "name,namecode,unitid", "'次','C'"), 2);
    // An unknown column makes the insert fail and return 0, and the counter stays at 2: the key
    // taken for it is given back.
    EXPECT_EQ(InsertWithNewKey("aa_unit", "name,nosuchcolumn,unitid", "'x','y'"), 0);
    EXPECT_EQ(scalar("select maxkey from xt_tablekey where tablename='aa_unit'"), "2");
    EXPECT_EQ(InsertWithNewKey("no_such_table", "a,id", "1"), 0);
    EXPECT_EQ(count("xt_tablekey", "tablename='no_such_table'"), 0);
}

TEST_F(SharedSql, DeleteAndUpdateRunInTheirOwnTransactionAndReportFailure)
{
    InsertWithNewKey("aa_unit", "name,namecode,unitid", "'个',''");
    InsertWithNewKey("aa_unit", "name,namecode,unitid", "'次',''");
    EXPECT_FALSE(UpdateRows("aa_unit", "namecode='X'", ""));   // " where " alone is an error
    EXPECT_TRUE(UpdateRows("aa_unit", "namecode='X'", "1=1"));
    EXPECT_EQ(count("aa_unit", "namecode='X'"), 2);
    // Values are bound, so O'Neil is stored with one quote; the count's doubled quote only escapes
    // it in the literal.
    EXPECT_TRUE(UpdateRows("aa_unit", "name=?", "unitid=?", {"O'Neil", 1}));
    EXPECT_EQ(count("aa_unit", "name='O''Neil'"), 1);
    EXPECT_FALSE(DeleteRows("aa_unit", "nosuchcolumn=1"));
    // Unlike UpdateRows, an empty condition here deletes every row.
    EXPECT_TRUE(DeleteRows("aa_unit", ""));
    EXPECT_EQ(count("aa_unit"), 0);
}

TEST_F(SharedSql, OwnTransactionRoutinesInsideACallersTransactionUndoOnlyTheirOwnWork)
{
    db::Transaction tx(conn());
    conn().execute("insert into aa_unit(name,unitid) values('个',1)");
    // The failed update undoes only its own work; the caller's insert and open transaction
    // survive, so the commit keeps one row.
    EXPECT_FALSE(UpdateRows("aa_unit", "nosuchcolumn=1", "1=1"));
    EXPECT_TRUE(conn().inTransaction());
    tx.commit();
    EXPECT_EQ(count("aa_unit"), 1);
}

TEST_F(SharedSql, SelectRowsBuildsTheStatementAsGiven)
{
    EXPECT_TRUE(SelectRows("aa_staff", "name", "name asc", " and loginflag=true"));
    ASSERT_FALSE(ShareDM1->ShareQuery1.eof());
    EXPECT_EQ(ShareDM1->ShareQuery1.asString("name"), "系统管理员");
    // Built as select, fields, from, table, where 1=1, the extra text, then order by; the extra
    // text must bring its own leading and, which gives the double space.
    EXPECT_EQ(ShareDM1->ShareQuery1.sql(), "select name from aa_staff where 1=1  and loginflag=true order by name asc");
    // A bad field throws db::DbError rather than returning false.
    EXPECT_THROW(SelectRows("aa_staff", "nosuch", "name", ""), db::DbError);
}

TEST_F(SharedSql, LogRowsKeepQuotesAndTheProgramsTime)
{
    // opdate takes this program clock, not the database's time.
    testing_support::ScopedClock clock("2017-04-12 10:11:12");
    State().CurOperatorName = "O'Neil";
    {
        db::Transaction tx(conn());
        WriteOpLog(false, "【新增】单据", "SJ'01", 7, 1);
        tx.commit();
    }
    WriteOpLog(true, "清空数据", "", -1, 0);
    EXPECT_EQ(count("xt_log"), 2);
    EXPECT_EQ(scalar("select opname||'|'||opdate||'|'||opcontent||'|'||billcode||'|'||billid||'|'||logflag||'|'||logid "
                     "from xt_log where logid=1"),
              "O'Neil|2017-04-12 10:11:12|【新增】单据|SJ'01|7|1|1");
    EXPECT_EQ(count("xt_log", "format(opdate,'yyyy-mm-dd')='2017-04-12'"), 2);
}

TEST_F(SharedSql, AFailedLogRowDoesNotStopTheCallersOtherStatements)
{
    // The trigger aborts every insert into xt_log, so WriteOpLog fails inside the caller's open
    // transaction.
    conn().execute("create trigger no_log before insert on xt_log begin select raise(abort,'refused'); end");
    db::Transaction tx(conn());
    conn().execute("insert into aa_unit(name,unitid) values('个',1)");
    WriteOpLog(false, "【新增】单据", "", 1, 1);
    EXPECT_TRUE(conn().inTransaction());
    tx.commit();
    EXPECT_EQ(count("aa_unit"), 1);
    EXPECT_EQ(count("xt_log"), 0);
    EXPECT_EQ(count("xt_tablekey", "tablename='xt_log'"), 0); // its key went back too
}
