#include "RollbackCopies.h"

#include "DataFolder.h"
#include "platform/sys/FileSteps.h"

#include <QDir>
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
            sys::fileSteps().remove(folder.filePath(name));
        else if (!isJournal)
            pairs.push_back(*dated);
    }
    std::sort(pairs.rbegin(), pairs.rend());
    for (size_t i = KeptRollbackCopies - 1; i < pairs.size(); ++i) {
        // The journal last: a copy of the file never stays without it.
        sys::fileSteps().remove(folder.filePath(pairs[i].name));
        sys::fileSteps().remove(folder.filePath(pairs[i].name + JournalEnd));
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
    sys::FileSteps& steps = sys::fileSteps();
    int error = steps.copy(databasePath, stagedDatabase);
    if (!error)
        error = steps.copy(journalPath, stagedJournal);
    if (!error)
        error = steps.sync(stagedDatabase);
    if (!error)
        error = steps.sync(stagedJournal);
    if (!error)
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
    removeOlderCopies(folder, QFileInfo(database).fileName());
    return 0;
}
