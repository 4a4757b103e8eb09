/*
 * Tests the administrator's database commands (clearing, backup, restore, compaction and repair),
 * each run through the main window with its prompts expected in order. The Maintenance fixture
 * seeds a company, a message, a log row and a changed column setting together with their key
 * counters. It installs FailingFiles as the file steps, so single cases can make a copy or a
 * rename fail with EIO. KillingFiles replaces the steps in a forked child to stop a restore before
 * a chosen step, and the parent then checks what start-up makes of what is left. rowsOf compares
 * whole databases by the row count of each table.
 */
#include "../ui/ShellTestSupport.h"

#include "core/BillCode.h"
#include "core/DatabaseChecks.h"
#include "core/DatabaseFaults.h"
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/shell/DailyBackup.h"
#include "core/shell/DatabaseMaintenance.h"
#include "core/ui/DatabaseMaintenanceCommands.h"
#include "core/ui/TForm_Main.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/FileSteps.h"
#include "receipts/entry/ReceiptWriter.h"
#include "support/DatabaseDamage.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Real file steps, except the one a test makes fail as a failing disk does.
class FailingFiles : public sys::FileSteps
{
public:
    // Each flag stays set until the test clears it, so it affects every later copy or rename, not
    // just the next one.
    bool failCopy = false;
    bool failRename = false;
    int copy(const QString& from, const QString& to, Target target) override
    {
        return failCopy ? EIO : sys::FileSteps::copy(from, to, target);
    }
    int rename(const QString& from, const QString& to) override
    {
        return failRename ? EIO : sys::FileSteps::rename(from, to);
    }
};

// Ends the process at file step number `killAt` (0 the first), as a power cut or a killed
// process stops a restore between two steps.
class KillingFiles : public sys::FileSteps
{
public:
    // The exit status the parent reads to tell a killed child from one that finished the restore
    // and left with 0.
    static constexpr int Killed = 3;
    // killAt counts copy, rename and remove steps together, from 0.
    explicit KillingFiles(int killAt) : m_killAt(killAt) {}
    int copy(const QString& from, const QString& to, Target target) override
    {
        // The counter advances before the real step runs, so the kill falls just before the step
        // numbered killAt and that step never happens.
        step();
        return sys::FileSteps::copy(from, to, target);
    }
    int rename(const QString& from, const QString& to) override
    {
        step();
        return sys::FileSteps::rename(from, to);
    }
    int remove(const QString& path) override
    {
        step();
        return sys::FileSteps::remove(path);
    }

private:
    void step()
    {
        // The post-increment compares the number of the step about to run. _exit skips destructors
        // and atexit handlers, as a sudden stop would, leaving files as they are.
        if (m_steps++ == m_killAt)
            _exit(Killed);
    }
    int m_killAt;
    int m_steps = 0;
};

const QString OkCancelAnswer = QString();
const QString RestoreQuestion = QStringLiteral(
    "只能用于同一个版本的数据恢复，不同版本的数据不能恢复\n\n★★特别提醒：该功能不可用于数据升级★★\n\n"
    "数据更新将会覆盖现有所有数据，确定继续吗？");

class Maintenance : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The schema is brought up to date and an administrator logged in before any seeding. The
        // refusal test shows that the commands turn away other users.
        RunSchemaUpgrade();
        loginAsAdministrator();
        files = std::make_shared<FailingFiles>();
        // Set before the main window is made, so every file step of the commands goes through
        // files.
        sys::setFileSteps(files);
        exec(QStringLiteral("insert into aa_company(companyid,tablecode,name) values(1,'XY0001','王五')"));
        // Each seeded table gets its xt_tablekey counter, so the clear test can check which
        // counters survive.
        exec(QStringLiteral("insert into xt_tablekey(tablename,maxkey) values('aa_company',1)"));
        exec(QStringLiteral("insert into sm_sms(smsid,content,billstate) values(1,'你好',1)"));
        exec(QStringLiteral("insert into xt_tablekey(tablename,maxkey) values('sm_sms',1)"));
        exec(QStringLiteral("insert into xt_log(logid,opname,opcontent) values(7,'admin','【新增】单据')"));
        // A changed caption, width and order that clearing is expected to put back to 编号, 90 and
        // 1.
        exec(QStringLiteral("update g_config set colcaption='改名',colwidth=5,colno=9 where recid=2"));
        main = std::make_unique<TForm_Main>();
    }
    void TearDown() override
    {
        main.reset();
        sys::setFileSteps(nullptr);
        ShellTest::TearDown();
    }
    void exec(const QString& sql) { ShareDM1->ShareConn.execute(sql); }
    // The live database in the test folder. The backup and restore tests compare its bytes before
    // and after.
    QString db() const { return folder.file(QStringLiteral("velmodata18.0.mdb")); }
    // Row counts of every table of a database file.
    static QMap<QString, int> rowsOf(db::Connection& c)
    {
        db::Query tables(c);
        // Only tables are listed, not views, indexes or triggers, and ordering by name makes two
        // maps directly comparable.
        tables.open(QStringLiteral("select name from sqlite_master where type='table' order by name"));
        QMap<QString, int> counts;
        for (; !tables.eof(); tables.next()) {
            db::Query q(c);
            const QString name = tables.asString(QStringLiteral("name"));
            // Each name is put in double quotes, so non-ASCII names such as the repair test's
            // 粘贴错误1 can still be counted.
            q.open(QStringLiteral("select count(*) as n from \"") + name + QLatin1Char('"'));
            // QMap keeps the names sorted, so comparing two maps compares them table by table.
            counts.insert(name, q.asInt(QStringLiteral("n")));
        }
        return counts;
    }
    static QMap<QString, int> rowsOf(const QString& path)
    {
        db::Connection c;
        c.open(path);
        return rowsOf(c);
    }
    // Ok is the confirming answer; a test passes Cancel to decline.
    void expectQuestion(const QString& text, sys::PromptButton answer = sys::Ok) { prompts->expect(text, answer); }
    // A simple receipt saved as the cashier saves it, numbered by rule 4.
    static receipts::SaveOutcome saveReceipt()
    {
        receipts::ReceiptDraft draft;
        draft.kind = receipts::ReceiptDraft::Kind::Simple;
        draft.header.billDate = QDate(2017, 4, 12);
        draft.header.companyName = QStringLiteral("王五");
        draft.header.total = QStringLiteral("100");
        draft.simpleItemName = QStringLiteral("学费");
        // Each call saves a new receipt that takes the next rule 4 code. The numbering tests use
        // this to move the SJ counter forward.
        return receipts::SaveReceipt(draft);
    }

    std::shared_ptr<FailingFiles> files;
    std::unique_ptr<TForm_Main> main;
};

