#pragma once

#include <QDateTime>
#include <QString>

// The copies of the database and its journal kept before a journal beside it is rolled back
// at start: "<yyyy-mm-dd_hhmmss>_回滚前_data.bak" and the same name followed by ".journal",
// in the data folder. Each crash is kept once and only the newest pairs stay, so crashes in a
// row cannot fill the disk.
constexpr int KeptRollbackCopies = 3;

struct RollbackCopy
{
    QString database;
    QString journal;
};

// Copies the database and its journal into `scratchFolder` (a folder of the data folder's
// disk that start-up empties) and syncs them, then gives them their names beside the
// database, the journal first: a copy of the file under its name is whole and has its
// journal. Older pairs past the newest KeptRollbackCopies are removed before the new pair
// is named, so never are more pairs kept, and so are pieces without their partner (a start
// stopped midway, or an older version's). A pair that already holds both files as they are
// (a start stopped before the rollback) is kept once: `kept` names it and nothing is copied.
// Returns 0, or the system's error number of the failed step; nothing of the new pair is
// left then but what lies in `scratchFolder`.
int KeepRollbackCopy(const QString& databasePath, const QString& journalPath, const QString& scratchFolder,
                     const QDateTime& at, RollbackCopy* kept);
