#include "RollbackCopies.h"

#include "DataFolder.h"
#include "platform/sys/FileSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString CopyEnd = QStringLiteral("_回滚前_data.bak");
const QString JournalEnd = QStringLiteral(".journal");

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

// The pairs kept in the folder, newest first. Pieces without their partner (a start stopped
// midway, or an older version's) are removed.
std::vector<DatedCopy> keptPairs(const QDir& folder)
{
    const QStringList names = folder.entryList({QLatin1Char('*') + CopyEnd, QLatin1Char('*') + CopyEnd + JournalEnd},
                                               QDir::Files | QDir::System | QDir::Hidden);
    std::vector<DatedCopy> pairs;
    for (const QString& name : names) {
        const bool isJournal = name.endsWith(JournalEnd);
        const QString database = isJournal ? name.chopped(JournalEnd.size()) : name;
        const std::optional<DatedCopy> dated = datedCopy(database);
        if (!dated)
            continue;
        if (!names.contains(isJournal ? database : database + JournalEnd))
            sys::fileSteps().remove(folder.filePath(name));
        else if (!isJournal)
            pairs.push_back(*dated);
    }
    std::sort(pairs.rbegin(), pairs.rend());
    return pairs;
}

// Removes the oldest of `pairs` (newest first) until `room` are left.
void removeOldest(const QDir& folder, const std::vector<DatedCopy>& pairs, size_t room)
{
    for (size_t i = room; i < pairs.size(); ++i) {
        // The journal last: a copy of the file never stays without it.
        sys::fileSteps().remove(folder.filePath(pairs[i].name));
        sys::fileSteps().remove(folder.filePath(pairs[i].name + JournalEnd));
    }
}

// Whether the kept pair holds the database and the journal as they are. Only a pair of the
// same sizes is read.
bool holds(const QString& keptDatabase, const QString& databasePath, const QString& journalPath)
{
    const QString keptJournal = keptDatabase + JournalEnd;
    return QFileInfo(keptDatabase).size() == QFileInfo(databasePath).size()
           && SameFileBytes(keptJournal, journalPath) && SameFileBytes(keptDatabase, databasePath);
}

} // namespace

int KeepRollbackCopy(const QString& databasePath, const QString& journalPath, const QString& scratchFolder,
                     const QDateTime& at, RollbackCopy* kept)
{
    const QDir folder = QFileInfo(databasePath).absoluteDir();
    // Named before anything is removed: a name freed now would rank the new pair below older
    // pairs of the same second.
    const QString database = FreeDatedName(folder.absolutePath() + QLatin1Char('/'), CopyEnd, at, {JournalEnd});
    const QString journal = database + JournalEnd;
    sys::FileSteps& steps = sys::fileSteps();
    std::vector<DatedCopy> pairs = keptPairs(folder);
    // A start stopped after it kept the pair, before the rollback, leaves the same crash to
    // the next: it is kept once, so its repeats cannot push out the copy of another crash.
    const auto same = std::find_if(pairs.begin(), pairs.end(), [&](const DatedCopy& pair) {
        return holds(folder.filePath(pair.name), databasePath, journalPath);
    });
    if (same != pairs.end()) {
        kept->database = folder.filePath(same->name);
        kept->journal = kept->database + JournalEnd;
        pairs.erase(same);
        removeOldest(folder, pairs, KeptRollbackCopies - 1);
        // Its names may not have reached the disk when that start was stopped.
        return steps.sync(folder.absolutePath());
    }
    const QString stagedDatabase = scratchFolder + QStringLiteral("/kept.bak");
    const QString stagedJournal = stagedDatabase + JournalEnd;
    int error = steps.copy(databasePath, stagedDatabase);
    if (!error)
        error = steps.copy(journalPath, stagedJournal);
    if (!error)
        error = steps.sync(stagedDatabase);
    if (!error)
        error = steps.sync(stagedJournal);
    if (error)
        return error;
    // Room is made before the new pair gets its names: never are more pairs named than are
    // kept, not even while a start is stopped between the steps.
    removeOldest(folder, pairs, KeptRollbackCopies - 1);
    error = steps.rename(stagedJournal, journal);
    if (error)
        return error;
    error = steps.rename(stagedDatabase, database);
    if (!error)
        error = steps.sync(folder.absolutePath());
    if (error) {
        steps.remove(database);
        steps.remove(journal);
        return error;
    }
    kept->database = database;
    kept->journal = journal;
    return 0;
}
