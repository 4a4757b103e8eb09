#include "CoreFixture.h"
#include "core/CodeCounts.h"
#include "core/SchemaUpgrade.h"
#include "core/shell/DatabaseMaintenance.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "receipts/entry/ReceiptWriter.h"

#include <QFile>
#include <sqlite3.h>

// Stored-code states that outside tools and restores leave behind: the next receipt number
// still follows the numbering rule, and no number is stored twice.
class StaleCodeCounts : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        RunSchemaUpgrade();
        State().CurOperatorName = QStringLiteral("系统管理员");
    }
    void setReceiptRule(const QString& mark, const QString& type, bool perPrefix)
    {
        db::Query q(conn());
        q.execute("update xt_billconfig set billmark=?,codetype=?,separator='',startno='0001',dateseparator=0,notype=? "
                  "where billconfigid=4",
                  {mark, type, perPrefix});
    }
    // A receipt saved as the cashier saves it: numbered by rule 4, or with the number typed.
    QString save(const QString& typed = {})
    {
        receipts::ReceiptDraft draft;
        draft.kind = receipts::ReceiptDraft::Kind::Simple;
        draft.header.billDate = sys::today();
        draft.header.billCode = typed;
        draft.header.companyName = QStringLiteral("王五");
        draft.header.total = QStringLiteral("100");
        draft.simpleItemName = QStringLiteral("学费");
        const receipts::SaveOutcome saved = receipts::SaveReceipt(draft);
        EXPECT_TRUE(saved.ok) << saved.detail.toStdString();
        return saved.billCode;
    }
    QStringList storedCodes(db::Connection& c)
    {
        QStringList codes;
        db::Query q(c);
        for (q.open(QStringLiteral("select billcode from ss_sale order by billcode")); !q.eof(); q.next())
            codes << q.asString(QStringLiteral("billcode"));
        return codes;
    }
    // Codes stored twice under the column's own comparison.
    QStringList storedTwice()
    {
        QStringList codes;
        db::Query q(conn());
        for (q.open(QStringLiteral("select billcode from ss_sale group by billcode collate nocase having count(*)>1"));
             !q.eof(); q.next())
            codes << q.asString(QStringLiteral("billcode"));
        return codes;
    }

    void startAgainOnTheShippedFile()
    {
        DisconnectDatabase();
        testing_support::copyShippedDatabase(folder);
        ConnectDatabase();
        RunSchemaUpgrade();
    }
    // An outside SQLite tool works on the file while the program is closed, on the running
    // program's file, or on a backup of it; then the program starts, repairs or compacts the
    // file, or restores the backup.
    enum class Then { Start, Repair, Compact, Restore };
    template <typename Tool>
    void outsideToolThen(Then then, Tool tool)
    {
        const QString backup = folder.file(QStringLiteral("outside.bak"));
        QFile::remove(backup);
        db::Connection outside;
        if (then == Then::Start) {
            DisconnectDatabase();
            outside.open(DatabasePath());
        } else if (then == Then::Restore) {
            ASSERT_EQ(BackupDatabase(conn(), backup), BackupOutcome::Done);
            outside.open(backup);
        } else {
            outside.open(DatabasePath());
        }
        tool(outside);
        outside.close();
        switch (then) {
        case Then::Start:
            ConnectDatabase();
            RunSchemaUpgrade();
            break;
        case Then::Repair: ASSERT_TRUE(RepairDatabase(conn())); break;
        case Then::Compact: ASSERT_TRUE(CompactDatabaseFile(conn())); break;
        case Then::Restore: ASSERT_EQ(RestoreDatabase(conn(), backup).outcome, RestoreOutcome::Restored); break;
        }
    }

    testing_support::ScopedClock clock{QStringLiteral("2026-11-20 09:00:00")};
};

