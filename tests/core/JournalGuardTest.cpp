#include "core/DatabaseChecks.h"
#include "core/DatabaseFaults.h"
#include "core/JournalGuard.h"
#include "core/JournalRollback.h"
#include "core/RollbackCopies.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/sys/FileSteps.h"
#include "support/DatabaseDamage.h"
#include "support/FullDiskSteps.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

// Receipts %2+1 to %2+%1 with long remarks.
const QString SaveReceipts = QStringLiteral(
    "with recursive n(i) as (select %2+1 union all select i+1 from n where i<%2+%1) "
    "insert into ss_sale(saleid,billcode,companyname,totalamt,remark) "
    "select i,'SJ'||substr('0000'||i,-4),'学员'||i,i*10,hex(randomblob(400)) from n");

QString receiptsOf(db::Connection& c)
{
    db::Query q(c);
    q.open(QStringLiteral("select count(*)||'/'||sum(saleid)||'/'||sum(totalamt) from ss_sale"));
    return q.asString(q.fieldName(0));
}

const QString AllReceipts = QStringLiteral("600/180300/1803000.0");

// A data folder whose database holds 600 receipts, saved a hundred at a time.
class JournalAtStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        State().AppDir = folder.path();
        db = copyShippedDatabase(folder);
        db::Connection c;
        c.open(db);
        for (int saved = 0; saved < 600; saved += 100) {
            if (saved == 300) // a copy made on the way, as a school copies its file to another computer
                QFile::copy(db, folder.file(QStringLiteral("earlier.mdb")));
            c.execute(SaveReceipts.arg(100).arg(saved));
        }
    }
    void TearDown() override
    {
        DisconnectDatabase();
        State().AppDir.clear();
    }
    QString receipts() { return receiptsOf(ShareDM1->ShareConn); }
    QStringList setAside() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("velmodata18.0.mdb-journal.*")}, QDir::Files);
    }

    TempFolder folder;
    ScopedClock clock{QStringLiteral("2017-04-12 09:00:00")};
    QString db;
};

} // namespace

// The journal of a crash of another copy (a fresh installation's file, or a copy made when
// this one held half its receipts) would put that copy's pages into this file and cut it
// back to that copy's size; it is set aside, kept as it was, and the file opens whole.
TEST_F(JournalAtStart, AJournalOfAnotherDatabaseIsSetAsideAndTheFileOpensWhole)
{
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    const QString other = folder.file(QStringLiteral("other/velmodata18.0.mdb"));
    for (const QString& source : {shippedDatabasePath(), folder.file(QStringLiteral("earlier.mdb"))}) {
        SCOPED_TRACE(source.toStdString());
        DisconnectDatabase();
        for (const QString& name : setAside())
            QFile::remove(folder.file(name));
        QFile::remove(other);
        ASSERT_TRUE(QFile::copy(source, other));
        ASSERT_TRUE(leaveHotJournal(other, {SaveReceipts.arg(3000).arg(5000)}));
        const QByteArray journal = readBytes(other + QStringLiteral("-journal"));
        ASSERT_TRUE(writeBytes(db + QStringLiteral("-journal"), journal));
        {
            // What SQLite alone makes of it: receipts lost, or a file it cannot read.
            TempFolder trial;
            ASSERT_TRUE(QFile::copy(db, trial.file(QStringLiteral("t.mdb"))));
            ASSERT_TRUE(QFile::copy(db + QStringLiteral("-journal"), trial.file(QStringLiteral("t.mdb-journal"))));
            QString left;
            try {
                db::Connection c;
                c.open(trial.file(QStringLiteral("t.mdb")));
                left = receiptsOf(c);
            } catch (const db::DbError&) {
            }
            ASSERT_NE(left, AllReceipts);
        }
        const QByteArray file = readBytes(db);

        const QString notice = ConnectDatabase();
        ASSERT_NE(ShareDM1, nullptr);
        EXPECT_EQ(receipts(), AllReceipts);
        EXPECT_EQ(IntegrityProblems(ShareDM1->ShareConn), QString());
        EXPECT_EQ(readBytes(db), file);
        EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
        ASSERT_EQ(setAside(), QStringList{QStringLiteral("velmodata18.0.mdb-journal.2017-04-12_090000")});
        const QString aside = folder.file(setAside().first());
        EXPECT_EQ(readBytes(aside), journal);
        EXPECT_EQ(notice, JournalSetAsideText(aside));
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(aside)));
        EXPECT_TRUE(notice.contains(QStringLiteral("不属于它的未完成修改")));

        // A second leftover in the same second gets a name of its own; the first stays.
        DisconnectDatabase();
        ASSERT_TRUE(writeBytes(db + QStringLiteral("-journal"), journal));
        EXPECT_NE(ConnectDatabase(), QString());
        EXPECT_EQ(setAside().size(), 2);
        EXPECT_EQ(readBytes(aside), journal);
        EXPECT_EQ(receipts(), AllReceipts);
    }
}