TEST_F(Maintenance, ClearEmptiesTheBusinessTablesAndLogsOnce)
{
    expectQuestion(QStringLiteral("清空数据后将不能恢复，请谨慎操作，确定继续吗？"));
    prompts->expect(QStringLiteral("清空数据成功！"));
    // After Ok the command clears and reports success. The checks below tell which tables were
    // emptied and which were kept.
    ClearDatabaseCommand(*main);
    EXPECT_EQ(countRows(QStringLiteral("aa_company")), 0);
    // The staff and message tables keep their rows; only business tables such as aa_company are
    // emptied.
    EXPECT_EQ(countRows(QStringLiteral("aa_staff")), 1);
    EXPECT_EQ(countRows(QStringLiteral("sm_sms")), 1);
    db::Query q(ShareDM1->ShareConn);
    q.open(QStringLiteral("select * from xt_log"));
    // The seeded log row 7 is gone. Exactly one entry remains, the clear's own, numbered afresh
    // from 1 with no bill.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.asInt(QStringLiteral("logid")), 1);
    EXPECT_EQ(q.asString(QStringLiteral("opcontent")), QStringLiteral("清空数据"));
    EXPECT_EQ(q.asString(QStringLiteral("billcode")), QString());
    EXPECT_EQ(q.asInt(QStringLiteral("billid")), -1);
    EXPECT_EQ(q.asInt(QStringLiteral("logflag")), 0);
    // The counters of the kept tables stay, so kept rows never see their keys again.
    q.open(QStringLiteral("select tablename from xt_tablekey order by tablename"));
    // aa_company's counter is dropped together with its rows, while the counters of the kept
    // tables and of xt_log remain.
    QStringList keys;
    for (; !q.eof(); q.next())
        keys << q.asString(QStringLiteral("tablename"));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("aa_staff"), QStringLiteral("sm_sms"), QStringLiteral("xt_log")}));
    q.open(QStringLiteral("select * from g_config where recid=2"));
    // The column settings changed in SetUp are back at their expected values.
    EXPECT_EQ(q.asString(QStringLiteral("colcaption")), QStringLiteral("编号"));
    EXPECT_EQ(q.asInt(QStringLiteral("colwidth")), 90);
    EXPECT_EQ(q.asInt(QStringLiteral("colno")), 1);
}

TEST_F(Maintenance, ClearStartsNumberingAgainButStaffCodesStayTaken)
{
    // A receipt that was inserted and then deleted still moved the SJ counter on, so before the
    // clear the next code is 0010.
    exec(QStringLiteral("insert into ss_sale(saleid,billcode) values(1,'SJ201704120009')"));
    exec(QStringLiteral("delete from ss_sale"));
    // In the same way, a staff member 9 who was added and then deleted moves staff numbering past
    // 009.
    exec(QStringLiteral("insert into aa_staff(staffid,tablecode,name) values(9,'YG009','赵六')"));
    exec(QStringLiteral("delete from aa_staff where staffid=9"));
    ASSERT_EQ(NextBillCode(4), QStringLiteral("SJ201704120010"));
    ASSERT_EQ(NextBillCode(2), QStringLiteral("XY0002"));

    expectQuestion(QStringLiteral("清空数据后将不能恢复，请谨慎操作，确定继续吗？"));
    prompts->expect(QStringLiteral("清空数据成功！"));
    ClearDatabaseCommand(*main);
    // After the clear the receipt and company codes start at 0001 again. The staff codes under
    // rule 3 go on from 010, because the staff table and its counter are kept.
    EXPECT_EQ(NextBillCode(4), QStringLiteral("SJ201704120001"));
    EXPECT_EQ(NextBillCode(2), QStringLiteral("XY0001"));
    EXPECT_EQ(NextBillCode(3), QStringLiteral("YG010"));
}

