#include "JournalGuard.h"

#include "DataFolder.h"
#include "DatabaseChecks.h"
#include "DatabaseFaults.h"
#include "DiskRoomText.h"
#include "JournalRollback.h"
#include "RollbackCopies.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileErrorText.h"
#include "platform/sys/FileSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include <sqlite3.h>

namespace {

QString journalOf(const QString& path)
{
    return path + QStringLiteral("-journal");
}

// SQLite's own test for a journal in use: a connection holds the file's reserved lock.
// Asked through SQLite's file layer, which keeps the locks of every connection of this
// process (a plain descriptor closed here would drop them).
bool journalInUse(const QString& databasePath)
{
    sqlite3* db = nullptr;
    bool held = false;
    // Opening reads nothing yet, so no journal is applied here.
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file* file = nullptr;
        int reserved = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods
            && file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK)
            held = reserved != 0;
    }
    sqlite3_close(db);
    return held;
}

// The database header: the first 100 bytes of the file.
QByteArray headerOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
}

quint32 changeCounter(const QByteArray& header)
{
    return DatabaseHeaderNumber(header, 24, 4);
}

// Whether the journal may have been written by a transaction of this very file: the file's
// header is still the one the journal puts back, or the one that transaction wrote, whose
// change counter SQLite sets one above the counter it began with (whenever it writes page 1).
// Any other header proves the journal foreign (or older than the file's last change). A
// journal without page 1, or of a copy's first change, passes: no proof either way.
bool journalFollowsFile(const QByteArray& current, const QByteArray& restored)
{
    if (current.size() < 100 || restored.size() < 100)
        return false;
    return current == restored || changeCounter(current) == changeCounter(restored) + 1;
}

// The guard's scratch folder in the data folder, where the journal is tried on copies and
// the kept copies are written before they get their names: on the disk the copies are meant
// for, and emptied by every start, so a start stopped midway leaves nothing for long.
class Scratch
{
public:
    explicit Scratch(const QString& dataFolder) : m_path(dataFolder + QStringLiteral("/.journal-check")) { clear(); }
    ~Scratch() { clear(); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    QString path() const { return m_path; }
    QString file(const QString& name) const { return m_path + QLatin1Char('/') + name; }
    void clear()
    {
        const QFileInfo info(m_path);
        if (info.isDir() && !info.isSymLink())
            QDir(m_path).removeRecursively();
        else if (info.exists() || info.isSymLink())
            QFile::remove(m_path);
    }
    // Empties it for a new step and makes it again.
    void renew(const QString& databasePath)
    {
        clear();
        if (!QDir().mkpath(m_path))
            throw DatabaseFaultError(DatabaseFault::Unusable, databasePath,
                                     QStringLiteral("cannot make the folder %1").arg(m_path));
    }

private:
    QString m_path;
};

qint64 sizeOf(const QString& path)
{
    return path.isEmpty() ? 0 : QFileInfo(path).size();
}

QString dataFolderOf(const QString& databasePath)
{
    return QFileInfo(databasePath).absolutePath();
}

[[noreturn]] void refuseForRoom(const QString& databasePath, qint64 needed)
{
    const QString folder = dataFolderOf(databasePath);
    const qint64 free = sys::fileSteps().freeBytes(folder);
    throw DatabaseFaultError::withText(DatabaseFault::DiskFull, JournalNoRoomText(folder, needed, free),
                                       QStringLiteral("no room for %1 bytes of copies beside %2 (%3 bytes free)")
                                           .arg(QString::number(needed), databasePath, QString::number(free)),
                                       SQLITE_FULL);
}

// The copies are made only where the disk has room for them, so a nearly full disk is told
// as such before anything is written.
void requireRoom(const QString& databasePath, qint64 needed)
{
    const qint64 free = sys::fileSteps().freeBytes(dataFolderOf(databasePath));
    if (free >= 0 && free < needed)
        refuseForRoom(databasePath, needed);
}

[[noreturn]] void refuseFailedCopy(const QString& databasePath, qint64 needed, int error, const QString& step)
{
    if (sys::isDiskFull(error))
        refuseForRoom(databasePath, needed);
    throw DatabaseFaultError(DatabaseFault::Unusable, databasePath,
                             QStringLiteral("%1: %2").arg(step, QString::fromLocal8Bit(std::strerror(error))), 0,
                             sys::fileErrorText(error));
}

struct Trial
{
    QString problem;  // empty when the result is a sound database of the program
    QByteArray header; // its header
};

// The database, with the journal when given, as SQLite leaves it once it has applied the
// journal; tried on copies in the scratch folder, the originals are only read.
Trial tryOnCopy(const QString& databasePath, const QString& journal, Scratch& scratch)
{
    const qint64 needed = sizeOf(databasePath) + sizeOf(journal);
    requireRoom(databasePath, needed);
    scratch.renew(databasePath);
    const QString copy = scratch.file(QStringLiteral("trial.mdb"));
    int error = sys::fileSteps().copy(databasePath, copy);
    if (!error && !journal.isEmpty())
        error = sys::fileSteps().copy(journal, journalOf(copy));
    if (error) {
        scratch.clear();
        refuseFailedCopy(databasePath, needed, error, QStringLiteral("cannot copy the database to try its journal"));
    }
    Trial trial;
    try {
        db::Connection c;
        c.open(copy);
        trial.problem = SoundDatabaseProblem(c);
    } catch (const db::DbError& e) {
        // A rollback that finds no room on the disk says nothing about the journal.
        if ((e.code() & 0xff) == SQLITE_FULL) {
            scratch.clear();
            refuseForRoom(databasePath, needed);
        }
        trial.problem = e.message();
    } catch (const std::exception& e) {
        trial.problem = QString::fromUtf8(e.what());
    }
    trial.header = headerOf(copy);
    return trial;
}

JournalGuardResult keepBoth(const QString& databasePath, const QString& journal, Scratch& scratch)
{
    const qint64 needed = sizeOf(databasePath) + sizeOf(journal);
    scratch.clear(); // the trial's copies make room for the kept ones
    requireRoom(databasePath, needed);
    scratch.renew(databasePath);
    RollbackCopy kept;
    if (const int error = KeepRollbackCopy(databasePath, journal, scratch.path(), sys::now(), &kept)) {
        scratch.clear();
        refuseFailedCopy(databasePath, needed, error,
                         QStringLiteral("cannot keep the file and its journal aside before the rollback"));
    }
    JournalGuardResult result;
    result.keptDatabase = kept.database;
    result.keptJournal = kept.journal;
    return result;
}

} // namespace