// The file's own crash is rolled back as always: the half-done change is gone (the file as
// it was is kept aside first, see below).
TEST_F(JournalAtStart, TheDatabasesOwnHotJournalIsRolledBack)
{
    ASSERT_TRUE(leaveHotJournal(db, {QStringLiteral("delete from ss_sale where saleid<=300"),
                                     QStringLiteral("update ss_sale set totalamt=0"),
                                     SaveReceipts.arg(3000).arg(1000)}));
    EXPECT_TRUE(ConnectDatabase().contains(QStringLiteral("未完成的修改")));
    EXPECT_EQ(receipts(), AllReceipts);
    EXPECT_EQ(IntegrityProblems(ShareDM1->ShareConn), QString());
    EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
    EXPECT_TRUE(setAside().isEmpty());
}

// When neither the file with the journal nor the file alone is sound, start-up says the file
// is damaged and leaves both exactly as they were.
TEST_F(JournalAtStart, ADamagedFileWithAForeignJournalIsReportedAndBothAreKept)
{
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    const QString other = copyShippedDatabase(folder, QStringLiteral("other/velmodata18.0.mdb"));
    ASSERT_TRUE(leaveHotJournal(other, {SaveReceipts.arg(3000).arg(5000)}));
    const QByteArray journal = readBytes(other + QStringLiteral("-journal"));
    ASSERT_GT(damageTablePages(db, QStringLiteral("ss_sale"), 20), 0);
    ASSERT_TRUE(writeBytes(db + QStringLiteral("-journal"), journal));
    const QByteArray file = readBytes(db);

    try {
        ConnectDatabase();
        ADD_FAILURE() << "a damaged file was opened";
    } catch (const DatabaseFaultError& e) {
        EXPECT_EQ(e.fault(), DatabaseFault::Damaged);
        EXPECT_EQ(e.message(), DatabaseFaultText(DatabaseFault::Damaged, db));
    }
    EXPECT_EQ(ShareDM1, nullptr);
    EXPECT_EQ(readBytes(db), file);
    EXPECT_EQ(readBytes(db + QStringLiteral("-journal")), journal);
    EXPECT_TRUE(setAside().isEmpty());
}