TEST_F(Maintenance, CancelledOrRefusedCommandsChangeNothing)
{
    // Cancel at the question stops the clear without any further message.
    expectQuestion(QStringLiteral("清空数据后将不能恢复，请谨慎操作，确定继续吗？"), sys::Cancel);
    ClearDatabaseCommand(*main);
    EXPECT_EQ(countRows(QStringLiteral("aa_company")), 1);

    // A user without administrator rights. Each of the four commands answers with the same refusal
    // instead of its own question, and changes nothing.
    loginAs(QStringLiteral("收款员"), QStringLiteral("收款人,会计"));
    for (auto command : {&ClearDatabaseCommand, &BackupDatabaseCommand, &RestoreDatabaseCommand, &RepairDatabaseCommand}) {
        prompts->expect(QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请在基础数据->员工目录->员工资料中增加管理员权限！"));
        command(*main);
    }
    EXPECT_EQ(countRows(QStringLiteral("aa_company")), 1);
    // Compaction is not in the refused list: this user may still run it, and it succeeds.
    prompts->expect(QStringLiteral("压缩成功！"));
    CompactDatabaseCommand(*main);
}

TEST_F(Maintenance, BackupIsASoundCopyOfTheLiveFile)
{
    const QString target = folder.file(QStringLiteral("2017-04-12_data.bak"));
    prompts->expectSaveFile(target);
    prompts->expect(QStringLiteral("备份成功！"));
    BackupDatabaseCommand(*main);
    // An empty problem text means the copy opens as a sound database.
    EXPECT_EQ(DatabaseFileProblem(target), QString());
    // The copy has the same tables, with the same row counts, as the live connection.
    EXPECT_EQ(rowsOf(target), rowsOf(ShareDM1->ShareConn));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    // The name proposed in the save dialog is the date followed by _data.bak.
    EXPECT_EQ(ProposedBackupName(QDate(2017, 4, 12)), QStringLiteral("2017-04-12_data.bak"));

    // Cancelling the dialog does nothing.
    prompts->expectSaveFile(QString());
    // An empty path from the save dialog ends the command with no further prompt.
    BackupDatabaseCommand(*main);
}

TEST_F(Maintenance, AFailedBackupKeepsTheEarlierFileAndSaysSo)
{
    const QString target = folder.file(QStringLiteral("old.bak"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier backup");
    }
    // The rename onto the target fails with EIO, so the earlier file at the target must survive
    // unchanged.
    files->failRename = true;
    prompts->expectSaveFile(target);
    // EIO is reported with its own reason text.
    prompts->expect(QStringLiteral("备份失败！\n原因：磁盘读写出错"));
    BackupDatabaseCommand(*main);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier backup"));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    // The live connection stays open after the failed backup.
    EXPECT_TRUE(ShareDM1->ShareConn.isOpen());
}

TEST_F(Maintenance, BackupOntoTheLiveFileIsRefusedWhateverTheSpelling)
{
    // Three symlinks reach the live file under other spellings: one points to the file, one to its
    // folder and one to its journal name.
    QFile::link(db(), folder.file(QStringLiteral("link.bak")));
    QFile::link(folder.path(), folder.file(QStringLiteral("alias")));
    // SQLite takes a file of these names for its own and deletes it at the next open.
    QFile::link(db() + QStringLiteral("-journal"), folder.file(QStringLiteral("journal-link.bak")));
    // Print exists so that Print/.. resolves back to the test folder.
    QDir(folder.path()).mkdir(QStringLiteral("Print"));
    const QString refused = QStringLiteral("不能备份到正在使用的数据库文件上，请另选备份文件的位置或名称！");
    const QByteArray before = testing_support::readBytes(db());
    // Each path names the live file or one of SQLite's side files (-journal, -wal, -shm), spelled
    // with ./, with ../, through a symlink or through an aliased folder.
    for (const QString& target :
         {db(), folder.path() + QStringLiteral("/./velmodata18.0.mdb"),
          folder.path() + QStringLiteral("/Print/../velmodata18.0.mdb"), folder.file(QStringLiteral("link.bak")),
          folder.file(QStringLiteral("alias/velmodata18.0.mdb")), db() + QStringLiteral("-journal"),
          db() + QStringLiteral("-wal"), db() + QStringLiteral("-shm"),
          folder.file(QStringLiteral("alias/velmodata18.0.mdb-wal")),
          folder.path() + QStringLiteral("/Print/../velmodata18.0.mdb-shm"),
          folder.file(QStringLiteral("journal-link.bak"))}) {
        SCOPED_TRACE(target.toStdString());
        prompts->expectSaveFile(target);
        prompts->expect(refused);
        BackupDatabaseCommand(*main);
        // BackupDatabase itself answers LiveFile for the same target, not only the command.
        EXPECT_EQ(BackupDatabase(ShareDM1->ShareConn, target), BackupOutcome::LiveFile);
        EXPECT_EQ(testing_support::readBytes(db()), before);
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
        // The attempt leaves no side file of the live database behind as a plain file.
        EXPECT_FALSE(QFileInfo(target).isFile() && target.contains(QStringLiteral(".mdb-")));
    }

    // The program goes on with its file: a receipt saved now is in the file on disk.
    const receipts::SaveOutcome saved = saveReceipt();
    ASSERT_TRUE(saved.ok) << saved.detail.toStdString();
    // A separate connection reads the file on disk, so the count shows that the saved row reached
    // the file.
    db::Connection fresh;
    fresh.open(db());
    db::Query q(fresh);
    q.open(QStringLiteral("select count(*) as n from ss_sale where saleid=?"), {saved.saleId});
    EXPECT_EQ(q.asInt(QStringLiteral("n")), 1);
}

// A file with damaged pages passes start and login; it is never passed off as a backup,
// and what the user is told names the damage and the way out.
TEST_F(Maintenance, ADamagedFileIsNeitherBackedUpNorSavedIntoSilently)
{
    // 400 sales, each with 600 hex characters of random data, spread the table over enough pages
    // that 20 of them can be damaged.
    exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<400) "
                        "insert into ss_sale(saleid,billcode,companyname,totalamt,remark) "
                        "select i,'SJ20170411'||substr('0000'||i,-4),'学员'||i,i,hex(randomblob(300)) from n"));
    QDir(folder.path()).mkdir(QStringLiteral("自动备份数据"));
    const QString daily = DailyBackupPath(folder.path(), QDate(2017, 4, 12));
    // An empty text means the daily backup was made while the file was still sound.
    ASSERT_EQ(MakeDailyBackup(ShareDM1->ShareConn, folder.path(), QDate(2017, 4, 12)), QString());
    ASSERT_TRUE(QFile::exists(daily));
    const QByteArray earlier = testing_support::readBytes(daily);
    // The connection is closed while the pages are damaged, then reopened and upgraded as a start
    // would do.
    DisconnectDatabase();
    ASSERT_GE(testing_support::damageTablePages(db(), QStringLiteral("ss_sale"), 20), 20);
    ConnectDatabase();
    RunSchemaUpgrade();

    // A second daily backup on the damaged file is refused with a text saying no backup was made,
    // and the earlier backup stays.
    EXPECT_TRUE(MakeDailyBackup(ShareDM1->ShareConn, folder.path(), QDate(2017, 4, 12))
                    .contains(QStringLiteral("本次退出没有做自动备份")));
    EXPECT_EQ(testing_support::readBytes(daily), earlier);
    EXPECT_FALSE(QFile::exists(daily + QStringLiteral(".part")));

    const QString manual = folder.file(QStringLiteral("2017-04-12_data.bak"));
    prompts->expectSaveFile(manual);
    // The manual backup shows the damage text built for 没有备份 with the database path. It creates
    // neither the target nor a .part file.
    prompts->expect(DamagedDatabaseText(QStringLiteral("没有备份"), db()));
    BackupDatabaseCommand(*main);
    EXPECT_FALSE(QFile::exists(manual));
    EXPECT_FALSE(QFile::exists(manual + QStringLiteral(".part")));

    const receipts::SaveOutcome saved = saveReceipt();
    // Saving a receipt fails with the damage text, and that text names both the repair and the
    // restore menu paths.
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message, DamagedDatabaseText(QStringLiteral("保存失败"), db()));
    EXPECT_TRUE(saved.message.contains(QStringLiteral("系统 → 修复数据库")));
    EXPECT_TRUE(saved.message.contains(QStringLiteral("系统 → 恢复数据库")));

    // Closing the program tells the same, and the day's earlier backup stays.
    prompts->expect(QStringLiteral("是否确定退出？"), sys::Yes);
    prompts->expect(DamagedDatabaseText(QStringLiteral("本次退出没有做自动备份"), db()));
    main->N31Click();
    EXPECT_EQ(testing_support::readBytes(daily), earlier);

    // The way out it names works: the day's backup restored over the damaged file.
    expectQuestion(RestoreQuestion);
    prompts->expectOpenFile(daily);
    prompts->expectContaining(QStringLiteral("恢复成功！系统将退出，请重新打开系统！"));
    // The restore ends by asking to quit. terminations records one exit with code 0 instead of
    // ending the test process.
    RestoreDatabaseCommand(*main);
    EXPECT_EQ(terminations, QList<int>{0});
    // After the restore the connection holds a sound file with all 400 sales.
    EXPECT_EQ(IntegrityProblems(ShareDM1->ShareConn), QString());
    EXPECT_EQ(countRows(QStringLiteral("ss_sale")), 400);
}