namespace {

// Gives a file the code marks of the previous layout, one code per head, with its triggers,
// as the program before the kinds of marks left it.
void toOneMarkPerHead(db::Connection& c)
{
    db::Query q(c);
    for (const char* t : {"aa_goods", "aa_company", "aa_staff", "ss_sale"})
        for (const char* e : {"delete", "update"})
            q.execute(QStringLiteral("drop trigger tr_%1_codemark_%2").arg(QLatin1String(t), QLatin1String(e)));
    q.execute(QStringLiteral("create temp table marks as select tablename,head,max(code) as code from xt_codemark "
                             "group by tablename,head"));
    q.execute(QStringLiteral("drop table xt_codemark"));
    q.execute(QStringLiteral("create table xt_codemark (tablename varchar(50) collate nocase,head varchar(50),"
                             "code varchar(50),primary key(tablename,head))"));
    q.execute(QStringLiteral("insert into xt_codemark select * from temp.marks"));
    q.execute(QStringLiteral("drop table temp.marks"));
    for (const char* t : {"aa_goods", "aa_company", "aa_staff", "ss_sale"}) {
        const QString table = QLatin1String(t);
        const QString column = table == QLatin1String("ss_sale") ? QStringLiteral("billcode") : QStringLiteral("tablecode");
        const QString mark =
            QStringLiteral("insert into xt_codemark(tablename,head,code)values('%1',substr(old.%2,1,max(length(old.%2)-"
                           "ifnull((select length(startno) from xt_billconfig where tablename='%1'),0),0)),old.%2) "
                           "on conflict(tablename,head) do update set code=excluded.code where excluded.code>xt_codemark.code;")
                .arg(table, column);
        q.execute(QStringLiteral("create trigger tr_%1_codemark_delete after delete on %1 when ifnull(old.%2,'')<>'' "
                                 "begin %3 end")
                      .arg(table, column, mark));
        q.execute(QStringLiteral("create trigger tr_%1_codemark_update after update of %2 on %1 "
                                 "when ifnull(old.%2,'')<>'' and old.%2 is not new.%2 begin %3 end")
                      .arg(table, column, mark));
    }
    q.execute(QStringLiteral("pragma user_version=1"));
}

} // namespace