// While another process holds the file's write lock, a journal beside it is that process's
// business (SQLite would not apply it either): it is neither tried nor moved. Once that
// process is gone, a journal that is not the file's own is set aside as usual.
TEST_F(JournalAtStart, AJournalIsLeftAloneWhileAnotherProcessWritesTheFile)
{
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    const QString other = copyShippedDatabase(folder, QStringLiteral("other/velmodata18.0.mdb"));
    ASSERT_TRUE(leaveHotJournal(other, {SaveReceipts.arg(3000).arg(5000)}));
    const QByteArray journal = readBytes(other + QStringLiteral("-journal"));

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        db::Connection c;
        c.open(db);
        c.execute(QStringLiteral("begin immediate"));
        const char byte = 1;
        (void)!write(ready[1], &byte, 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_TRUE(writeBytes(db + QStringLiteral("-journal"), journal));

    EXPECT_EQ(JournalGuardText(GuardHotJournal(db)), QString());
    EXPECT_EQ(readBytes(db + QStringLiteral("-journal")), journal);
    EXPECT_TRUE(setAside().isEmpty());

    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_NE(ConnectDatabase(), QString());
    EXPECT_EQ(receipts(), AllReceipts);
    EXPECT_EQ(setAside().size(), 1);
}

// What the damaged-file message tells after a crash: a backup copied into place. The crash's
// journal, still beside it, belongs to the file that was replaced.
TEST_F(JournalAtStart, ABackupCopiedOverACrashedFileOpensWithoutTheCrashesJournal)
{
    const QString backup = folder.file(QStringLiteral("2017-04-12_data.bak"));
    {
        db::Connection c;
        c.open(db);
        c.execute(QStringLiteral("vacuum into '%1'").arg(backup));
    }
    ASSERT_TRUE(leaveHotJournal(db, {QStringLiteral("delete from ss_sale where saleid>300"),
                                     SaveReceipts.arg(3000).arg(1000)}));
    ASSERT_TRUE(QFile::remove(db));
    ASSERT_TRUE(QFile::copy(backup, db));

    EXPECT_NE(ConnectDatabase(), QString());
    EXPECT_EQ(receipts(), AllReceipts);
    EXPECT_EQ(IntegrityProblems(ShareDM1->ShareConn), QString());
    EXPECT_EQ(setAside().size(), 1);
}

namespace {

// The system's temporary folder pointed at a folder of the test's own while it lives.
class ScopedTempPath
{
public:
    explicit ScopedTempPath(const QString& path) : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~ScopedTempPath()
    {
        if (m_old.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }

private:
    QByteArray m_old;
};

// The names of everything in the folder, hidden ones included, sorted, one text.
std::string everythingIn(const QString& folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QLatin1Char(' '))
        .toStdString();
}

QString g_liveDatabase;

// Kills the process when SQLite opens a file other than the live database.
int killOnACopy(sqlite3* db, char**, const void*)
{
    const QString opened = QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).canonicalFilePath();
    if (opened != g_liveDatabase)
        raise(SIGKILL);
    return SQLITE_OK;
}

// A start killed inside the journal check: a child process runs the guard and dies the
// moment SQLite opens the check's copy of the file. True when it was killed there.
bool killStartInsideTheCheck(const QString& databasePath)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        g_liveDatabase = QFileInfo(databasePath).canonicalFilePath();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(killOnACopy));
        try {
            GuardHotJournal(databasePath);
        } catch (...) {
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

// Every start after a crash inside a save keeps the file and the journal before the rollback;
// only the three newest pairs stay. A copy without its journal (a start killed between the
// two copies) does not stay behind unnamed, and a start killed while it checks the journal
// leaves nothing, in the data folder or the temporary folder, once the next start has run.
TEST_F(JournalAtStart, CopiesBeforeRollbackStayBoundedAndNoneIsLeftHalfDone)
{
    TempFolder temp;
    const ScopedTempPath tempPath(temp.path());
    ASSERT_TRUE(QFile::copy(db, folder.file(QStringLiteral("2017-04-11_170000_回滚前_data.bak"))));
    ASSERT_TRUE(
        writeBytes(folder.file(QStringLiteral("2017-04-11_170500_回滚前_data.bak.journal")), "a journal alone"));
    const QStringList ownFiles = {QStringLiteral("earlier.mdb"), DatabaseFileName};
    QStringList made;
    for (int crash = 1; crash <= 5; ++crash) {
        SCOPED_TRACE(crash);
        clock.set(QDateTime(QDate(2017, 4, 12), QTime(9, crash)));
        ASSERT_TRUE(leaveHotJournal(db, {QStringLiteral("update ss_sale set totalamt=0"),
                                         SaveReceipts.arg(300).arg(1000 * crash)}));
        const QByteArray file = readBytes(db);
        const QByteArray journal = readBytes(db + QStringLiteral("-journal"));
        if (crash == 2) {
            const std::string before = everythingIn(folder.path()) + " | " + everythingIn(temp.path());
            ASSERT_TRUE(killStartInsideTheCheck(db));
            ASSERT_NE(everythingIn(folder.path()) + " | " + everythingIn(temp.path()), before)
                << "the killed start left nothing behind";
            ASSERT_EQ(readBytes(db), file);
            ASSERT_EQ(readBytes(db + QStringLiteral("-journal")), journal);
        }

        const QString notice = ConnectDatabase();
        ASSERT_NE(ShareDM1, nullptr);
        EXPECT_EQ(receipts(), AllReceipts);
        DisconnectDatabase();
        const QString kept = QStringLiteral("2017-04-12_09%1").arg(crash, 2, 10, QLatin1Char('0'))
                             + QStringLiteral("00_回滚前_data.bak");
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(folder.file(kept)))) << notice.toStdString();
        EXPECT_EQ(readBytes(folder.file(kept)), file);
        EXPECT_EQ(readBytes(folder.file(kept + QStringLiteral(".journal"))), journal);

        made.prepend(kept);
        QStringList expected = ownFiles;
        for (const QString& name : made.mid(0, 3))
            expected << name << name + QStringLiteral(".journal");
        expected.sort();
        EXPECT_EQ(everythingIn(folder.path()), expected.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(everythingIn(temp.path()), "");
    }
}

namespace {

const QString KeptCopyEnd = QStringLiteral("_回滚前_data.bak");

// The kept pairs in the folder, by name: copies of the file with their journal beside them.
QStringList keptPairs(const QString& folder)
{
    QStringList pairs;
    for (const QString& name : QDir(folder).entryList({QLatin1Char('*') + KeptCopyEnd}, QDir::Files, QDir::Name))
        if (QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral(".journal")))
            pairs << name;
    return pairs;
}

// The file steps of a start that count the kept pairs after every remove and rename; a
// start may be killed right after one of these steps.
class CountedPairs : public sys::FileSteps
{
public:
    explicit CountedPairs(const QString& folder) : m_folder(folder) {}
    int stopAfterStep = 0;        // the remove or rename, counted from 1, a start dies right after
    bool stopAfterNaming = false; // it dies right after a copy of the file got its name
    int most = 0;                 // the most pairs seen at once
    int rename(const QString& from, const QString& to) override
    {
        return counted(sys::FileSteps::rename(from, to), stopAfterNaming && to.endsWith(KeptCopyEnd));
    }
    int remove(const QString& path) override { return counted(sys::FileSteps::remove(path), false); }

private:
    int counted(int error, bool stop)
    {
        most = std::max(most, int(keptPairs(m_folder).size()));
        if (stop || ++m_steps == stopAfterStep)
            _exit(most);
        return error;
    }
    QString m_folder;
    int m_steps = 0;
};