TEST_F(Maintenance, CompactionKeepsTheOldFileAsBakAndReconnects)
{
    const QMap<QString, int> before = rowsOf(ShareDM1->ShareConn);
    prompts->expect(QStringLiteral("压缩成功！"));
    CompactDatabaseCommand(*main);
    EXPECT_TRUE(ShareDM1->ShareConn.isOpen());
    EXPECT_EQ(rowsOf(ShareDM1->ShareConn), before);
    // The old file is kept as bak with the same rows, and the scratch temp.mdb is gone.
    EXPECT_EQ(rowsOf(folder.file(QStringLiteral("bak"))), before);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("temp.mdb"))));

    // A second run first removes what the first left, also a stale temp.mdb.
    exec(QStringLiteral("insert into aa_unit(unitid,name) values(1,'个')"));
    {
        // A stale temp.mdb written by hand must not stop the second run.
        QFile stale(folder.file(QStringLiteral("temp.mdb")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }
    prompts->expect(QStringLiteral("压缩成功！"));
    CompactDatabaseCommand(*main);
    // bak now holds the state from before the second run, which includes the unit added after the
    // first.
    EXPECT_EQ(rowsOf(folder.file(QStringLiteral("bak"))).value(QStringLiteral("aa_unit")), 1);
    EXPECT_EQ(countRows(QStringLiteral("aa_unit")), 1);
}

TEST_F(Maintenance, AFailedCompactionLeavesTheLiveFileUntouched)
{
    const QMap<QString, int> before = rowsOf(ShareDM1->ShareConn);
    // One round fails the copy and the next fails the rename. Both must leave the live file, the
    // connection and the rows as they were.
    for (bool copyFails : {true, false}) {
        files->failCopy = copyFails;
        files->failRename = !copyFails;
        prompts->expect(QStringLiteral("压缩失败！"));
        CompactDatabaseCommand(*main);
        EXPECT_TRUE(ShareDM1->ShareConn.isOpen());
        EXPECT_EQ(rowsOf(ShareDM1->ShareConn), before);
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("temp.mdb"))));
        // An update after each round proves the connection can still write. It changes no row
        // count, so before stays valid.
        exec(QStringLiteral("update aa_company set name='赵六'")); // still writable
    }
}