// A restore carries the numbers the replaced file handed out into the restored one. The
// replaced file held the outgrown x110000 beside the hand-typed x11000Z, which sorts above it
// as text; stored or deleted before the restore, the next number after restoring an older
// backup is still above every number the replaced file held, and above the codes of the head
// that the mark x11000Z stands for, as it would have been there.
TEST_F(StaleCodeCounts, ARestoreKeepsTheHighestNumberBesideALetterEndingCode)
{
    const struct
    {
        const char* name;
        bool deletedBeforeRestore;
        bool olderBackupLayout; // the backup's marks keep one code per head
    } rows[] = {{"stored", false, false}, {"deleted before the restore", true, false}, {"older backup layout", true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const bool deletedBeforeRestore = row.deletedBeforeRestore;
        startAgainOnTheShippedFile();
        setReceiptRule(QStringLiteral("x"), QStringLiteral("自定义"), true);
        for (const char* typed : {"x0001", "x0002", "x109999"})
            ASSERT_EQ(save(QString::fromLatin1(typed)), QString::fromLatin1(typed));
        const QString older = folder.file(QStringLiteral("older.bak"));
        QFile::remove(older);
        ASSERT_EQ(BackupDatabase(conn(), older), BackupOutcome::Done);
        if (row.olderBackupLayout) {
            db::Connection c;
            c.open(older);
            toOneMarkPerHead(c);
        }
        for (const char* typed : {"x110000", "x11000Z"})
            ASSERT_EQ(save(QString::fromLatin1(typed)), QString::fromLatin1(typed));
        const QStringList held = storedCodes(conn());
        if (deletedBeforeRestore)
            conn().execute(QStringLiteral("delete from ss_sale where billcode in ('x110000','x11000Z')"));

        ASSERT_EQ(RestoreDatabase(conn(), older).outcome, RestoreOutcome::Restored);
        DisconnectDatabase();
        ConnectDatabase();
        RunSchemaUpgrade();
        const QString next = save();
        EXPECT_FALSE(held.contains(next, Qt::CaseInsensitive)) << next.toStdString();
        // Above x110000, and past the codes of its head at or below the mark x11000Z.
        EXPECT_EQ(next.toStdString(), "x110010");
        EXPECT_EQ(storedTwice(), QStringList());
    }
}

// A file whose marks keep one code per head (the layout before) is brought to the marks of
// both kinds by the upgrade, keeping its marks; numbers leaving it from then on keep the
// highest number of their head.
TEST_F(StaleCodeCounts, MarksOfTheLayoutBeforeAreUpgraded)
{
    setReceiptRule(QStringLiteral("x"), QStringLiteral("自定义"), true);
    for (const char* typed : {"x0001", "x109999"})
        save(QString::fromLatin1(typed));
    conn().execute(QStringLiteral("delete from ss_sale where billcode='x109999'"));
    toOneMarkPerHead(conn());
    ASSERT_EQ(scalar(QStringLiteral("select group_concat(code) from xt_codemark")), QStringLiteral("x109999"));

    RunSchemaUpgrade();
    EXPECT_EQ(scalar(QStringLiteral("pragma user_version")), QString::number(SchemaVersion));
    // The mark kept before still lifts the sequence: 9999 read from its last four digits.
    EXPECT_EQ(save().toStdString(), "x10000");
    save(QStringLiteral("x110000"));
    save(QStringLiteral("x11000Z"));
    conn().execute(QStringLiteral("delete from ss_sale where billcode in ('x110000','x11000Z')"));
    EXPECT_EQ(save().toStdString(), "x110010");
    EXPECT_EQ(storedTwice(), QStringList());
}

namespace {

// Rows an outside SQLite tool adds to ss_sale: November's receipts 0091 to 0120. Before
// that it copies the table into a new one of the same definition and renames that over it
// (the triggers and indexes are gone), or drops its triggers; or, afterwards, it empties the
// code counts.
enum class Loss { RebuiltTable, DroppedTriggers, EmptiedCounts };

void outsideTool(db::Connection& c, Loss loss)
{
    db::Query q(c);
    q.open(QStringLiteral("select name from sqlite_master where type='trigger' and tbl_name='ss_sale'"));
    QStringList triggers;
    for (; !q.eof(); q.next())
        triggers << q.asString(QStringLiteral("name"));
    ASSERT_FALSE(triggers.isEmpty());
    if (loss == Loss::DroppedTriggers) {
        for (const QString& t : triggers)
            q.execute(QStringLiteral("drop trigger ") + t);
    } else if (loss == Loss::RebuiltTable) {
        q.open(QStringLiteral("select sql from sqlite_master where type='table' and name='ss_sale'"));
        QString definition = q.asString(QStringLiteral("sql"));
        definition.replace(QStringLiteral("ss_sale"), QStringLiteral("ss_sale_new"));
        // As SQLite's own recipe for changing a table does; other triggers name ss_sale.
        c.execute(QStringLiteral("pragma legacy_alter_table=on"));
        db::Transaction tx(c);
        q.execute(definition);
        q.execute(QStringLiteral("insert into ss_sale_new select * from ss_sale"));
        q.execute(QStringLiteral("drop table ss_sale"));
        q.execute(QStringLiteral("alter table ss_sale_new rename to ss_sale"));
        tx.commit();
    }
    q.execute(QStringLiteral("with recursive n(i) as (select 91 union all select i+1 from n where i<120) "
                             "insert into ss_sale(saleid,billcode,billdate,companyname,totalamt) "
                             "select 1000+i,'SJ202611'||substr('0000'||i,-4),'2026-11-20','王五',100 from n"));
    if (loss == Loss::EmptiedCounts)
        q.execute(QStringLiteral("delete from xt_codetail"));
}

} // namespace

// The counts behind the numbering are kept by triggers. A file whose triggers an outside tool
// removed (or whose counts it emptied) is mended at the next start, by 修复数据库 and
// 压缩数据库, and when it comes back as a restored backup: with 年月 and the sequence running
// across dates, after November's SJ2026110120 the next codes are 0121 in December and 0122
// in January.
TEST_F(StaleCodeCounts, LostTriggersAreMadeAgainAndTheCountsRebuilt)
{
    const struct
    {
        const char* name;
        Loss loss;
        Then then;
    } rows[] = {
        {"table rebuilt, then a start", Loss::RebuiltTable, Then::Start},
        {"triggers dropped, then a start", Loss::DroppedTriggers, Then::Start},
        {"counts emptied, then a start", Loss::EmptiedCounts, Then::Start},
        {"table rebuilt while running, then 修复数据库", Loss::RebuiltTable, Then::Repair},
        {"table rebuilt while running, then 压缩数据库", Loss::RebuiltTable, Then::Compact},
        {"a backup with its table rebuilt, restored", Loss::RebuiltTable, Then::Restore},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startAgainOnTheShippedFile();
        clock.set(QDateTime(QDate(2026, 11, 20), QTime(9, 0)));
        setReceiptRule(QStringLiteral("SJ"), QStringLiteral("年月"), false);
        // November's first 90 receipts, counted as the program stores them.
        conn().execute(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<90) "
                                      "insert into ss_sale(saleid,billcode,billdate,companyname,totalamt) "
                                      "select i,'SJ202611'||substr('0000'||i,-4),'2026-11-20','王五',100 from n"));
        conn().execute(QStringLiteral("update xt_tablekey set maxkey=90 where tablename='ss_sale'"));
        if (count(QStringLiteral("xt_tablekey"), QStringLiteral("tablename='ss_sale'")) == 0)
            conn().execute(QStringLiteral("insert into xt_tablekey(tablename,maxkey) values('ss_sale',90)"));

        outsideToolThen(row.then, [&](db::Connection& c) { outsideTool(c, row.loss); });
        if (HasFatalFailure())
            return;
        clock.set(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        EXPECT_EQ(save().toStdString(), "SJ2026120121");
        // The triggers count again: January goes on from December's save.
        clock.set(QDateTime(QDate(2027, 1, 4), QTime(8, 0)));
        EXPECT_EQ(save().toStdString(), "SJ2027010122");
        EXPECT_EQ(storedTwice(), QStringList());
    }
}

