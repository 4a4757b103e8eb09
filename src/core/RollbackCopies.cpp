#include "RollbackCopies.h"

#include "DataFolder.h"
#include "JournalGuardDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace {

const QString CopyEnd = QStringLiteral("_回滚前_data.bak");
const QString JournalEnd = QStringLiteral(".journal");

int renameFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    return ec.value();
}

// A kept copy's name as FreeDatedName makes it: the time, and from the second copy of the
// same second on, its number ("2017-04-12_090000-2_回滚前_data.bak").
struct DatedCopy
{
    QString name;
    QString time;
    int number = 1;
    bool operator<(const DatedCopy& other) const
    {
        return time != other.time ? time < other.time : number < other.number;
    }
};

std::optional<DatedCopy> datedCopy(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{6})(?:-(\\d+))?")
                                            + QRegularExpression::escape(CopyEnd) + QLatin1Char('$'));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return DatedCopy{name, match.captured(1), match.hasCaptured(2) ? match.captured(2).toInt() : 1};
}

// Keeps the newest pairs besides `newest`, and no piece without its partner.
void removeOlderCopies(const QDir& folder, const QString& newest)
{
    const QStringList names = folder.entryList({QLatin1Char('*') + CopyEnd, QLatin1Char('*') + CopyEnd + JournalEnd},
                                               QDir::Files | QDir::System | QDir::Hidden);
    std::vector<DatedCopy> pairs;
    for (const QString& name : names) {
        const bool isJournal = name.endsWith(JournalEnd);
        const QString database = isJournal ? name.chopped(JournalEnd.size()) : name;
        const std::optional<DatedCopy> dated = datedCopy(database);
        if (!dated || database == newest)
            continue;
        if (!names.contains(isJournal ? database : database + JournalEnd))
            QFile::remove(folder.filePath(name));
        else if (!isJournal)
            pairs.push_back(*dated);
    }
    std::sort(pairs.rbegin(), pairs.rend());
    for (size_t i = KeptRollbackCopies - 1; i < pairs.size(); ++i) {
        // The journal last: a copy of the file never stays without it.
        QFile::remove(folder.filePath(pairs[i].name));
        QFile::remove(folder.filePath(pairs[i].name + JournalEnd));
    }
}

} // namespace

int KeepRollbackCopy(const QString& databasePath, const QString& journalPath, const QString& scratchFolder,
                     const QDateTime& at, RollbackCopy* kept)
{
    const QDir folder = QFileInfo(databasePath).absoluteDir();
    const QString database = FreeDatedName(folder.absolutePath() + QLatin1Char('/'), CopyEnd, at, {JournalEnd});
    const QString journal = database + JournalEnd;
    const QString stagedDatabase = scratchFolder + QStringLiteral("/kept.bak");
    const QString stagedJournal = stagedDatabase + JournalEnd;
    JournalGuardDisk& disk = journalGuardDisk();
    int error = disk.copy(databasePath, stagedDatabase);
    if (!error)
        error = disk.copy(journalPath, stagedJournal);
    if (!error)
        error = SyncToDisk(stagedDatabase);
    if (!error)
        error = SyncToDisk(stagedJournal);
    if (!error)
        error = renameFile(stagedJournal, journal);
    if (error)
        return error;
    error = renameFile(stagedDatabase, database);
    if (!error)
        error = SyncToDisk(folder.absolutePath());
    if (error) {
        QFile::remove(database);
        QFile::remove(journal);
        return error;
    }
    kept->database = database;
    kept->journal = journal;
    removeOlderCopies(folder, QFileInfo(database).fileName());
    return 0;
}
