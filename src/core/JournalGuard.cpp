#include "JournalGuard.h"

#include "DataFolder.h"
#include "DatabaseChecks.h"
#include "DatabaseFaults.h"
#include "platform/sys/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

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

// Whether the journal was written by a transaction of this very file: the file's header is
// still the one the journal puts back, or the one that transaction wrote, whose change
// counter SQLite sets one above the counter it began with. A journal of another copy puts
// back a header of that copy's own history.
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

} // namespace

QString SetAsideForeignJournal(const QString& databasePath)
{
    const QString journal = journalOf(databasePath);
    if (QFileInfo(journal).size() <= 0 || journalInUse(databasePath))
        return {};
    const Trial withJournal = tryOnCopy(databasePath, journal);
    const bool own = journalFollowsFile(headerOf(databasePath), withJournal.header);
    if (withJournal.problem.isEmpty() && own)
        return {};
    const Trial alone = tryOnCopy(databasePath, QString());
    if (!alone.problem.isEmpty())
        throw DatabaseFaultError(DatabaseFault::Damaged, databasePath,
                                 QStringLiteral("with its journal: %1%2; alone: %3")
                                     .arg(withJournal.problem, own ? QString() : QStringLiteral(" (not its own)"),
                                          alone.problem));
    const QString aside = FreeDatedName(journal + QLatin1Char('.'), QString(), sys::now());
    if (!QFile::rename(journal, aside))
        throw DatabaseFaultError(DatabaseFault::Unusable, databasePath,
                                 QStringLiteral("cannot rename the journal %1 aside").arg(journal));
    return aside;
}

QString JournalSetAsideText(const QString& setAsidePath)
{
    return QStringLiteral("数据库文件旁有一份不属于它的未完成修改（日志文件），若照常使用会损坏数据库，"
                          "已将它移到一边，数据库照常打开。\r\n该文件保存在：%1")
        .arg(QDir::toNativeSeparators(setAsidePath));
}