// A start on a file whose triggers and counts are in order writes nothing to it.
TEST_F(StaleCodeCounts, AStartOnASoundFileLeavesItUntouched)
{
    for (int i = 0; i < 3; ++i)
        save();
    DisconnectDatabase();
    const QByteArray before = testing_support::readBytes(DatabasePath());
    ConnectDatabase();
    DisconnectDatabase();
    EXPECT_EQ(testing_support::readBytes(DatabasePath()), before);
    ConnectDatabase();
}

// The check at start notices each way the counts or their triggers can be off, and the
// mending leaves the file as the upgrade makes it.
TEST_F(StaleCodeCounts, TheCheckNoticesWhatIsOffAndTheMendPutsItRight)
{
    for (const char* code : {"SJ201704120001", "SJ201704120002", "x1"})
        conn().execute(QStringLiteral("insert into ss_sale(saleid,billcode) values((select ifnull(max(saleid),0)+1 "
                                      "from ss_sale),'%1')").arg(QLatin1String(code)));
    const QString schema = QStringLiteral("select group_concat(type||name||ifnull(sql,''),'|') from "
                                          "(select * from sqlite_master order by name)");
    const QString counts = QStringLiteral("select (select group_concat(tablename||tail||n) from xt_codetail)||"
                                          "(select group_concat(tablename||code||n) from xt_codeodd)||"
                                          "(select group_concat(tablename||marksep||width) from xt_codeshape)");
    const QString soundSchema = scalar(schema);
    const QString soundCounts = scalar(counts);
    ASSERT_TRUE(CodeCountsSound(conn()));
    EXPECT_FALSE(MendCodeCounts(conn()));

    const struct
    {
        const char* name;
        const char* sql;
    } rows[] = {
        {"a count trigger missing", "drop trigger tr_aa_goods_codelookup_insert"},
        {"the rule trigger missing", "drop trigger tr_xt_billconfig_codelookup"},
        {"a mark trigger missing", "drop trigger tr_aa_staff_codemark_update"},
        {"a trigger of another body",
         "drop trigger tr_ss_sale_codelookup_delete; create trigger tr_ss_sale_codelookup_delete after delete on "
         "ss_sale begin select 1; end"},
        {"an index of the codes missing", "drop index ix_ss_sale_billcode_exact"},
        {"a code not counted", "delete from xt_codetail where tail='0002'"},
        {"a code counted twice", "update xt_codetail set n=n+1 where tail='0001'"},
        {"a shape not the rule's", "update xt_codeshape set width=5 where tablename='ss_sale'"},
        {"a rule without its shape", "delete from xt_codeshape where tablename='aa_company'"},
        {"a count table missing", "drop table xt_codeodd"},
        {"a count table copied without its key",
         "pragma legacy_alter_table=1; create table copy as select * from xt_codetail; drop table xt_codetail; "
         "alter table copy rename to xt_codetail"},
        {"the shape table of the layout before, without the numbers the triggers keep",
         "drop table xt_codeshape; create table xt_codeshape (tablename varchar(50) collate nocase primary key,"
         "marksep varchar(50),width integer); insert or replace into xt_codeshape(tablename,marksep,width) "
         "select tablename,ifnull(billmark,'')||ifnull(separator,''),ifnull(length(startno),0) from xt_billconfig "
         "where tablename in ('aa_goods','aa_company','aa_staff','ss_sale') order by billconfigid"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(conn().handle(), row.sql, nullptr, nullptr, &error), SQLITE_OK) << error;
        EXPECT_FALSE(CodeCountsSound(conn()));
        EXPECT_TRUE(MendCodeCounts(conn()));
        EXPECT_TRUE(CodeCountsSound(conn()));
        EXPECT_EQ(scalar(counts), soundCounts);
        // The same triggers and indexes, by name and body, as the upgrade made them.
        EXPECT_EQ(scalar(schema), soundSchema);
    }
}