// The replaced file is kept under the name the message gives, and no receipt number that the
// replaced file handed out (stored or deleted) is handed out again, also when the backup is
// of a layout from before the code marks.
TEST_F(Maintenance, RestoreKeepsTheReplacedFileAndTheNumbersItHandedOut)
{
    const QString older = folder.file(QStringLiteral("older.bak"));
    // older.bak is the shipped database, a layout from before the code marks.
    ASSERT_TRUE(QFile::copy(testing_support::shippedDatabasePath(), older));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(saveReceipt().ok);
    const QString backup = folder.file(QStringLiteral("b.bak"));
    ASSERT_EQ(BackupDatabase(ShareDM1->ShareConn, backup), BackupOutcome::Done);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(saveReceipt().ok);
    // Deleting the last receipt does not free its number: the next code is still 0007.
    exec(QStringLiteral("delete from ss_sale where billcode='SJ201704120006'"));
    ASSERT_EQ(NextBillCode(4), QStringLiteral("SJ201704120007"));

    // A fixed clock fixes the kept file's name at 2017-04-12_093005. The second restore in the
    // same second gets a -2 suffix.
    clock->set(QDateTime(QDate(2017, 4, 12), QTime(9, 30, 5)));
    // Each round restores over the result of the round before, and the file it replaces is kept
    // byte for byte.
    for (const QString& chosen : {backup, older}) {
        SCOPED_TRACE(chosen.toStdString());
        const QByteArray replaced = testing_support::readBytes(db());
        const QString kept = chosen == backup ? folder.file(QStringLiteral("2017-04-12_093005_恢复前_data.bak"))
                                              : folder.file(QStringLiteral("2017-04-12_093005-2_恢复前_data.bak"));
        expectQuestion(RestoreQuestion);
        prompts->expectOpenFile(chosen);
        prompts->expect(QStringLiteral("恢复成功！系统将退出，请重新打开系统！\r\n被替换的数据库已保存为：") + kept);
        RestoreDatabaseCommand(*main);
        EXPECT_EQ(testing_support::readBytes(kept), replaced);
        EXPECT_FALSE(QFile::exists(db() + QStringLiteral(".restore")));
        // The next start upgrades the restored file and numbers on past the replaced one.
        RunSchemaUpgrade();
        // The restored files' own counters stand lower (two receipts in the backup, none in the
        // shipped file), yet the next code stays 0007.
        EXPECT_EQ(NextBillCode(4), QStringLiteral("SJ201704120007"));
    }
    // Each restore asks to quit once, with code 0.
    EXPECT_EQ(terminations, (QList<int>{0, 0}));
    EXPECT_EQ(countRows(QStringLiteral("aa_company")), 0); // the shipped file has no students
    const receipts::SaveOutcome next = saveReceipt();
    ASSERT_TRUE(next.ok);
    // The first receipt saved after both restores takes 0007.
    EXPECT_EQ(next.billCode, QStringLiteral("SJ201704120007"));
}

