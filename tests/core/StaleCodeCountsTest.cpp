#include "CoreFixture.h"
#include "core/SchemaUpgrade.h"
#include "core/shell/DatabaseMaintenance.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "receipts/entry/ReceiptWriter.h"

#include <QFile>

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
// backup is still above every number the replaced file held, as it would have been there.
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
        DisconnectDatabase();
        testing_support::copyShippedDatabase(folder);
        ConnectDatabase();
        RunSchemaUpgrade();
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
        EXPECT_EQ(next.toStdString(), "x110001");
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
    EXPECT_EQ(save().toStdString(), "x110001");
    EXPECT_EQ(storedTwice(), QStringList());
}