namespace {

// As an outside SQLite tool copies a table: into a new one made from its rows (no key, no
// collation, no index), dropped and the copy renamed over it; the triggers that name it keep
// their text.
void copyWithoutKey(db::Connection& c, const QString& table)
{
    c.execute(QStringLiteral("pragma legacy_alter_table=1"));
    db::Transaction tx(c);
    db::Query q(c);
    q.execute(QStringLiteral("create table %1_copy as select * from %1").arg(table));
    q.execute(QStringLiteral("drop table %1").arg(table));
    q.execute(QStringLiteral("alter table %1_copy rename to %1").arg(table));
    tx.commit();
}

const QStringList CodeTables = {QStringLiteral("xt_codeshape"), QStringLiteral("xt_codetail"),
                                QStringLiteral("xt_codeodd"), QStringLiteral("xt_codemark")};

} // namespace

// The triggers behind the numbering insert into the code tables on their keys. Tables an
// outside tool copied without them are made again with their keys at the next start, by
// 修复数据库 and 压缩数据库, and when they come back in a restored backup; from then on
// receipts are saved and deleted, the marks of deleted numbers kept.
TEST_F(StaleCodeCounts, CodeTablesCopiedWithoutTheirKeysAreMadeAgain)
{
    const struct
    {
        const char* name;
        Then then;
    } rows[] = {{"then a start", Then::Start},
                {"while running, then 修复数据库", Then::Repair},
                {"while running, then 压缩数据库", Then::Compact},
                {"in a backup, restored", Then::Restore}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startAgainOnTheShippedFile();
        setReceiptRule(QStringLiteral("x"), QStringLiteral("自定义"), true);
        for (const char* code : {"x0001", "x0002", "x0003"})
            ASSERT_EQ(save().toStdString(), code);
        conn().execute(QStringLiteral("delete from ss_sale where billcode='x0003'"));

        outsideToolThen(row.then, [](db::Connection& c) {
            for (const QString& table : CodeTables)
                copyWithoutKey(c, table);
        });
        if (HasFatalFailure())
            return;
        for (const QString& table : CodeTables)
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from pragma_index_list('%1') where origin='pk'").arg(table)),
                      QStringLiteral("1"))
                << table.toStdString();
        EXPECT_EQ(save().toStdString(), "x0004");
        {
            db::Transaction tx(conn());
            EXPECT_NO_THROW(conn().execute(QStringLiteral("delete from ss_sale where billcode='x0004'")));
            tx.commit();
        }
        EXPECT_EQ(save().toStdString(), "x0005");
        EXPECT_TRUE(CodeCountsSound(conn()));
        EXPECT_EQ(storedTwice(), QStringList());
    }
}