TEST_F(Maintenance, RestoreRefusesWhatItCannotUse)
{
    // A name that does not exist: nothing happens.
    expectQuestion(RestoreQuestion);
    // A file that does not exist: no prompt follows the question.
    prompts->expectOpenFile(folder.file(QStringLiteral("missing.bak")));
    RestoreDatabaseCommand(*main);

    // Files that start-up would refuse are no backup; a sound backup whose copy or rename
    // fails is a failure of the restore itself. The live file stays as it was, byte for byte.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        EXPECT_TRUE(testing_support::writeBytes(folder.file(name), bytes));
        return folder.file(name);
    };
    auto made = [&](const QString& name, const QStringList& statements) {
        db::Connection c;
        c.open(folder.file(name), db::OpenMode::Create);
        for (const QString& sql : statements)
            c.execute(sql);
        return folder.file(name);
    };
    // Bytes that are not a database, and a file of length zero.
    const QString junk = write(QStringLiteral("junk.bak"), QByteArray(4096, 'x'));
    const QString empty = write(QStringLiteral("empty.bak"), {});
    // Valid SQLite files that have none of this program's tables, or only xt_accountset.
    const QString foreign = made(QStringLiteral("foreign.bak"), {QStringLiteral("create table notes(a integer)")});
    const QString optionsOnly = made(QStringLiteral("options.bak"),
                                     {QStringLiteral("create table xt_accountset(accountsetid integer primary key,"
                                                     "cfgkey varchar(50),cfgvalues varchar(50))")});
    const QString backup = folder.file(QStringLiteral("b.bak"));
    ASSERT_EQ(BackupDatabase(ShareDM1->ShareConn, backup), BackupOutcome::Done);
    const QByteArray whole = testing_support::readBytes(backup);
    // Half of a sound backup.
    const QString truncated = write(QStringLiteral("truncated.bak"), whole.left(whole.size() / 2));
    const QString newer = folder.file(QStringLiteral("newer.bak"));
    ASSERT_TRUE(QFile::copy(backup, newer));
    {
        db::Connection c;
        c.open(newer);
        // A user_version one above SchemaVersion and an extra column make this look like a file
        // from a newer program.
        c.execute(QStringLiteral("pragma user_version=%1").arg(SchemaVersion + 1));
        c.execute(QStringLiteral("alter table ss_sale add column refundof integer"));
    }
    const QString damaged = folder.file(QStringLiteral("damaged.bak"));
    ASSERT_TRUE(QFile::copy(backup, damaged));
    // At least one damaged page in g_config.
    ASSERT_GT(testing_support::damageTablePages(damaged, QStringLiteral("g_config"), 1), 0);
    const QString noLog = folder.file(QStringLiteral("nolog.bak"));
    ASSERT_TRUE(QFile::copy(backup, noLog));
    {
        db::Connection c;
        c.open(noLog);
        c.execute(QStringLiteral("drop table xt_log"));
    }
    // A unit added after all the backups, so a restore that slipped through would show as a count
    // of 0 below.
    exec(QStringLiteral("insert into aa_unit(unitid,name) values(1,'个')"));

    // Every refusal says why.
    auto refused = [](const QString& reason) {
        return QStringLiteral("所选文件不是有效的备份文件！\r\n原因：") + reason + QStringLiteral("。");
    };
    const QString failed = QStringLiteral("恢复过程中出现异常！请退出系统再试一次。");
    struct Case
    {
        QString chosen;
        bool failCopy;
        bool failRename;
        QString message;
    };
    for (const Case& c :
         {Case{junk, false, false, refused(QStringLiteral("文件不是数据库文件"))},
          Case{empty, false, false, refused(QStringLiteral("文件是空的"))},
          Case{foreign, false, false, refused(QStringLiteral("文件中没有本软件的数据表"))},
          Case{optionsOnly, false, false,
               refused(QStringLiteral("文件中缺少本软件的数据表 ss_sale、ss_saledetail、aa_company、aa_stuclass、aa_unit、"
                                      "aa_chargetype、aa_remark、aa_goods、aa_goodstype、aa_staff、pr_printcfg、xt_tablekey、"
                                      "xt_log、xt_billconfig、xt_userinfo、xt_userloginpwd、g_config"))},
          Case{noLog, false, false, refused(QStringLiteral("文件中缺少本软件的数据表 xt_log"))},
          Case{truncated, false, false, refused(QStringLiteral("文件已损坏或不完整"))},
          Case{newer, false, false,
               refused(QStringLiteral("备份文件来自更新版本的软件（版本 %1），本软件只认 %2 及以下版本")
                           .arg(SchemaVersion + 1)
                           .arg(SchemaVersion))},
          Case{damaged, false, false, refused(QStringLiteral("文件已损坏或不完整"))},
          Case{backup, true, false, failed}, Case{backup, false, true, failed}}) {
        SCOPED_TRACE(c.chosen.toStdString());
        const QByteArray live = testing_support::readBytes(db());
        const QByteArray chosen = testing_support::readBytes(c.chosen);
        files->failCopy = c.failCopy;
        files->failRename = c.failRename;
        expectQuestion(RestoreQuestion);
        prompts->expectOpenFile(c.chosen);
        prompts->expect(c.message);
        RestoreDatabaseCommand(*main);
        EXPECT_TRUE(ShareDM1->ShareConn.isOpen());
        EXPECT_EQ(testing_support::readBytes(db()), live);
        // The check only reads the chosen file and never changes it.
        EXPECT_EQ(testing_support::readBytes(c.chosen), chosen);
        EXPECT_EQ(countRows(QStringLiteral("aa_unit")), 1);
        EXPECT_FALSE(QFile::exists(db() + QStringLiteral(".restore")));
        // No kept copy named 恢复前 exists, because nothing was replaced.
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*恢复前*")}).isEmpty());
    }
    EXPECT_TRUE(terminations.isEmpty());
}