struct KilledStart
{
    bool stopped = false; // by the steps, else once it was done
    int most = -1;        // the most pairs it saw at once; -1 when it died otherwise
};

// A start killed before the rollback: a child process runs `start` with `steps` as its file
// steps and dies where they stop it, or once `start` is done.
KilledStart killStart(const std::shared_ptr<CountedPairs>& steps, const std::function<void()>& start)
{
    constexpr int Done = 64;
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        sys::setFileSteps(steps);
        try {
            start();
        } catch (...) {
            _exit(2 * Done);
        }
        _exit(Done + steps->most);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 2 * Done)
        return {};
    const int code = WEXITSTATUS(status);
    return {code < Done, code % Done};
}

} // namespace

// A start killed after it kept the pair, before the rollback, leaves the crash as it was, and
// the next start meets it again: it keeps no second copy of it, so the repeats of one crash
// cannot push out the copy of an earlier one, and the notice names the copy kept first. Never
// are more than three pairs kept, not even between naming a new pair and removing the oldest.
TEST_F(JournalAtStart, RepeatedStartsAfterOneCrashKeepItOnceAndNeverMoreThanThreePairs)
{
    const auto realSteps = qScopeGuard([] { sys::setFileSteps(nullptr); });
    struct Crash
    {
        int killedStarts;
        QList<int> keptAfter; // the crashes whose pairs stay once it is rolled back
    };
    const Crash crashes[] = {{0, {1}}, {3, {1, 2}}, {1, {1, 2, 3}}, {1, {2, 3, 4}}};
    // The pair of a crash is the one its first start keeps.
    const auto keptName = [](int crash) { return QStringLiteral("2017-04-12_09%1").arg(crash * 1000) + KeptCopyEnd; };
    QMap<int, std::pair<QByteArray, QByteArray>> crashed; // the file and the journal each crash left
    for (int crash = 1; crash <= int(std::size(crashes)); ++crash) {
        SCOPED_TRACE(crash);
        const Crash& c = crashes[crash - 1];
        ASSERT_TRUE(leaveHotJournal(db, {QStringLiteral("update ss_sale set totalamt=%1").arg(crash),
                                         SaveReceipts.arg(300).arg(1000 * crash)}));
        crashed[crash] = {readBytes(db), readBytes(db + QStringLiteral("-journal"))};
        for (int start = 0; start <= c.killedStarts; ++start) {
            SCOPED_TRACE(start);
            clock.set(QDateTime(QDate(2017, 4, 12), QTime(9, crash * 10 + start)));
            if (start < c.killedStarts) {
                auto steps = std::make_shared<CountedPairs>(folder.path());
                steps->stopAfterNaming = true;
                const KilledStart killed = killStart(steps, [&] { GuardHotJournal(db); });
                ASSERT_GE(killed.most, 0) << "the start failed";
                EXPECT_LE(killed.most, KeptRollbackCopies);
                // Its first start keeps the crash, the others find it kept.
                EXPECT_EQ(killed.stopped, start == 0);
                ASSERT_EQ(readBytes(db), crashed[crash].first);
                ASSERT_EQ(readBytes(db + QStringLiteral("-journal")), crashed[crash].second);
                continue;
            }
            auto steps = std::make_shared<CountedPairs>(folder.path());
            sys::setFileSteps(steps);
            const QString notice = ConnectDatabase();
            sys::setFileSteps(nullptr);
            ASSERT_NE(ShareDM1, nullptr);
            EXPECT_EQ(receipts(), AllReceipts);
            DisconnectDatabase();
            EXPECT_LE(steps->most, KeptRollbackCopies);
            EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(folder.file(keptName(crash))))) << notice.toStdString();
        }
        const auto pairAt = [&](const QString& name) {
            return std::pair(readBytes(folder.file(name)), readBytes(folder.file(name + QStringLiteral(".journal"))));
        };
        QStringList expected;
        for (int kept : c.keptAfter) {
            expected << keptName(kept);
            EXPECT_TRUE(pairAt(keptName(kept)) == crashed[kept]) << "the pair of crash " << kept << " is not its own";
        }
        const QStringList pairs = keptPairs(folder.path());
        EXPECT_EQ(pairs.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        for (int i = 0; i < pairs.size(); ++i)
            for (int j = i + 1; j < pairs.size(); ++j)
                EXPECT_FALSE(pairAt(pairs[i]) == pairAt(pairs[j]))
                    << pairs[i].toStdString() << " and " << pairs[j].toStdString() << " are one crash";
    }
}