// Marks a table without its key held twice for one head and kind (in the case of the table
// name too, as the key compares it) are made one: the highest, as the triggers raise a mark,
// by the number of the code for kind 2 and as text for the others.
TEST_F(StaleCodeCounts, MarksHeldTwiceKeepTheHighestOnceTheKeyIsBack)
{
    copyWithoutKey(conn(), QStringLiteral("xt_codemark"));
    conn().execute(QStringLiteral("delete from xt_codemark"));
    conn().execute(QStringLiteral(
        "insert into xt_codemark(tablename,head,kind,code) values('ss_sale','x',0,'x0005'),('ss_sale','x',0,'x0009'),"
        "('SS_SALE','x',0,'x0007'),('ss_sale','x',1,'x0009'),('ss_sale','x',1,'x0003'),('ss_sale','x',2,'x9A3'),"
        "('ss_sale','x',2,'x1A10'),('ss_sale','y',0,'y0001'),('aa_goods','x',0,'x0002')"));

    EXPECT_TRUE(MendCodeCounts(conn()));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(lower(tablename)||' '||head||' '||kind||' '||code,', ') from "
                                    "(select * from xt_codemark order by lower(tablename),head,kind)"))
                  .toStdString(),
              "aa_goods x 0 x0002, ss_sale x 0 x0009, ss_sale x 1 x0009, ss_sale x 2 x1A10, ss_sale y 0 y0001");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pragma_index_list('xt_codemark') where origin='pk'")),
              QStringLiteral("1"));
    EXPECT_TRUE(CodeCountsSound(conn()));
}

// An outside tool may write with the triggers switched off. A receipt it adds lies above the
// highest row the triggers saw: the next start counts the codes afresh, and the running
// sequence goes on after it.
TEST_F(StaleCodeCounts, AReceiptWrittenWithTheTriggersOffIsCountedAtTheNextStart)
{
    setReceiptRule(QStringLiteral("x"), QStringLiteral("自定义"), false);
    for (const char* code : {"x0001", "x0002"})
        ASSERT_EQ(save().toStdString(), code);
    DisconnectDatabase();
    {
        db::Connection outside;
        outside.open(DatabasePath());
        ASSERT_EQ(sqlite3_db_config(outside.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr), SQLITE_OK);
        outside.execute(QStringLiteral("insert into ss_sale(saleid,billcode,billdate,companyname,totalamt) "
                                       "values((select max(saleid)+1 from ss_sale),'x0041','2026-11-20','王五',100)"));
    }
    ConnectDatabase();
    EXPECT_TRUE(CodeCountsSound(conn()));
    EXPECT_EQ(save().toStdString(), "x0042");
}
