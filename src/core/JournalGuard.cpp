#include "JournalGuard.h"

#include "DataFolder.h"
#include "DatabaseChecks.h"
#include "DatabaseFaults.h"
#include "JournalRollback.h"
#include "platform/sys/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

struct Trial
{
    QString problem;  // empty when the result is a sound database of the program
    QByteArray header; // its header
};

// The database, with the journal when given, as SQLite leaves it once it has applied the
// journal; tried on copies in a scratch folder (the system's temporary folder, else the data
// folder), the originals are only read.
Trial tryOnCopy(const QString& databasePath, const QString& journal)
{
    const QString dataFolderScratch = QFileInfo(databasePath).absolutePath() + QStringLiteral("/.check-XXXXXX");
    for (const QString& pattern : {QString(), dataFolderScratch}) {
        std::optional<QTemporaryDir> scratch;
        if (pattern.isEmpty())
            scratch.emplace();
        else
            scratch.emplace(pattern);
        if (!scratch->isValid())
            continue;
        const QString copy = scratch->filePath(QStringLiteral("trial.mdb"));
        if (QFile::copy(databasePath, copy) && (journal.isEmpty() || QFile::copy(journal, journalOf(copy)))) {
            Trial trial;
            trial.problem = SoundDatabaseProblem(copy);
            trial.header = headerOf(copy);
            return trial;
        }
    }
    throw DatabaseFaultError(DatabaseFault::Unusable, databasePath,
                             QStringLiteral("no room to try the journal beside the database on a copy"));
}

// Copies the file to a new name and makes the copy durable before anything else happens.
bool keepCopy(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        return false;
    QFile copy(to);
    if (!copy.open(QIODevice::ReadOnly))
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(copy.handle()) == 0;
#else
    return true;
#endif
}

JournalGuardResult keepBoth(const QString& databasePath, const QString& journal)
{
    JournalGuardResult kept;
    const QString journalEnd = QStringLiteral(".journal");
    kept.keptDatabase = FreeDatedName(QFileInfo(databasePath).absolutePath() + QLatin1Char('/'),
                                      QStringLiteral("_回滚前_data.bak"), sys::now(), {journalEnd});
    kept.keptJournal = kept.keptDatabase + journalEnd;
    if (!keepCopy(databasePath, kept.keptDatabase) || !keepCopy(journal, kept.keptJournal)) {
        QFile::remove(kept.keptDatabase);
        QFile::remove(kept.keptJournal);
        throw DatabaseFaultError(DatabaseFault::Unusable, databasePath,
                                 QStringLiteral("cannot keep the file and its journal aside before the rollback"));
    }
    return kept;
}

} // namespace

JournalGuardResult GuardHotJournal(const QString& databasePath)
{
    const QString journal = journalOf(databasePath);
    if (QFileInfo(journal).size() <= 0 || journalInUse(databasePath) || RollbackChangesNothing(databasePath, journal))
        return {};
    const Trial withJournal = tryOnCopy(databasePath, journal);
    const bool mayBeOwn = journalFollowsFile(headerOf(databasePath), withJournal.header);
    if (withJournal.problem.isEmpty() && mayBeOwn)
        return keepBoth(databasePath, journal);
    const Trial alone = tryOnCopy(databasePath, QString());
    if (!alone.problem.isEmpty())
        throw DatabaseFaultError(DatabaseFault::Damaged, databasePath,
                                 QStringLiteral("with its journal: %1%2; alone: %3")
                                     .arg(withJournal.problem, mayBeOwn ? QString() : QStringLiteral(" (not its own)"),
                                          alone.problem));
    JournalGuardResult result;
    result.setAside = FreeDatedName(journal + QLatin1Char('.'), QString(), sys::now());
    if (!QFile::rename(journal, result.setAside))
        throw DatabaseFaultError(DatabaseFault::Unusable, databasePath,
                                 QStringLiteral("cannot rename the journal %1 aside").arg(journal));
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

QString JournalKeptText(const QString& keptDatabase, const QString& keptJournal)
{
    return QStringLiteral("数据库上次有一次未完成的修改（程序或电脑中途停止时留下），已将它撤销，"
                          "数据库回到这次修改之前的状态。\r\n撤销之前的数据库文件和这次未完成的修改已另外保存在：\r\n%1\r\n%2\r\n"
                          "若发现最近保存的收据不见了，请先不要继续录入，把这两个文件交给技术人员找回。")
        .arg(QDir::toNativeSeparators(keptDatabase), QDir::toNativeSeparators(keptJournal));
}