// Only the newest pairs stay, judged by the time and number their names hold (the tenth
// pair of a second is newer than the second's first), and the pair just made stays whatever
// the clock says. A file the program did not name so is no copy of its own and stays. A
// crash already kept is not kept again.
TEST(RollbackCopies, TheNewestPairsStayByTheTimeTheirNamesHold)
{
    TempFolder folder;
    const QString db = folder.file(DatabaseFileName);
    ASSERT_TRUE(writeBytes(db + QStringLiteral("-journal"), "journal"));
    const QString scratch = folder.file(QStringLiteral("scratch"));
    ASSERT_TRUE(QDir().mkdir(scratch));
    const QString end = QStringLiteral("_回滚前_data.bak");
    for (const char* time : {"2017-04-11_235959", "2017-04-12_090000", "2017-04-12_090000-2", "2017-04-12_090000-10"}) {
        ASSERT_TRUE(writeBytes(folder.file(QString::fromLatin1(time) + end), "kept"));
        ASSERT_TRUE(writeBytes(folder.file(QString::fromLatin1(time) + end + QStringLiteral(".journal")), "kept"));
    }
    const QString usersOwn = QStringLiteral("学校自己的") + end;
    ASSERT_TRUE(writeBytes(folder.file(usersOwn), "the school's own copy"));

    struct Step
    {
        QDateTime at;
        QByteArray database; // the file as the crash left it
        QString made;        // the pair that holds it
        QStringList kept;    // the pairs that stay, newest first
    };
    const Step steps[] = {
        {QDateTime(QDate(2017, 4, 12), QTime(9, 0)), "database one", QStringLiteral("2017-04-12_090000-3"),
         {QStringLiteral("2017-04-12_090000-10"), QStringLiteral("2017-04-12_090000-3"),
          QStringLiteral("2017-04-12_090000-2")}},
        // The clock set back: the new pair stays with the two newest of the others.
        {QDateTime(QDate(2017, 4, 1), QTime(8, 0)), "database two", QStringLiteral("2017-04-01_080000"),
         {QStringLiteral("2017-04-12_090000-10"), QStringLiteral("2017-04-12_090000-3"),
          QStringLiteral("2017-04-01_080000")}},
        // The same crash again is kept once: its pair is named, nothing new is made.
        {QDateTime(QDate(2017, 4, 12), QTime(10, 0)), "database two", QStringLiteral("2017-04-01_080000"),
         {QStringLiteral("2017-04-12_090000-10"), QStringLiteral("2017-04-12_090000-3"),
          QStringLiteral("2017-04-01_080000")}},
        // A crash of the same size is another one.
        {QDateTime(QDate(2017, 4, 12), QTime(10, 0)), "database too", QStringLiteral("2017-04-12_100000"),
         {QStringLiteral("2017-04-12_100000"), QStringLiteral("2017-04-12_090000-10"),
          QStringLiteral("2017-04-12_090000-3")}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.made.toStdString());
        ASSERT_TRUE(writeBytes(db, step.database));
        RollbackCopy kept;
        ASSERT_EQ(KeepRollbackCopy(db, db + QStringLiteral("-journal"), scratch, step.at, &kept), 0);
        EXPECT_EQ(kept.database, folder.file(step.made + end));
        EXPECT_EQ(kept.journal, kept.database + QStringLiteral(".journal"));
        EXPECT_EQ(readBytes(kept.database), step.database);
        EXPECT_EQ(readBytes(kept.journal), QByteArray("journal"));
        QStringList expected = {DatabaseFileName, DatabaseFileName + QStringLiteral("-journal"),
                                QStringLiteral("scratch"), usersOwn};
        for (const QString& time : step.kept)
            expected << time + end << time + end + QStringLiteral(".journal");
        expected.sort();
        EXPECT_EQ(everythingIn(folder.path()), expected.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(everythingIn(scratch), "");
    }
}

// Wherever a start is killed while it keeps a crash, never are more pairs named than are
// kept, and the next start leaves the crash kept once beside the newest of the others, with
// nothing half-done.
TEST(RollbackCopies, AStartKilledAtAnyStepLeavesTheCrashKeptOnceByTheNext)
{
    struct Case
    {
        const char* killedAfter;
        int step; // the remove or rename, counted from 1
        QString kept;
    };
    const Case cases[] = {
        {"removing the oldest copy of the file", 1, QStringLiteral("2017-04-12_090100")},
        {"removing the oldest journal", 2, QStringLiteral("2017-04-12_090100")},
        {"naming the new journal", 3, QStringLiteral("2017-04-12_090100")},
        {"naming the new copy of the file", 4, QStringLiteral("2017-04-12_090000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killedAfter);
        TempFolder folder;
        const QString db = folder.file(DatabaseFileName);
        const QString journal = db + QStringLiteral("-journal");
        ASSERT_TRUE(writeBytes(db, "database"));
        ASSERT_TRUE(writeBytes(journal, "journal"));
        const QString scratch = folder.file(QStringLiteral("scratch"));
        const QStringList older = {QStringLiteral("2017-04-12_080000"), QStringLiteral("2017-04-12_083000"),
                                   QStringLiteral("2017-04-12_084500")};
        for (const QString& time : older) {
            ASSERT_TRUE(writeBytes(folder.file(time + KeptCopyEnd), time.toLatin1()));
            ASSERT_TRUE(writeBytes(folder.file(time + KeptCopyEnd + QStringLiteral(".journal")), time.toLatin1()));
        }
        const auto start = [&](int minute) {
            // Every start empties the scratch folder first.
            QDir(scratch).removeRecursively();
            QDir().mkdir(scratch);
            RollbackCopy kept;
            EXPECT_EQ(KeepRollbackCopy(db, journal, scratch, QDateTime(QDate(2017, 4, 12), QTime(9, minute)), &kept), 0);
            return kept.database;
        };

        auto steps = std::make_shared<CountedPairs>(folder.path());
        steps->stopAfterStep = c.step;
        const KilledStart killed = killStart(steps, [&] { start(0); });
        ASSERT_TRUE(killed.stopped) << "the start was not killed where it was meant to be";
        EXPECT_LE(killed.most, KeptRollbackCopies);

        EXPECT_EQ(start(1), folder.file(c.kept + KeptCopyEnd));
        QStringList expected = {DatabaseFileName, DatabaseFileName + QStringLiteral("-journal"),
                                QStringLiteral("scratch")};
        for (const QString& time : {older[1], older[2], c.kept})
            expected << time + KeptCopyEnd << time + KeptCopyEnd + QStringLiteral(".journal");
        expected.sort();
        EXPECT_EQ(everythingIn(folder.path()), expected.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(readBytes(folder.file(c.kept + KeptCopyEnd)), QByteArray("database"));
        EXPECT_EQ(readBytes(folder.file(c.kept + KeptCopyEnd + QStringLiteral(".journal"))), QByteArray("journal"));
        EXPECT_EQ(everythingIn(scratch), "");
    }
}

namespace {

// The data folder's disk as the journal guard sees it: it may report a room of its own, and
// a full disk may cut one of the copies short.
using FullDisk = FullDiskSteps;

// A crash beside the database, copied into data folders of their own whose disk lacks room
// for the copies the journal guard makes of the file and the journal.
class NoRoomAtStart : public JournalAtStart
{
protected:
    struct Case
    {
        const char* name;
        qint64 reported;  // the free room the disk reports, -1 for the real one
        int cutShortCopy; // the copy (1 and 2 the trial's, 3 and 4 the kept ones) a full disk cuts short
    };
    void SetUp() override
    {
        JournalAtStart::SetUp();
        ASSERT_TRUE(
            leaveHotJournal(db, {QStringLiteral("update ss_sale set totalamt=0"), SaveReceipts.arg(300).arg(1000)}));
        file = readBytes(db);
        journal = readBytes(db + QStringLiteral("-journal"));
        needed = file.size() + journal.size();
    }
    void TearDown() override
    {
        sys::setFileSteps(nullptr);
        JournalAtStart::TearDown();
    }
    QString dataFolder(int run) const { return folder.file(QStringLiteral("data%1").arg(run)); }
    // A start on the crash in `data`: it says that the disk is full, how much room it needs
    // and in which folder, and does not start; the file and the journal stay byte for byte as
    // they were, nothing is left.
    void expectRefusedAndNothingChanged(const QString& data, const Case& c)
    {
        SCOPED_TRACE(c.name);
        auto seam = std::make_shared<FullDisk>();
        seam->reported = c.reported;
        seam->cutShortCopy = c.cutShortCopy;
        sys::setFileSteps(seam);
        QDir().mkpath(data);
        const QString path = data + QLatin1Char('/') + DatabaseFileName;
        ASSERT_TRUE(writeBytes(path, file));
        ASSERT_TRUE(writeBytes(path + QStringLiteral("-journal"), journal));
        State().AppDir = data;

        try {
            ConnectDatabase();
            ADD_FAILURE() << "the program started";
        } catch (const DatabaseFaultError& e) {
            const QString megabytes = QStringLiteral("%1 MB").arg((needed + 1024 * 1024 - 1) / (1024 * 1024));
            EXPECT_EQ(e.fault(), DatabaseFault::DiskFull);
            EXPECT_TRUE(e.message().contains(QStringLiteral("磁盘空间不足"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(data))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(megabytes)) << e.message().toStdString();
        }
        EXPECT_EQ(ShareDM1, nullptr);
        EXPECT_EQ(readBytes(path), file);
        EXPECT_EQ(readBytes(path + QStringLiteral("-journal")), journal);
        EXPECT_EQ(everythingIn(data), QStringLiteral("%1 %1-journal").arg(DatabaseFileName).toStdString());
    }

    QByteArray file;
    QByteArray journal;
    qint64 needed = 0;
};

} // namespace

// A disk that says it lacks the room, or fills up while a copy is made.
TEST_F(NoRoomAtStart, ADiskWithoutRoomForTheCopiesIsNamedAndNothingChanges)
{
    const Case cases[] = {
        {"a disk that says it has less room than the copies need", needed - 1, 0},
        {"the trial's copy cut short by a full disk", -1, 1},
        {"the kept journal cut short by a full disk", -1, 4},
    };
    int run = 0;
    for (const Case& c : cases)
        expectRefusedAndNothingChanged(dataFolder(++run), c);
}

// A real small disk, with room for the file and its journal only, whatever room it reports.
TEST_F(NoRoomAtStart, ASmallDiskWithoutRoomForTheCopiesIsNamedAndNothingChanges)
{
    const Case cases[] = {
        {"a disk with room for the file and its journal only", -1, 0},
        {"a disk fuller than it says", qint64(1) << 40, 0},
    };
    std::vector<std::unique_ptr<SmallDisk>> disks;
    for (size_t run = 1; run <= std::size(cases); ++run) {
        disks.push_back(std::make_unique<SmallDisk>(dataFolder(int(run)), needed * 3 / 2));
        if (!disks.back()->mounted())
            GTEST_SKIP() << "no small disk (tmpfs) for the data folder: "
                         << disks.back()->refusal().toStdString();
    }
    int run = 0;
    for (const Case& c : cases)
        expectRefusedAndNothingChanged(dataFolder(++run), c);
}

namespace {

// Two copies of one database, as when a school copies its file to a second computer: the
// live one saves one receipt more; the other starts a change of its own and is killed.
class JournalOfACopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        State().AppDir = folder.path();
        db = copyShippedDatabase(folder);
        QDir(folder.path()).mkdir(QStringLiteral("other"));
        other = folder.file(QStringLiteral("other/velmodata18.0.mdb"));
        db::Connection c;
        c.open(db);
        c.execute(SmallReceipts.arg(600).arg(0));
        c.close();
        ASSERT_TRUE(QFile::copy(db, other));
    }
    void TearDown() override
    {
        DisconnectDatabase();
        State().AppDir.clear();
    }
    // The live file saves the newest receipt, 601, into a page it already has.
    void saveNewest()
    {
        db::Connection c;
        c.open(db);
        const int pages = pageCount(c);
        c.execute(SmallReceipts.arg(1).arg(600));
        ASSERT_EQ(pageCount(c), pages);
    }
    static int pageCount(db::Connection& c)
    {
        db::Query q(c);
        q.open(QStringLiteral("pragma page_count"));
        return q.asInt(q.fieldName(0));
    }
    static bool holdsNewest(db::Connection& c)
    {
        db::Query q(c);
        q.open(QStringLiteral("select count(*) from ss_sale where saleid=601"));
        return q.asInt(q.fieldName(0)) == 1;
    }
    QStringList keptFiles() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*回滚前*"), QStringLiteral("*-journal.*")}, QDir::Files);
    }
    // The file as SQLite leaves it once it has rolled this journal back (tried on a copy).
    QString rolledBackCopy(const TempFolder& trial, const QByteArray& journal) const
    {
        const QString copy = trial.file(QStringLiteral("t.mdb"));
        if (!QFile::copy(db, copy) || !writeBytes(copy + QStringLiteral("-journal"), journal))
            return {};
        db::Connection c;
        c.open(copy);
        return copy;
    }
    static quint32 changeCounter(const QString& path)
    {
        return DatabaseHeaderNumber(readBytes(path).left(100), 24, 4);
    }

    // Receipts 1 to 600 of a hundred bytes each, so a receipt more fits the last page.
    const QString SmallReceipts = QStringLiteral(
        "with recursive n(i) as (select %2+1 union all select i+1 from n where i<%2+%1) "
        "insert into ss_sale(saleid,billcode,companyname,totalamt,remark) "
        "select i,'SJ'||substr('0000'||i,-4),'学员'||i,i*10,hex(zeroblob(40)) from n");
    TempFolder folder;
    ScopedClock clock{QStringLiteral("2017-04-12 09:00:00")};
    QString db;
    QString other;
};

} // namespace

// Nothing proves a journal beside the file its own: a crash of this file and one of a copy
// look alike. Unless its rollback changes nothing or it is proven foreign, the file and the
// journal are kept aside before the rollback, and the message names the kept file. Whatever
// the journal, the newest receipt is in the live file afterwards, or in the kept file the
// message names while the live file is whole.
TEST_F(JournalOfACopy, NoReceiptIsLostWithoutAKeptCopyTheMessageNames)
{
    enum class Expect { Silent, Kept };
    struct Case
    {
        const char* name;
        bool liveSavesNewest;
        QString journalOf; // the file whose killed change leaves the journal
        QStringList change;
        Expect expect;
        bool fileAsBefore = false; // the crash came after the journal was written, before the file
        bool pageOneInJournal = false;
    };
    // Rewrites every receipt and its index entries where they lie, the newest pages first, so
    // the pages the cache spills carry them.
    const QString rewrite = QStringLiteral("update ss_sale set remark=replace(remark,'0','1'),billcode=lower(billcode),"
                                           "companyname=replace(companyname,'学员','学生'),billdate=billdate where ");
    const QStringList inPlace = {rewrite + QStringLiteral("saleid>580"), rewrite + QStringLiteral("saleid<=580")};
    const QList<Case> cases = {
        // A large in-place update of the copy: the journal holds no page 1.
        {"the copy's journal without page 1", true, other, inPlace, Expect::Kept},
        // The copy's first change after the copy: its header's change counter is exactly one
        // below the live file's.
        {"the copy's first change", true, other, {SmallReceipts.arg(2000).arg(1000)}, Expect::Kept, false, true},
        // The file's own crash: rolled back, nothing half-done, the file as it was kept.
        {"an own crash", false, db, inPlace + QStringList{QStringLiteral("delete from ss_sale where saleid<=300")}, Expect::Kept},
        // Own crashes before the change reached the file: the rollback changes no byte. A
        // journal never synced (SQLite does not even take it as hot), and one synced.
        {"an own crash before the journal was synced", false, db,
         {QStringLiteral("update ss_sale set totalamt=0 where saleid=1")}, Expect::Silent},
        {"an own crash before the file was written", false, db, inPlace, Expect::Silent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisconnectDatabase();
        for (const QString& name : keptFiles())
            QFile::remove(folder.file(name));
        QFile::remove(db);
        QFile::remove(other);
        QFile::remove(db + QStringLiteral("-journal"));
        QFile::remove(other + QStringLiteral("-journal"));
        // Both files start from the same 600 receipts.
        SetUp();
        if (c.liveSavesNewest)
            saveNewest();
        const QByteArray unchanged = readBytes(db);
        ASSERT_TRUE(leaveHotJournal(c.journalOf, c.change));
        if (c.fileAsBefore) {
            ASSERT_TRUE(writeBytes(db, unchanged));
        }
        const QByteArray journal = readBytes(c.journalOf + QStringLiteral("-journal"));
        if (c.journalOf != db) {
            QFile::remove(c.journalOf + QStringLiteral("-journal"));
            ASSERT_TRUE(writeBytes(db + QStringLiteral("-journal"), journal));
        }
        const QByteArray before = readBytes(db);
        {
            TempFolder trial;
            const QString rolledBack = rolledBackCopy(trial, journal);
            ASSERT_FALSE(rolledBack.isEmpty());
            // The guard's reading of the journal agrees with what SQLite does with it.
            EXPECT_EQ(RollbackChangesNothing(db, db + QStringLiteral("-journal")), readBytes(rolledBack) == before);
            if (c.liveSavesNewest) {
                // SQLite alone loses the newest receipt, and the file still looks whole.
                db::Connection r;
                r.open(rolledBack);
                ASSERT_FALSE(holdsNewest(r));
                ASSERT_EQ(IntegrityProblems(r), QString());
                r.close();
                // Page 1 is not in the journal, or it holds the header of one change before.
                EXPECT_EQ(changeCounter(rolledBack), changeCounter(db) - (c.pageOneInJournal ? 1 : 0));
                EXPECT_EQ(readBytes(rolledBack).left(100) == before.left(100), !c.pageOneInJournal);
            }
        }

        const QString notice = ConnectDatabase();
        ASSERT_NE(ShareDM1, nullptr);
        EXPECT_EQ(SoundDatabaseProblem(ShareDM1->ShareConn), QString());
        {
            db::Query q(ShareDM1->ShareConn);
            q.open(QStringLiteral("select count(*)||'/'||sum(remark=hex(zeroblob(40))) from ss_sale where saleid<=600"));
            EXPECT_EQ(q.asString(q.fieldName(0)), QStringLiteral("600/600")) << "a half-done change is left";
        }
        if (c.expect == Expect::Silent) {
            EXPECT_EQ(notice, QString());
            EXPECT_TRUE(keptFiles().isEmpty());
            EXPECT_EQ(readBytes(db), before);
            continue;
        }
        EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
        const QStringList kept = keptFiles();
        ASSERT_EQ(kept.size(), 2) << kept.join(QLatin1Char(' ')).toStdString();
        const QString keptDatabase = folder.file(QStringLiteral("2017-04-12_090000_回滚前_data.bak"));
        const QString keptJournal = keptDatabase + QStringLiteral(".journal");
        EXPECT_EQ(readBytes(keptDatabase), before);
        EXPECT_EQ(readBytes(keptJournal), journal);
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(keptDatabase))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(keptJournal)));
        EXPECT_TRUE(notice.contains(QStringLiteral("未完成的修改")));
        if (c.liveSavesNewest && !holdsNewest(ShareDM1->ShareConn)) {
            db::Connection k;
            k.open(keptDatabase);
            EXPECT_TRUE(holdsNewest(k));
            EXPECT_EQ(SoundDatabaseProblem(k), QString());
        }
    }
}