// A file that lacks a column the program uses, even after the upgrade steps, is refused by
// the restore (the live file untouched) and by start-up; one that lacks only what the
// upgrade adds is taken.
TEST_F(Maintenance, RestoreAndStartUpRefuseAFileLackingAColumnOfTheProgram)
{
    const QString backup = folder.file(QStringLiteral("b.bak"));
    ASSERT_EQ(BackupDatabase(ShareDM1->ShareConn, backup), BackupOutcome::Done);
    auto lacking = [&](const QString& column) {
        const QString path = folder.file(QStringLiteral("no_%1.bak").arg(column));
        EXPECT_TRUE(QFile::copy(backup, path));
        db::Connection c;
        c.open(path);
        // Dropping a column leaves a file that passes the soundness check and is not newer, so
        // only the column check can refuse it.
        c.execute(QStringLiteral("alter table ss_sale drop column ") + column);
        EXPECT_EQ(SoundDatabaseProblem(c), QString());
        EXPECT_FALSE(IsNewerSchema(c));
        return path;
    };
    const QString noTotal = lacking(QStringLiteral("totalamt"));
    const QString noBillType = lacking(QStringLiteral("billtype"));
    // totalamt is a column the program uses, so it is refused. billtype is one the upgrade adds
    // back, so that file is taken.
    const QString refusal = QStringLiteral("所选文件不是有效的备份文件！\r\n原因：数据表 ss_sale 缺少本软件要用的列 totalamt。");

    const QByteArray live = testing_support::readBytes(db());
    expectQuestion(RestoreQuestion);
    prompts->expectOpenFile(noTotal);
    prompts->expect(refusal);
    RestoreDatabaseCommand(*main);
    EXPECT_EQ(testing_support::readBytes(db()), live);
    EXPECT_TRUE(terminations.isEmpty());
    // Called directly with no prompts, the restore takes the file that lacks only billtype.
    EXPECT_EQ(RestoreDatabase(ShareDM1->ShareConn, noBillType).outcome, RestoreOutcome::Restored);

    // The window and the connection are released before the live file is replaced with the file
    // lacking totalamt.
    main.reset();
    DisconnectDatabase();
    ASSERT_TRUE(QFile::remove(db()));
    ASSERT_TRUE(QFile::copy(noTotal, db()));
    const QByteArray file = testing_support::readBytes(db());
    try {
        // Expected to throw DatabaseFaultError of kind Damaged; reaching the next line fails the
        // test.
        ConnectDatabase();
        ADD_FAILURE() << "start-up took a file without ss_sale.totalamt";
    } catch (const DatabaseFaultError& e) {
        EXPECT_EQ(e.fault(), DatabaseFault::Damaged);
        EXPECT_TRUE(e.message().contains(QStringLiteral("数据表 ss_sale 缺少本软件要用的列 totalamt"))) << e.what();
    }
    // After the refusal no shared data module is left, and the file on disk is unchanged.
    EXPECT_EQ(ShareDM1, nullptr);
    EXPECT_EQ(testing_support::readBytes(db()), file);
}

// What a restore killed midway leaves (its scratch copy, that copy's journal, the copy of the
// replaced file) never blocks the next restore of a sound backup, and nothing claims to hold
// the file "before a restore" when none took place.
TEST_F(Maintenance, LeftoversOfAKilledRestoreNeverBlockTheNextOne)
{
    const QString backup = folder.file(QStringLiteral("b.bak"));
    ASSERT_EQ(BackupDatabase(ShareDM1->ShareConn, backup), BackupOutcome::Done);
    exec(QStringLiteral("insert into aa_unit(unitid,name) values(1,'个')"));
    main.reset();
    DisconnectDatabase();
    // old is the live file with one unit, while the backup has none, so unitsIn tells which of the
    // two is in place.
    const QByteArray old = testing_support::readBytes(db());
    const QString scratch = db() + QStringLiteral(".restore");
    auto leftovers = [&] {
        return QDir(folder.path()).entryList({QStringLiteral("*.restore*"), QStringLiteral("*恢复前*")}, QDir::Files);
    };
    auto unitsIn = [&](const QString& path) {
        // Read on a copy: a journal left beside the file must not be applied here.
        testing_support::TempFolder trial;
        const QString copy = trial.file(QStringLiteral("t.mdb"));
        if (!QFile::copy(path, copy))
            return -1;
        db::Connection c;
        c.open(copy);
        if (!SoundDatabaseProblem(c).isEmpty())
            return -2;
        db::Query q(c);
        q.open(QStringLiteral("select count(*) as n from aa_unit"));
        return q.asInt(QStringLiteral("n"));
    };
    auto restoreAgain = [&](int keptBefore) {
        ConnectDatabase();
        // An ASSERT inside a lambda returns only from the lambda, and the failure is still
        // recorded.
        ASSERT_EQ(RestoreDatabase(ShareDM1->ShareConn, backup).outcome, RestoreOutcome::Restored);
        EXPECT_EQ(unitsIn(db()), 0);
        const QStringList left = leftovers();
        // keptBefore files were left before this call, plus the one this restore keeps. Every file
        // left must be a kept copy, not a scratch file.
        EXPECT_EQ(left.size(), keptBefore + 1) << left.join(QLatin1Char(' ')).toStdString();
        for (const QString& name : left)
            EXPECT_TRUE(name.endsWith(QStringLiteral("_恢复前_data.bak"))) << name.toStdString();
        DisconnectDatabase();
        // The folder is put back for the next case: leftovers removed and the old file written
        // again.
        for (const QString& name : leftovers())
            QFile::remove(folder.file(name));
        ASSERT_TRUE(testing_support::writeBytes(db(), old));
    };

    // Leftover states built directly: a cut scratch copy; the journal of a killed check of
    // another scratch copy (SQLite would apply it to the next one); a copy of the live file
    // made by a restore that never replaced it.
    {
        SCOPED_TRACE("a cut scratch copy");
        ASSERT_TRUE(testing_support::writeBytes(scratch, testing_support::readBytes(backup).left(8192)));
        restoreAgain(0);
    }
    {
        SCOPED_TRACE("the scratch copy's journal");
        const QString other = testing_support::copyShippedDatabase(folder, QStringLiteral("other.mdb"));
        ASSERT_TRUE(testing_support::leaveHotJournal(
            other, {QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<3000) "
                                   "insert into aa_unit(unitid,name) select i,hex(randomblob(50)) from n")}));
        // Renamed so it sits where the scratch copy's journal goes. The other database is then
        // removed, so only the journal remains.
        ASSERT_TRUE(QFile::rename(other + QStringLiteral("-journal"), scratch + QStringLiteral("-journal")));
        QFile::remove(other);
        restoreAgain(0);
    }
    {
        SCOPED_TRACE("a copy of the live file that was never replaced");
        ASSERT_TRUE(QFile::copy(backup, scratch));
        // A kept-copy name with an earlier time. restoreAgain(0) expects it gone afterwards,
        // leaving only the new restore's kept copy.
        ASSERT_TRUE(QFile::copy(db(), folder.file(QStringLiteral("2017-04-12_085959_恢复前_data.bak"))));
        restoreAgain(0);
    }

    // A restore killed before each of its file steps in turn, and one that runs to its end.
    for (int killAt = 0;; ++killAt) {
        SCOPED_TRACE(killAt);
        ASSERT_LT(killAt, 30);
        // The restore runs in a child so that _exit ends only the child, and the parent sees the
        // files exactly as they were left.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sys::setFileSteps(std::make_shared<KillingFiles>(killAt));
            db::Connection c;
            c.open(db());
            RestoreDatabase(c, backup);
            // Reached only when every file step ran.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const bool killed = WEXITSTATUS(status) == KillingFiles::Killed;
        // The live file is whole: the old one, or the backup in its place.
        const bool replaced = testing_support::readBytes(db()) != old;
        EXPECT_EQ(unitsIn(db()), replaced ? 0 : 1);
        // Start-up settles what is left: a copy named "before the restore" only when the
        // file was replaced, and holding the replaced file.
        const bool keptUnnamed = QFile::exists(db() + QStringLiteral(".restore-kept"));
        const QString notice = ConnectDatabase();
        DisconnectDatabase();
        const QStringList left = leftovers();
        // Exactly one kept file when the live file was replaced, and it holds the old bytes; none
        // otherwise.
        ASSERT_EQ(left.size(), replaced ? 1 : 0) << left.join(QLatin1Char(' ')).toStdString();
        if (replaced) {
            EXPECT_EQ(testing_support::readBytes(folder.file(left.first())), old);
        }
        // The user learns where the replaced file lies when the restore could not say it.
        EXPECT_EQ(notice.contains(QStringLiteral("_恢复前_data.bak")), replaced && keptUnnamed) << notice.toStdString();
        restoreAgain(replaced ? 1 : 0);
        if (!killed)
            break;
    }
}