JournalGuardResult GuardHotJournal(const QString& databasePath)
{
    Scratch scratch(dataFolderOf(databasePath));
    const QString journal = journalOf(databasePath);
    if (QFileInfo(journal).size() <= 0 || journalInUse(databasePath) || RollbackChangesNothing(databasePath, journal))
        return {};
    const Trial withJournal = tryOnCopy(databasePath, journal, scratch);
    const bool mayBeOwn = journalFollowsFile(headerOf(databasePath), withJournal.header);
    if (withJournal.problem.isEmpty() && mayBeOwn)
        return keepBoth(databasePath, journal, scratch);
    const Trial alone = tryOnCopy(databasePath, QString(), scratch);
    if (!alone.problem.isEmpty())
        throw DatabaseFaultError(DatabaseFault::Damaged, databasePath,
                                 QStringLiteral("with its journal: %1%2; alone: %3")
                                     .arg(withJournal.problem, mayBeOwn ? QString() : QStringLiteral(" (not its own)"),
                                          alone.problem));
    JournalGuardResult result;
    result.setAside = FreeDatedName(journal + QLatin1Char('.'), QString(), sys::now());
    if (const int error = sys::fileSteps().rename(journal, result.setAside))
        throw DatabaseFaultError(DatabaseFault::Unusable, databasePath,
                                 QStringLiteral("cannot rename the journal %1 aside: %2")
                                     .arg(journal, QString::fromLocal8Bit(std::strerror(error))),
                                 0, sys::fileErrorText(error));
    return result;
}

QString JournalGuardText(const JournalGuardResult& result)
{
    if (!result.setAside.isEmpty())
        return JournalSetAsideText(result.setAside);
    if (!result.keptDatabase.isEmpty())
        return JournalKeptText(result.keptDatabase, result.keptJournal);
    return {};
}

QString JournalSetAsideText(const QString& setAsidePath)
{
    return QStringLiteral("数据库文件旁有一份不属于它的未完成修改（日志文件），若照常使用会损坏数据库，"
                          "已将它移到一边，数据库照常打开。\r\n该文件保存在：%1")
        .arg(QDir::toNativeSeparators(setAsidePath));
}

QString JournalNoRoomText(const QString& dataFolder, qint64 neededBytes, qint64 freeBytes)
{
    return QStringLiteral("磁盘空间不足，本软件无法启动。\r\n数据库上次有一次未完成的修改（程序或电脑中途停止时留下），"
                          "处理它之前要先在数据文件夹中另存一份数据库文件和这次未完成的修改，")
        + DiskRoomText(neededBytes, freeBytes) + QStringLiteral("。\r\n")
        + DiskCleanUpText(dataFolder, QStringLiteral("启动本软件"),
                          QStringLiteral("数据库文件和这次未完成的修改都没有改动。"));
}

QString JournalKeptText(const QString& keptDatabase, const QString& keptJournal)
{
    return QStringLiteral("数据库上次有一次未完成的修改（程序或电脑中途停止时留下），已将它撤销，"
                          "数据库回到这次修改之前的状态。\r\n撤销之前的数据库文件和这次未完成的修改已另外保存在：\r\n%1\r\n%2\r\n"
                          "若发现最近保存的收据不见了，请先不要继续录入，把这两个文件交给技术人员找回。\r\n"
                          "这样另存的文件只保留最近 %3 次的，更早的会自动删除。")
        .arg(QDir::toNativeSeparators(keptDatabase), QDir::toNativeSeparators(keptJournal),
             QString::number(KeptRollbackCopies));
}