TEST_F(Maintenance, RepairCopiesEveryUserTableButThePasteErrors)
{
    // A user table with the paste-error name, which the repair must not copy.
    exec(QStringLiteral("create table \"粘贴错误1\" (a integer)"));
    exec(QStringLiteral("insert into \"粘贴错误1\" values(1)"));
    // Touching this table would fail the repair.
    exec(QStringLiteral("create trigger untouchable before delete on \"粘贴错误1\" begin select raise(abort,'touched'); end"));
    const QMap<QString, int> before = rowsOf(ShareDM1->ShareConn);
    expectQuestion(QStringLiteral("确定要修复数据库吗？"));
    prompts->expect(QStringLiteral("修复成功！"));
    RepairDatabaseCommand(*main);
    EXPECT_EQ(rowsOf(ShareDM1->ShareConn), before);
    // The repair also keeps a file named bak beside the database.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("bak"))));
    EXPECT_EQ(IntegrityProblems(ShareDM1->ShareConn), QString());
}

TEST_F(Maintenance, AFailedRepairRollsBackAndWritesTheErrorLog)
{
    exec(QStringLiteral("insert into aa_unit(unitid,name) values(1,'个')"));
    // Any delete from aa_unit aborts, so the repair fails partway and must roll back.
    exec(QStringLiteral("create trigger stuck before delete on aa_unit begin select raise(abort,'表被锁定'); end"));
    const QMap<QString, int> before = rowsOf(ShareDM1->ShareConn);
    expectQuestion(QStringLiteral("确定要修复数据库吗？"));
    prompts->expect(QStringLiteral("修复失败！"));
    RepairDatabaseCommand(*main);
    EXPECT_EQ(rowsOf(ShareDM1->ShareConn), before); // no tmp_ table left, every row back
    // No transaction is left open after the failure.
    EXPECT_FALSE(ShareDM1->ShareConn.inTransaction());
    QFile log(folder.file(QStringLiteral("ErrorLog/2017-04-12.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // mid(2) skips the first two bytes. The rest is read as UTF-16 in two-byte units.
    const QByteArray bytes = log.readAll().mid(2);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // The entry starts with a bracketed timestamp, then error code 10001 and the message label,
    // separated by tabs.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[2017-04-12 09:00:00]\t错误代码：10001\t错误信息："))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("表被锁定")));
    // Each entry ends with CRLF.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

} // namespace
